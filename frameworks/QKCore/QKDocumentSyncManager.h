#pragma once

#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QKDocumentSyncManager;

// What an account document is told by its synchronisation manager.
class QKDocumentSyncManagerDelegate
{
public:
    virtual ~QKDocumentSyncManagerDelegate() = default;
    virtual void documentSyncManagerDidFailToSaveSynchronizationContextWithError(
        QKDocumentSyncManager *manager, const QKError &error)
        = 0;
};

// The account's context as synchronisation sees it. The account document fills it in; this
// layer knows nothing of the store.
struct QKDocumentSyncContext
{
    // The context object; synchronisation stops when it is destroyed.
    QObject *context = nullptr;
    // The account file (folder) inside the service's root folder.
    QUrl documentURL;
    std::function<bool()> hasChanges;
    // Writes pending changes to the store file as it now is at `documentURL`.
    std::function<QKError()> save;
    // Reloads the context from the store after the service replaced it with another
    // device's copy.
    std::function<QKError()> mergeChangesFromStore;
};

// Synchronisation of one open account through its service (QKApplicationSyncManager).
// Nothing is merged: a local change is saved and handed to the service, which overwrites the
// server's copy; a newer copy the service downloaded is loaded into the context when the
// account has no unsaved change, and observers are told by the notification
// `didApplySynchronizationChangesNotification` (always on the main thread).
class QKDocumentSyncManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString didApplySynchronizationChangesNotification
        = QStringLiteral("QKDocumentSyncManagerDidApplySynchronizationChangesNotification");

    enum ErrorCode {
        CannotSynchronize = 1, // the manager cannot be made for this account
        ContextGone = 2,
        OutsideRootFolder = 3,
    };
    static QString errorDomain() { return QStringLiteral("QKDocumentSyncManagerErrorDomain"); }

    using Completion = std::function<void(bool success, const QKError &error)>;

    // Fails when the service has no root folder, the document is not inside it, the
    // identifier is empty or the context lacks an object or a hook.
    static QKResult<std::unique_ptr<QKDocumentSyncManager>> create(
        QKDocumentSyncContext context, QKApplicationSyncManager *applicationSyncManager, const QString &documentID);

    ~QKDocumentSyncManager() override;

    QString documentID() const { return m_documentID; }
    QUrl documentURL() const { return m_context.documentURL; }
    QKApplicationSyncManager *applicationSyncManager() const { return m_applicationSyncManager; }

    // Weak: a delegate that is a QObject is forgotten when it is destroyed.
    void setDelegate(QKDocumentSyncManagerDelegate *delegate);
    QKDocumentSyncManagerDelegate *delegate() const;

    // One synchronisation pass; `completion` is called before this returns. While the
    // service is still transferring, the pass waits for the next call.
    void startSynchronization(const Completion &completion);
    // Hands the saved store at `fileURL` (the account file or a file in it) to the service.
    // Success means the service has it; the service itself retries failed transfers.
    void uploadWholeStore(const QUrl &fileURL, const Completion &completion);

    // A newer copy from the service waits to be loaded.
    bool hasPendingServerChanges() const { return m_serverChangesPending; }

private:
    QKDocumentSyncManager(
        QKDocumentSyncContext context, QKApplicationSyncManager *applicationSyncManager, const QString &documentID);
    QByteArray currentStamp() const;
    void handOverToService();
    void noticeDownload(const QUrl &url);

    QKDocumentSyncContext m_context;
    QPointer<QObject> m_contextObject;
    QPointer<QKApplicationSyncManager> m_applicationSyncManager;
    QString m_documentID;
    QKDocumentSyncManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QByteArray m_handedOverStamp; // the document's files as last handed to or taken from the service
    bool m_serverChangesPending = false;
};

#pragma once

#include "QKCore/QKError.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class QKApplicationSyncManager;

// What a synchronisation service tells the program (the document manager) about the
// account documents in its root folder. Called on the main thread.
class QKApplicationSyncManagerDelegate
{
public:
    virtual ~QKApplicationSyncManagerDelegate() = default;

    // Documents that appeared in the root folder since the previous scan.
    virtual void applicationSyncManagerDidFindNewDocuments(
        QKApplicationSyncManager *manager, const QList<QUrl> &documentURLs)
        = 0;
    // Documents that are no longer there.
    virtual void applicationSyncManagerDidLoseDocuments(
        QKApplicationSyncManager *manager, const QList<QUrl> &documentURLs)
    {
        Q_UNUSED(manager)
        Q_UNUSED(documentURLs)
    }
};

// Base of the synchronisation services: a local root folder that mirrors the service, in
// which account documents live. The base does the local-folder part (scanning for documents,
// creating folders, keeping paths inside the root); a service overrides the hooks to move
// files to and from its server and calls `noteDidDownloadFile` when it replaced a local file.
class QKApplicationSyncManager : public QObject
{
    Q_OBJECT

public:
    QKApplicationSyncManager(const QString &name, const QUrl &rootFolder, QKApplicationSyncManagerDelegate *delegate,
        QObject *parent = nullptr);
    ~QKApplicationSyncManager() override;

    QString name() const { return m_name; }
    // The local root folder; empty when the manager was given none.
    QUrl syncRootFolderURL() const { return m_rootFolder; }

    QKApplicationSyncManagerDelegate *delegate() const;
    void setDelegate(QKApplicationSyncManagerDelegate *delegate);

    // Entries with one of these extensions are account documents (not looked into); other
    // folders are searched. Without extensions every visible entry of the root is a document.
    void setDocumentPathExtensions(const QStringList &extensions);
    QStringList documentPathExtensions() const;

    // Scans the root folder and tells the delegate what appeared and what went (on the
    // main thread, also when the scan runs elsewhere).
    virtual void scanForNewDocuments();
    QList<QUrl> knownDocumentURLs() const;

    // Hooks of a service. The base creates the folder locally (inside the root only),
    // needs no transfer for an updated file, never downloads and has every local item at hand.
    virtual QKError createDirectory(const QUrl &url);
    virtual void didUpdateFile(const QUrl &url);
    virtual bool isDownloadingData() const;
    virtual QKError startDownloading(const QUrl &url);

    // "/Firma.fimbo/Document.sqlite" for a URL inside the root, "" for the root itself and a
    // null string for anything outside it (compared after cleaning "." and "..").
    QString relativePathForURL(const QUrl &url) const;
    bool containsURL(const QUrl &url) const { return !relativePathForURL(url).isNull(); }
    // The local URL for a path named by the service. Refused (empty URL) when a component is
    // "..", starts with a dot or holds NUL or a backslash, or when it passes a symbolic link.
    QUrl urlForRelativePath(const QString &path) const;

    // For services: a local file (or folder) was replaced by the server's copy.
    void noteDidDownloadFile(const QUrl &url);

signals:
    void didDownloadFile(const QUrl &url);

protected:
    QString rootPath() const;

private:
    void report(const QList<QUrl> &found, const QList<QUrl> &lost);

    QString m_name;
    QUrl m_rootFolder;
    QKApplicationSyncManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject; // set when the delegate is a QObject: guards against its death
    bool m_delegateIsObject = false;

    mutable QMutex m_mutex;
    QStringList m_extensions;
    QSet<QString> m_knownDocuments;
};

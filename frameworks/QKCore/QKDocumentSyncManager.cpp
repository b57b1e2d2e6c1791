/*
 * Keeps one open account's files in step with the folder of its synchronization service. create
 * checks the preconditions and builds the manager; after that, downloads only set a flag, and the
 * real work happens when startSynchronization or uploadWholeStore is called. A pass picks one
 * direction: save and hand over local changes, load a downloaded copy, or hand over files whose
 * stamp differs from the last one recorded. The stamp and the pending flag are the state these
 * steps share, and both are updated after a successful transfer either way.
 */
#include "QKCore/QKDocumentSyncManager.h"

#include "QKCore/Localized.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKNotificationCenter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

QKError syncError(QKDocumentSyncManager::ErrorCode code, const QString &reason)
{
    return QKError(
        QKDocumentSyncManager::errorDomain(), code, Localized("The account cannot be synchronized."), reason);
}

} // namespace

QKResult<std::unique_ptr<QKDocumentSyncManager>> QKDocumentSyncManager::create(
    QKDocumentSyncContext context, QKApplicationSyncManager *applicationSyncManager, const QString &documentID)
{
    if (!applicationSyncManager || applicationSyncManager->syncRootFolderURL().isEmpty())
        return syncError(CannotSynchronize, QStringLiteral("There is no synchronization service with a folder."));
    if (documentID.trimmed().isEmpty())
        return syncError(CannotSynchronize, QStringLiteral("The account has no document identifier."));
    // All three hooks are called later without a further check, and calling an empty std::function
    // throws.
    if (!context.context || !context.hasChanges || !context.save || !context.mergeChangesFromStore)
        return syncError(CannotSynchronize, QStringLiteral("The account's context cannot be synchronized."));
    const QString relative = applicationSyncManager->relativePathForURL(context.documentURL);
    if (relative.isEmpty())
        return syncError(OutsideRootFolder,
            QStringLiteral("%1 is not inside the synchronization folder %2.")
                .arg(context.documentURL.toString(), applicationSyncManager->syncRootFolderURL().toString()));
    return std::unique_ptr<QKDocumentSyncManager>(
        new QKDocumentSyncManager(std::move(context), applicationSyncManager, documentID));
}

// m_contextObject reads the pointer from m_context, which is declared and so initialised first.
QKDocumentSyncManager::QKDocumentSyncManager(
    QKDocumentSyncContext context, QKApplicationSyncManager *applicationSyncManager, const QString &documentID)
    : m_context(std::move(context))
    , m_contextObject(m_context.context)
    , m_applicationSyncManager(applicationSyncManager)
    , m_documentID(documentID)
{
    // Files already present count as handed over, so a pass uploads by stamp only what changes
    // after this point.
    m_handedOverStamp = currentStamp();
    connect(applicationSyncManager, &QKApplicationSyncManager::didDownloadFile, this,
        &QKDocumentSyncManager::noticeDownload);
}

QKDocumentSyncManager::~QKDocumentSyncManager() = default;

void QKDocumentSyncManager::setDelegate(QKDocumentSyncManagerDelegate *delegate)
{
    m_delegate = delegate;
    // The delegate interface is not a QObject, so the cast finds out whether this one also is. The
    // flag keeps that answer, because a null QPointer alone could mean either a destroyed object
    // or a delegate that never was a QObject.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

QKDocumentSyncManagerDelegate *QKDocumentSyncManager::delegate() const
{
    if (m_delegateIsObject && m_delegateObject.isNull())
        return nullptr;
    return m_delegate;
}

void QKDocumentSyncManager::noticeDownload(const QUrl &url)
{
    const QString document = QDir::cleanPath(m_context.documentURL.toLocalFile());
    const QString path = QDir::cleanPath(url.toLocalFile());
    // The added slash keeps a sibling out: for "/sync/doc", "/sync/doc/a" matches but
    // "/sync/doc2/a" does not.
    if (path == document || path.startsWith(document + QLatin1Char('/')))
        m_serverChangesPending = true;
}

// Names, sizes and modification times of the document's files: what changed on disk since.
QByteArray QKDocumentSyncManager::currentStamp() const
{
    const QString root = m_context.documentURL.toLocalFile();
    QStringList lines;
    const QFileInfo info(root);
    if (info.isFile()) {
        lines << QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    } else if (info.isDir()) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            lines << QStringLiteral("%1 %2 %3")
                         .arg(file.absoluteFilePath().mid(root.size()))
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch());
        }
        // QDirIterator promises no order, and the same files listed differently would otherwise
        // give another hash.
        lines.sort();
    }
    return QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
}

void QKDocumentSyncManager::handOverToService()
{
    m_applicationSyncManager->didUpdateFile(m_context.documentURL);
    // Taken after the service has been told, so the next pass compares against the files as they
    // are now and does not hand them over again.
    m_handedOverStamp = currentStamp();
    m_serverChangesPending = false;
}

// The order of the checks decides the outcome: a closed context or missing service fails, a
// running download ends the pass as a success with nothing done, then unsaved changes come before
// a pending server copy, and the stamp is compared last.
void QKDocumentSyncManager::startSynchronization(const Completion &completion)
{
    const auto finish = [&completion](bool success, const QKError &error) {
        if (completion)
            completion(success, error);
    };
    // The guarded pointer turns null when the context object is destroyed; the hooks must not be
    // called after that.
    if (m_contextObject.isNull())
        return finish(false, syncError(ContextGone, QStringLiteral("The account was closed.")));
    if (!m_applicationSyncManager)
        return finish(false, syncError(CannotSynchronize, QStringLiteral("The synchronization service has gone.")));
    if (m_applicationSyncManager->isDownloadingData())
        return finish(true, {}); // the next pass sees the finished transfer

    // A local change wins over a newer server copy, as the service overwrites the server's file.
    if (m_context.hasChanges()) {
        // A QKError that tests true is a failure. The pass stops before the hand-over, so the
        // stamp and the pending flag stay as they were and a later pass can try again.
        if (const QKError error = m_context.save()) {
            if (QKDocumentSyncManagerDelegate *target = delegate())
                target->documentSyncManagerDidFailToSaveSynchronizationContextWithError(this, error);
            return finish(false, error);
        }
        if (m_serverChangesPending)
            QK_LOG(QStringLiteral("Local changes of %1 replace the newer server copy").arg(m_documentID));
        handOverToService();
        return finish(true, {});
    }

    if (m_serverChangesPending) {
        // On failure the pending flag stays set, so the next pass without unsaved changes tries
        // the load again.
        if (const QKError error = m_context.mergeChangesFromStore())
            return finish(false, error);
        m_serverChangesPending = false;
        // The downloaded files differ from the old stamp; without a new one the next pass would
        // take them for a local save and send them back.
        m_handedOverStamp = currentStamp();
        QKNotificationCenter::defaultCenter().post(
            didApplySynchronizationChangesNotification, this, {{QStringLiteral("documentID"), m_documentID}});
        return finish(true, {});
    }

    // Saved outside a pass (autosave without upload): hand the new files over now.
    if (currentStamp() != m_handedOverStamp)
        handOverToService();
    finish(true, {});
}

// Does not save the context or look at unsaved changes: the files are handed over as they stand on
// disk, so the caller saves first.
void QKDocumentSyncManager::uploadWholeStore(const QUrl &fileURL, const Completion &completion)
{
    if (!m_applicationSyncManager) {
        if (completion)
            completion(false, syncError(CannotSynchronize, QStringLiteral("The synchronization service has gone.")));
        return;
    }
    if (!m_applicationSyncManager->containsURL(fileURL)) {
        if (completion)
            completion(false,
                syncError(OutsideRootFolder,
                    QStringLiteral("%1 is not inside the synchronization folder.").arg(fileURL.toString())));
        return;
    }
    m_applicationSyncManager->didUpdateFile(fileURL);
    m_handedOverStamp = currentStamp();
    m_serverChangesPending = false;
    if (completion)
        completion(true, {});
}

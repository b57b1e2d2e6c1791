/*
 * Keeps a local folder in step with Dropbox. A timer starts a pass that lists the server's folders
 * level by level, downloads files whose recorded date is older than the server's, and retries
 * queued uploads; local changes go up through didUpdateFile. m_mutex guards the dates, the upload
 * queue, the running transfers and the counter of open listings and downloads, whose return to
 * zero ends a pass. Asynchronous work that touches the engine runs through guarded(), which drops
 * it once the engine is gone. Dates and queue are kept in a property list between runs.
 */
#include "sync/QKDropboxSyncManager.h"

#include "FimboCore/store/QKStoreSnapshot.h"
#include "QKCore/QKDispatch.h"
#include "QKCore/QKFatalError.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPropertyList.h"
#include "QKCore/QKSoftAssert.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QReadWriteLock>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>

namespace {

const QString ModificationDatesKey = QStringLiteral("QKDropboxSetupModificationDates");
const QString FailedUploadsKey = QStringLiteral("QKDropboxSetupFailedUploads");
const QString NoErrorDescription = QStringLiteral("(no error description)");

// An empty argument means the platform's application data folder. Failing to create the support
// folder is fatal, since everything else here is placed under it. For "/data" the result is
// "/data/DropBox.sync".
QString syncFolder(const QString &supportFolder)
{
    QString support = supportFolder;
    if (support.isEmpty())
        support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (support.isEmpty() || !QDir().mkpath(support))
        QK_FATAL(QStringLiteral("Can't create Application Support directory!"));
    const QString folder = QDir(support).filePath(QStringLiteral("DropBox.sync"));
    QDir().mkpath(folder);
    // The mirror holds the books: the owner's only.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QUrl rootFolder(const QString &supportFolder)
{
    const QString root = QDir(syncFolder(supportFolder)).filePath(QStringLiteral("Contents"));
    QDir().mkpath(root);
    return QUrl::fromLocalFile(root);
}

// Holds the exclusive lock of a folder while no store in it is open for writing (QKStoreLock
// takes the same lock, in this process or another). A folder that cannot be opened holds no
// open store.
class FolderLockProbe
{
public:
    // LOCK_NB makes this a question and not a wait: the constructor returns at once whether or not
    // someone else holds the lock.
    explicit FolderLockProbe(const QString &folder)
        : m_descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
            // Only EWOULDBLOCK means that another holder exists. Any other failure, such as a file
            // system without flock, leaves the folder counted as free, though no lock is then
            // held.
            m_free = errno != EWOULDBLOCK;
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~FolderLockProbe()
    {
        // Closing the descriptor is what releases the lock, so the lock lasts exactly as long as
        // the probe object.
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FolderLockProbe(const FolderLockProbe &) = delete;
    FolderLockProbe &operator=(const FolderLockProbe &) = delete;

    bool isFree() const { return m_free; }

private:
    int m_descriptor = -1;
    bool m_free = true;
};

QString describe(const QKError &error)
{
    return error ? error.debugDescription() : NoErrorDescription;
}

} // namespace

// Shared by the engine and its callbacks, and so able to outlive the engine. A null engine pointer
// tells a late callback that there is nothing left to work on.
struct QKDropboxSyncManager::Life
{
    QReadWriteLock lock;
    QKDropboxSyncManager *engine = nullptr;
};

// Wraps work so that it runs only while the engine exists. The wrapper owns a share of Life and
// not of the engine, so a pending request does not keep the engine alive.
template <typename Work> auto QKDropboxSyncManager::guarded(Work work)
{
    return [life = m_life, work = std::move(work)](auto &&...arguments) mutable {
        // Held for the whole of the work, not just the test, so the destructor cannot finish in
        // the middle of it. Being a read lock, it lets several callbacks run at the same time.
        QReadLocker locker(&life->lock);
        if (life->engine)
            work(std::forward<decltype(arguments)>(arguments)...);
    };
}

QKDropboxSyncManager::QKDropboxSyncManager(
    const QString &name, QKDropboxClient *client, QKApplicationSyncManagerDelegate *delegate)
    : QKDropboxSyncManager(name, client, delegate, Options())
{ }

// The order matters: leftovers are cleared and the saved state is read before the first pass
// starts, so the clean-up cannot delete a file that a new transfer is writing.
QKDropboxSyncManager::QKDropboxSyncManager(
    const QString &name, QKDropboxClient *client, QKApplicationSyncManagerDelegate *delegate, const Options &options)
    : QKApplicationSyncManager(name, rootFolder(options.supportFolder), delegate)
    , m_client(client)
    , m_options(options)
    , m_life(std::make_shared<Life>())
{
    m_life->engine = this;
    m_root = QDir::cleanPath(rootPath());
    m_snapshotFolder = QDir(syncFolder(options.supportFolder)).filePath(QStringLiteral("Uploads"));
    // Copies left by a run that ended during an upload, and downloads cut off the same way.
    QDir(m_snapshotFolder).removeRecursively();
    QDirIterator incoming(
        m_root, {QStringLiteral(".fimbo-incoming-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (incoming.hasNext())
        QFile::remove(incoming.next());
    m_setupPath
        = QDir(syncFolder(options.supportFolder)).filePath(QStringLiteral("Setup_") + name + QStringLiteral(".plist"));
    // Has to come before the first pass. With no dates loaded every listed file would look
    // outdated, and with no queue a local change still waiting to go up could be overwritten by a
    // download.
    readSetup();
    syncFilesTimerHandler();
    QKDispatch::onMain([this] {
        m_syncTimer = new QTimer(this);
        m_syncTimer->setInterval(m_options.intervalMs);
        connect(m_syncTimer, &QTimer::timeout, this, &QKDropboxSyncManager::syncFilesTimerHandler);
        m_syncTimer->start();
    });
}

// Taking the write lock waits for guarded work that is already running. Work that gets the lock
// afterwards finds a null engine and does nothing.
QKDropboxSyncManager::~QKDropboxSyncManager()
{
    if (m_syncTimer)
        m_syncTimer->stop();
    QWriteLocker locker(&m_life->lock);
    m_life->engine = nullptr;
}

// Fills the dates and the queue without taking m_mutex, which is possible because the constructor
// calls it before any worker starts. A missing or malformed file leaves both empty, and single
// dates of the wrong type are skipped.
void QKDropboxSyncManager::readSetup()
{
    const QKResult<QVariant> read = QKPropertyList::readFile(m_setupPath);
    if (!read.ok() || read.value().typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap setup = read.value().toMap();
    const QVariant dates = setup.value(ModificationDatesKey);
    if (dates.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = dates.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().typeId() == QMetaType::QDateTime)
                m_modificationDates.insert(it.key(), it.value().toDateTime());
        }
    }
    const QVariant failed = setup.value(FailedUploadsKey);
    if (failed.typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : failed.toList()) {
            const QUrl url = QUrl::fromLocalFile(entry.toString());
            const QString relative = relativePathForURL(url);
            // A queue entry that points outside the mirror would upload a file that is not a book.
            if (entry.typeId() != QMetaType::QString || relative.isEmpty()) {
                QK_LOG(QStringLiteral("Dropped queued upload outside the mirror: %1").arg(entry.toString()));
                continue;
            }
            if (!m_failedFileUploads.contains(url))
                m_failedFileUploads.append(url);
        }
    }
}

// Copies the state under m_mutex and writes it after releasing that lock, so transfers do not wait
// for the disk. m_saveMutex lets one writer at a time at the file.
void QKDropboxSyncManager::save()
{
    QVariantMap dates;
    QVariantList failed;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = m_modificationDates.begin(); it != m_modificationDates.end(); ++it)
            dates.insert(it.key(), it.value());
        for (const QUrl &url : std::as_const(m_failedFileUploads))
            failed.append(url.toLocalFile());
    }
    const QKResult<QByteArray> bytes
        = QKPropertyList::write(QVariantMap {{ModificationDatesKey, dates}, {FailedUploadsKey, failed}});
    if (!bytes.ok())
        return;
    QMutexLocker saving(&m_saveMutex);
    // QSaveFile writes to a temporary file and replaces the old one at commit, so an interrupted
    // or failed write leaves the previous setup readable.
    QSaveFile file(m_setupPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes.value());
    file.commit();
}

// The counter covers folder listings as well as file downloads. Uploads are not counted here;
// hasTransfersInFlight() tells about those.
bool QKDropboxSyncManager::isDownloadingData() const
{
    return syncCounter() != 0;
}

int QKDropboxSyncManager::syncCounter() const
{
    QMutexLocker locker(&m_mutex);
    return m_syncCounter;
}

QHash<QString, QDateTime> QKDropboxSyncManager::modificationDates() const
{
    QMutexLocker locker(&m_mutex);
    return m_modificationDates;
}

QList<QUrl> QKDropboxSyncManager::failedFileUploads() const
{
    QMutexLocker locker(&m_mutex);
    return m_failedFileUploads;
}

// Each increment needs one matching decrement when its listing or download ends. A missing one
// would keep the counter above zero, and the timer would then start no further pass.
void QKDropboxSyncManager::increment()
{
    QMutexLocker locker(&m_mutex);
    ++m_syncCounter;
}

void QKDropboxSyncManager::decrement()
{
    bool idle = false;
    {
        QMutexLocker locker(&m_mutex);
        QK_SOFT_ASSERT(m_syncCounter > 0);
        m_syncCounter = qMax(0, m_syncCounter - 1);
        idle = m_syncCounter == 0;
    }
    // Done after m_mutex is released, because scanForNewDocuments() takes it again through
    // syncCounter() and QMutex is not recursive by default.
    if (idle) {
        scanForNewDocuments();
        emit syncPassFinished();
    }
}

void QKDropboxSyncManager::pause() const
{
    if (m_options.pageWaitMs > 0)
        QThread::msleep(m_options.pageWaitMs);
}

// Does nothing while a pass is running, so a half-downloaded mirror is not scanned. The decrement
// that brings the counter to zero calls it again.
void QKDropboxSyncManager::scanForNewDocuments()
{
    if (syncCounter() == 0)
        QKApplicationSyncManager::scanForNewDocuments();
}

// The local folder comes first; the server is asked for one only when that succeeded.
QKError QKDropboxSyncManager::createDirectory(const QUrl &url)
{
    if (QKError error = QKApplicationSyncManager::createDirectory(url))
        return error;
    createFolder(url);
    return {};
}

// A folder is created on the server and then walked item by item, hidden ones included. A link to
// a folder is not followed, which also avoids endless loops; it goes to uploadFile, where
// uploadablePath refuses it.
void QKDropboxSyncManager::didUpdateFile(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    if (info.isDir() && !info.isSymLink()) {
        createFolder(url);
        const QFileInfoList items
            = QDir(info.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &item : items)
            didUpdateFile(QUrl::fromLocalFile(item.filePath()));
        return;
    }
    uploadFile(url);
}

// Reports success without starting anything, as downloads are started by the listings of a pass.
QKError QKDropboxSyncManager::startDownloading(const QUrl &url)
{
    Q_UNUSED(url)
    return {};
}

// A tick that falls into a running pass is skipped, so a slow pass is not overlapped by the next.
// Running uploads do not hold a pass back.
void QKDropboxSyncManager::syncFilesTimerHandler()
{
    if (syncCounter() != 0)
        return;
    QThreadPool::globalInstance()->start(guarded([this] {
        syncFiles(QString());
        // The getter returns a copy, so uploads that finish meanwhile can change the real queue
        // without disturbing this loop. The listing runs asynchronously and may still be going on
        // while these retries are sent.
        for (const QUrl &url : failedFileUploads()) {
            pause();
            uploadFile(url);
        }
    }));
}

// Counts the listing before the request goes out, so even an immediate answer finds its count in
// place. handleListingResult gives it back.
void QKDropboxSyncManager::listFolder(const QString &path)
{
    increment();
    m_client->listFolder(
        path, guarded([this, path](std::optional<QKDropboxClient::ListFolderResult> result, QKError error) {
            // The result is handled on a pool thread, where waiting and disk access do not hold up
            // the client's callback. It is guarded a second time because the engine may be
            // destroyed before the pool gets to it.
            QThreadPool::globalInstance()->start(guarded(
                [this, path, result = std::move(result), error]() { handleListingResult(path, result, error); }));
        }));
}

void QKDropboxSyncManager::syncFiles(const QString &path)
{
    listFolder(path);
}

// Accepts a name only as a single path component. "Books" passes, while "..", "a/b" and "a\\b" are
// refused, since joined to a path they could lead to another folder.
bool QKDropboxSyncManager::isAcceptableName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && !name.contains(QLatin1Char('\\'));
}

// Handles one page of a listing and gives back one count on either way out. Work found on the page
// takes its own count first: a root listing with one subfolder goes from 1 to 2 when the subfolder
// is requested, then back to 1 when the root page is done, and reaches 0 only after the
// subfolder's page.
void QKDropboxSyncManager::handleListingResult(
    const QString &path, std::optional<QKDropboxClient::ListFolderResult> result, const QKError &error)
{
    pause();
    if (!result) {
        QK_LOG(QStringLiteral("Failed to list folder at path ") + path + QStringLiteral(" due to error ")
            + describe(error));
        decrement();
        return;
    }
    const QUrl folder = path.isEmpty() ? syncRootFolderURL() : urlForRelativePath(path);
    // Created even when the listing has no entries, so empty server folders appear in the mirror
    // too.
    if (!folder.isEmpty())
        QDir().mkpath(folder.toLocalFile());

    // The next page is counted before this one gives its count back, so the pass cannot appear
    // finished between two pages.
    if (result->hasMore) {
        increment();
        m_client->listFolderContinue(result->cursor,
            guarded([this, path](std::optional<QKDropboxClient::ListFolderResult> more, QKError moreError) {
                handleListingResult(path, std::move(more), moreError);
            }));
    }
    for (const QKDropboxClient::Metadata &entry : std::as_const(result->entries)) {
        // The joined path is tested as well as the bare name, so an entry has to map to a place
        // inside the mirror before it is listed or downloaded. Other kinds skip the test because
        // they are only logged below.
        if ((entry.kind == QKDropboxClient::Metadata::File || entry.kind == QKDropboxClient::Metadata::Folder)
            && (!isAcceptableName(entry.name) || urlForRelativePath(path + QLatin1Char('/') + entry.name).isEmpty())) {
            QK_LOG(QStringLiteral("Refused the name \"%1\" listed in %2: it would leave the mirror")
                       .arg(QString(entry.name).replace(QChar(0), QStringLiteral("\\0")), path));
            continue;
        }
        const QString subPath = path + QLatin1Char('/') + entry.name;
        switch (entry.kind) {
        case QKDropboxClient::Metadata::Folder:
            QK_LOG(QStringLiteral("Listing files at ") + subPath);
            listFolder(subPath);
            break;
        case QKDropboxClient::Metadata::File: {
            QK_LOG(QStringLiteral("Handling file at ") + subPath);
            bool upToDate = false;
            {
                QMutexLocker locker(&m_mutex);
                const auto recorded = m_modificationDates.constFind(subPath);
                // Compared in whole seconds, so a difference in fractions does not cause a
                // download: a recorded 10:00:05.200 counts as current against a server time of
                // 10:00:05.900. A file with no record, or with an invalid server time, is
                // downloaded.
                upToDate = recorded != m_modificationDates.constEnd() && entry.serverModified.isValid()
                    && recorded->toSecsSinceEpoch() >= entry.serverModified.toSecsSinceEpoch();
            }
            if (upToDate) {
                QK_LOG(subPath + QStringLiteral(" - up-to-date"));
                continue;
            }
            QK_LOG(subPath + QStringLiteral(" - downloading"));
            downloadFile(subPath);
            break;
        }
        default:
            QK_LOG(QStringLiteral("Unknown metadata type ") + entry.tag + QStringLiteral(": ") + entry.pathDisplay);
            break;
        }
    }
    decrement();
}

// Claims the path, fetches into a temporary file and swaps that in. From the claim onwards, each
// way out must both end the transfer and give back the count.
void QKDropboxSyncManager::downloadFile(const QString &path)
{
    const QUrl local = urlForRelativePath(path);
    if (local.isEmpty()) {
        QK_LOG(QStringLiteral("Refused to download %1: it would leave the mirror").arg(path));
        return;
    }
    const QString target = local.toLocalFile();
    const QString folder = QFileInfo(target).absolutePath();
    {
        // Test and claim happen under one lock; otherwise two threads could both find the path
        // free and transfer it at once.
        QMutexLocker locker(&m_mutex);
        if (m_transfers.contains(path))
            return; // the running transfer of this path goes on; the next pass looks again
        // A saved local change that has not reached the server yet wins over the server's copy.
        if (m_failedFileUploads.contains(local)) {
            QK_LOG(path + QStringLiteral(" - local change waiting to be uploaded, not downloaded"));
            return;
        }
        m_transfers.insert(path);
        ++m_syncCounter;
    }
    // This probe is a temporary and lets go of the lock at the end of the condition, so it only
    // spares a pointless download. The check that protects the store is repeated just before the
    // rename.
    if (!FolderLockProbe(folder).isFree()) {
        QK_LOG(path + QStringLiteral(" - the account is open, downloaded once it is closed"));
        endTransfer(path);
        decrement();
        return;
    }
    // Into a hidden file beside the local copy, which stays until the whole new one replaces it.
    const QString incoming = folder + QStringLiteral("/.fimbo-incoming-") + QUuid::createUuid().toString(QUuid::Id128);
    m_client->download(path, incoming,
        guarded([this, path, local, target, folder, incoming](
                    std::optional<QKDropboxClient::Metadata> metadata, QKError error) {
            // Missing metadata means failure. The recorded date stays as it was, so the next pass
            // finds the file outdated and tries again.
            if (!metadata) {
                QFile::remove(incoming);
                QK_LOG(QStringLiteral("Failed to download file at path ") + path + QStringLiteral(" due to error ")
                    + describe(error));
                endTransfer(path);
                decrement();
                return;
            }
            // An account opened meanwhile keeps its store: replacing it would cut its open
            // connection off the file, and what it saves next would be lost. The lock is held
            // across the rename, so no store opens in between.
            bool replaced = false;
            {
                const FolderLockProbe probe(folder);
                replaced = probe.isFree()
                    && ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(target).constData()) == 0;
            }
            if (!replaced) {
                QFile::remove(incoming);
                QK_LOG(path + QStringLiteral(" - the account is open, downloaded once it is closed"));
            } else {
                {
                    QMutexLocker locker(&m_mutex);
                    // Recorded only after the new file is in place. Had the date been stored for a
                    // copy that was thrown away, later passes would take the old local file for
                    // current.
                    m_modificationDates.insert(path, metadata->serverModified);
                }
                save();
                noteDidDownloadFile(local);
            }
            // The path is released before the count, because the decrement may announce the end of
            // the pass, and by then this transfer should no longer be listed as running.
            endTransfer(path);
            decrement();
        }));
}

// An empty result means that the file must not go up. It is asked again before a repeated upload,
// since the file may have vanished or changed its kind in the meantime.
QString QKDropboxSyncManager::uploadablePath(const QUrl &url) const
{
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return QString();
    const QString path = relativePathForURL(url);
    // Only regular files inside the mirror go up.
    if (path.isEmpty() || info.isSymLink() || !info.isFile()) {
        QK_LOG(QStringLiteral("Refused to upload %1: not a file inside the mirror").arg(info.filePath()));
        return QString();
    }
    // SQLite's side files belong to the store they lie beside and are never read on their own;
    // hidden files are our own work in progress (no name from the server starts with a dot).
    if (QKStoreSnapshot::isStoreSideFile(info.fileName()) || info.fileName().startsWith(QLatin1Char('.')))
        return QString();
    return path;
}

// Allows one transfer per path at a time. Changes arriving during a transfer share one entry in
// m_uploadAgain, so three saves during one upload lead to a single further upload of the latest
// state.
void QKDropboxSyncManager::uploadFile(const QUrl &url)
{
    const QString path = uploadablePath(url);
    if (path.isEmpty())
        return;
    {
        QMutexLocker locker(&m_mutex);
        if (m_transfers.contains(path)) {
            // The newer copy goes up when the running transfer ends, and by the next pass
            // should the program end first.
            m_uploadAgain.insert(path, url);
            if (!m_failedFileUploads.contains(url))
                m_failedFileUploads.append(url);
            return;
        }
        m_transfers.insert(path);
    }
    sendUpload(url, path);
}

// Expects the path to be claimed in m_transfers already, and calls endTransfer on success and on
// failure alike. Both failures, of the copy and of the upload, leave the file in the queue for a
// later pass.
void QKDropboxSyncManager::sendUpload(const QUrl &url, const QString &path)
{
    const QFileInfo info(url.toLocalFile());
    // A store may be open and being written: what goes up is a copy of its last committed state,
    // kept outside the mirror until the upload ends.
    std::shared_ptr<QKStoreSnapshot> snapshot;
    if (QKStoreSnapshot::isStoreFile(info.filePath())) {
        QKResult<std::shared_ptr<QKStoreSnapshot>> made = QKStoreSnapshot::create(info.filePath(), m_snapshotFolder);
        if (!made.ok()) {
            QK_LOG(QStringLiteral("Failed to upload file at path ") + path + QStringLiteral(" - queued reupload. ")
                + describe(made.error()));
            bool queued = false;
            {
                QMutexLocker locker(&m_mutex);
                if (!m_failedFileUploads.contains(url)) {
                    m_failedFileUploads.append(url);
                    queued = true;
                }
            }
            if (queued)
                save();
            endTransfer(path);
            return;
        }
        snapshot = made.value();
    }
    // The callback holds a share of the snapshot, so the copy outlives this function and stays
    // available while the client reads it. Files that are not stores are sent directly.
    m_client->upload(path, snapshot ? snapshot->path() : info.filePath(),
        guarded([this, path, url, snapshot](std::optional<QKDropboxClient::Metadata> metadata, QKError error) {
            bool queued = false;
            bool dequeued = false;
            {
                QMutexLocker locker(&m_mutex);
                if (metadata) {
                    // Storing the server's own time for the upload keeps the next listing from
                    // fetching the same file back: if the server says 10:00:05, the listing shows
                    // 10:00:05 and the file counts as up to date.
                    m_modificationDates.insert(path, metadata->serverModified);
                    // A newer copy waiting to go up stays queued until it has.
                    if (!m_uploadAgain.contains(path))
                        dequeued = m_failedFileUploads.removeAll(url) > 0;
                } else if (!m_failedFileUploads.contains(url)) {
                    m_failedFileUploads.append(url);
                    queued = true;
                }
            }
            if (metadata) {
                save();
                if (dequeued)
                    save();
            } else {
                QK_LOG(QStringLiteral("Failed to upload file at path ") + path + QStringLiteral(" - queued reupload. ")
                    + describe(error));
                if (queued)
                    save();
            }
            // Last, so that whoever waits for the transfers finds the outcome saved.
            endTransfer(path);
        }));
}

bool QKDropboxSyncManager::hasTransfersInFlight() const
{
    QMutexLocker locker(&m_mutex);
    return !m_transfers.isEmpty();
}

// Ends in one of three ways: a waiting newer copy is sent under the same claim, the path is
// released while others still run, or the last path is released and transfersFinished is emitted.
void QKDropboxSyncManager::endTransfer(const QString &path)
{
    std::optional<QUrl> again;
    {
        QMutexLocker locker(&m_mutex);
        if (m_uploadAgain.contains(path)) {
            // The path stays claimed, so the engine never looks idle between the two uploads.
            again = m_uploadAgain.take(path);
        } else {
            // Only the release that empties the set goes on to the signal; with two paths running,
            // the first to end returns here.
            m_transfers.remove(path);
            if (!m_transfers.isEmpty())
                return;
        }
    }
    // Runs outside the lock, because sendUpload and the nested call take m_mutex themselves. The
    // waiting entry has already been taken out, so unless another change arrives the nested call
    // releases the path.
    if (again) {
        if (uploadablePath(*again).isEmpty())
            endTransfer(path);
        else
            sendUpload(*again, path);
        return;
    }
    emit transfersFinished();
}

// A URL with no relative path, such as one outside the mirror, is ignored.
void QKDropboxSyncManager::createFolder(const QUrl &url)
{
    const QString path = relativePathForURL(url);
    if (path.isEmpty())
        return;
    // The outcome is not looked at, and the callback captures nothing, so it needs no guard
    // against the engine's end.
    m_client->createFolder(path, [](std::optional<QKDropboxClient::Metadata>, QKError) {});
}

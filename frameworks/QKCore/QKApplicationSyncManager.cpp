/*
 * Keeps track of the documents in a local root folder and confines paths to that folder. A scan
 * walks the folder, compares what it finds with the set from the previous scan, stores the new set
 * and passes the differences to the delegate through report(). The path methods all rest on
 * rootPath() and relativePathForURL(), whose null result means "outside the root". The mutex
 * guards the extensions and the known documents, which a scan on another thread shares with their
 * readers; the delegate fields are not covered by it.
 */
#include "QKCore/QKApplicationSyncManager.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

// The root is depth 0, so folders down to eight levels below it are listed, and subfolders of the
// deepest ones are not entered.
constexpr int MaximumScanDepth = 8;

// The description is translated for the user, while `reason` is passed on as given.
QKError syncError(int code, const QString &reason)
{
    return QKError(QStringLiteral("QKApplicationSyncManagerErrorDomain"), code,
        Localized("The synchronization folder cannot be changed."), reason);
}

} // namespace

QKApplicationSyncManager::QKApplicationSyncManager(
    const QString &name, const QUrl &rootFolder, QKApplicationSyncManagerDelegate *delegate, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_rootFolder(rootFolder)
{
    setDelegate(delegate);
}

QKApplicationSyncManager::~QKApplicationSyncManager() = default;

QKApplicationSyncManagerDelegate *QKApplicationSyncManager::delegate() const
{
    // The flag tells two cases apart: a delegate that was never a QObject, whose raw pointer is
    // returned as it is, and one that was and has been destroyed, whose QPointer is now null.
    if (m_delegateIsObject && m_delegateObject.isNull())
        return nullptr;
    return m_delegate;
}

void QKApplicationSyncManager::setDelegate(QKApplicationSyncManagerDelegate *delegate)
{
    m_delegate = delegate;
    // Casts across to an unrelated base, which works because the delegate class is polymorphic. A
    // delegate that is no QObject gives null here and is not tracked, so it has to be replaced
    // through setDelegate() before it dies.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

void QKApplicationSyncManager::setDocumentPathExtensions(const QStringList &extensions)
{
    QMutexLocker locker(&m_mutex);
    m_extensions.clear();
    // One leading dot is dropped because QFileInfo::suffix(), which the scan compares with,
    // returns the extension without it: ".fimbo" is stored as "fimbo".
    for (const QString &extension : extensions)
        m_extensions << (extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension);
}

QStringList QKApplicationSyncManager::documentPathExtensions() const
{
    QMutexLocker locker(&m_mutex);
    return m_extensions;
}

QString QKApplicationSyncManager::rootPath() const
{
    return m_rootFolder.isLocalFile() ? QDir::cleanPath(m_rootFolder.toLocalFile()) : QString();
}

QString QKApplicationSyncManager::relativePathForURL(const QUrl &url) const
{
    const QString root = rootPath();
    if (root.isEmpty() || !url.isLocalFile())
        return {};
    const QString path = QDir::cleanPath(url.toLocalFile());
    // Returns an empty but non-null string, because containsURL() tests isNull() and the root
    // itself counts as inside.
    if (path == root)
        return QStringLiteral("");
    // The trailing slash keeps siblings out: with the root "/a/Sync", the path "/a/Sync2/x" does
    // not match. The result keeps that slash, so "/a/Sync/x" gives "/x".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return {};
    return path.mid(prefix.size() - 1);
}

QUrl QKApplicationSyncManager::urlForRelativePath(const QString &path) const
{
    const QString root = rootPath();
    if (root.isEmpty())
        return {};
    QString current = root;
    // Checks and appends one component at a time, so that a symbolic link is noticed at every
    // level and not just at the last. Doubled slashes are skipped, and an empty path gives the
    // root's URL.
    for (const QString &component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component.startsWith(QLatin1Char('.')) || component.contains(QChar(0))
            || component.contains(QLatin1Char('\\')))
            return {};
        current += QLatin1Char('/') + component;
        if (QFileInfo(current).isSymLink())
            return {};
    }
    const QUrl url = QUrl::fromLocalFile(current);
    return containsURL(url) ? url : QUrl();
}

QList<QUrl> QKApplicationSyncManager::knownDocumentURLs() const
{
    QMutexLocker locker(&m_mutex);
    // Copied and sorted because a QSet has no stable order.
    QStringList paths(m_knownDocuments.cbegin(), m_knownDocuments.cend());
    paths.sort();
    QList<QUrl> urls;
    for (const QString &path : std::as_const(paths))
        urls << QUrl::fromLocalFile(path);
    return urls;
}

void QKApplicationSyncManager::scanForNewDocuments()
{
    const QString root = rootPath();
    if (root.isEmpty())
        return;
    // Takes a copy under the lock once, so the slow walk over the disk runs without holding the
    // mutex.
    const QStringList extensions = documentPathExtensions();

    QSet<QString> found;
    const std::function<void(const QString &, int)> scan = [&](const QString &folder, int depth) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // Following links could lead out of the root or round in circles.
            if (entry.isSymLink() || entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            if (extensions.isEmpty()) {
                found.insert(entry.absoluteFilePath());
                continue;
            }
            // A match is recorded and not entered, even when it is a folder, so a document package
            // counts as one document.
            if (extensions.contains(entry.suffix(), Qt::CaseInsensitive))
                found.insert(entry.absoluteFilePath());
            else if (entry.isDir() && depth < MaximumScanDepth)
                scan(entry.absoluteFilePath(), depth + 1);
        }
    };
    scan(root, extensions.isEmpty() ? MaximumScanDepth : 0);

    QList<QUrl> appeared, gone;
    {
        // Comparing and replacing happen under one lock, so each change is reported by one scan
        // only. The lock ends before report(), since a delegate that calls knownDocumentURLs()
        // would otherwise deadlock on this non-recursive mutex.
        QMutexLocker locker(&m_mutex);
        for (const QString &path : std::as_const(found))
            if (!m_knownDocuments.contains(path))
                appeared << QUrl::fromLocalFile(path);
        for (const QString &path : std::as_const(m_knownDocuments))
            if (!found.contains(path))
                gone << QUrl::fromLocalFile(path);
        m_knownDocuments = found;
    }
    if (appeared.isEmpty() && gone.isEmpty())
        return;
    const auto byPath = [](const QUrl &a, const QUrl &b) { return a.toLocalFile() < b.toLocalFile(); };
    std::sort(appeared.begin(), appeared.end(), byPath);
    std::sort(gone.begin(), gone.end(), byPath);
    // Off the main thread the lists are copied into a queued call, which runs in the thread this
    // object belongs to and is dropped if the object is destroyed first.
    if (!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread())
        report(appeared, gone);
    else
        QMetaObject::invokeMethod(
            this, [this, appeared, gone] { report(appeared, gone); }, Qt::QueuedConnection);
}

void QKApplicationSyncManager::report(const QList<QUrl> &found, const QList<QUrl> &lost)
{
    QKApplicationSyncManagerDelegate *target = delegate();
    if (!target)
        return;
    if (!found.isEmpty())
        target->applicationSyncManagerDidFindNewDocuments(this, found);
    // Asks delegate() again because the first callback may have destroyed the delegate object.
    if (!lost.isEmpty() && delegate())
        target->applicationSyncManagerDidLoseDocuments(this, lost);
}

QKError QKApplicationSyncManager::createDirectory(const QUrl &url)
{
    if (!containsURL(url))
        return syncError(1,
            QStringLiteral("%1 is not inside the synchronization folder %2.")
                .arg(url.toString(), m_rootFolder.toString()));
    const QString path = url.toLocalFile();
    // An existing folder counts as success, so repeated calls do no harm. Otherwise mkpath() also
    // creates the missing parents.
    if (QFileInfo(path).isDir())
        return {};
    if (!QDir().mkpath(path))
        return syncError(2, QStringLiteral("The folder %1 could not be created.").arg(path));
    return {};
}

void QKApplicationSyncManager::didUpdateFile(const QUrl &url)
{
    Q_UNUSED(url)
}

bool QKApplicationSyncManager::isDownloadingData() const
{
    return false;
}

QKError QKApplicationSyncManager::startDownloading(const QUrl &url)
{
    if (!containsURL(url))
        return syncError(1,
            QStringLiteral("%1 is not inside the synchronization folder %2.")
                .arg(url.toString(), m_rootFolder.toString()));
    if (!QFileInfo::exists(url.toLocalFile()))
        return syncError(3, QStringLiteral("%1 is not in the synchronization folder.").arg(url.toLocalFile()));
    return {};
}

void QKApplicationSyncManager::noteDidDownloadFile(const QUrl &url)
{
    emit didDownloadFile(url);
}

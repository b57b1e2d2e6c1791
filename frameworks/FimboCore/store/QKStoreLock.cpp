/*
 * Hands out one shared lock per folder within the process, and holds an exclusive flock on that
 * folder for as long as a copy of the returned pointer lives. A mutex-guarded table of weak
 * pointers leads later calls to the lock already held. The destructor takes the expired entry out
 * and closes the descriptor, which ends the flock.
 */
#include "FimboCore/store/QKStoreLock.h"

#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, std::weak_ptr<QKStoreLock>> &registry()
{
    static QHash<QString, std::weak_ptr<QKStoreLock>> locks;
    return locks;
}

} // namespace

QKStoreLock::QKStoreLock(QString folder, int descriptor)
    : m_folder(std::move(folder))
    , m_descriptor(descriptor)
{ }

QKStoreLock::~QKStoreLock()
{
    {
        QMutexLocker locker(&registryMutex());
        const auto found = registry().constFind(m_folder);
        // An entry that already points to a living lock of the same folder stays.
        if (found != registry().cend() && found->expired())
            registry().erase(found);
    }
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QKResult<std::shared_ptr<QKStoreLock>> QKStoreLock::acquire(const QString &storePath)
{
    // Resolving symbolic links gives one key per folder, however the path is written; the result
    // is empty when the folder does not exist.
    const QString folder = QFileInfo(QFileInfo(storePath).absolutePath()).canonicalFilePath();
    const auto failure = [&storePath](const QString &reason) {
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::CannotOpenStoreError,
            Localized("The account cannot be opened."), reason, QKError(),
            {{QStringLiteral("NSFilePathErrorKey"), storePath}});
    };
    if (folder.isEmpty())
        return failure(Localized("The folder %@ does not exist.", QFileInfo(storePath).absolutePath()));
    QMutexLocker locker(&registryMutex());
    // A flock belongs to the open file description, so a second open of the folder would conflict
    // with the first even within this process.
    if (std::shared_ptr<QKStoreLock> held = registry().value(folder).lock())
        return held;
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failure(Localized("The folder %@ cannot be read.", QDir::toNativeSeparators(folder)));
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may change errno.
        const int reason = errno;
        ::close(descriptor);
        if (reason == EWOULDBLOCK)
            return failure(Localized("The account is open in another Fimbo that is running."));
        return failure(Localized("The folder %@ cannot be read.", QDir::toNativeSeparators(folder)));
    }
    std::shared_ptr<QKStoreLock> lock(new QKStoreLock(folder, descriptor));
    registry().insert(folder, lock);
    return lock;
}

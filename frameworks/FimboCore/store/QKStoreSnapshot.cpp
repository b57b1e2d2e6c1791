/*
 * Copies an SQLite store into a uniquely named file through SQLite's backup calls, and ties that
 * file's life to a shared object. create() makes the empty file first, then the object that owns
 * it, then opens both connections and copies. A failure after that point returns an error while
 * the locals unwind: the connections close first, then the object removes the file. On success the
 * returned pointer keeps the copy, which goes with its last holder.
 */
#include "FimboCore/store/QKStoreSnapshot.h"

#include "QKCore/Localized.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

const QString QKStoreSnapshot::ErrorDomain = QStringLiteral("QKStoreSnapshotErrorDomain");

namespace {

QKError snapshotError(QKStoreSnapshot::ErrorCode code, const QString &storePath, const QString &reason)
{
    return QKError(QKStoreSnapshot::ErrorDomain, code,
        Localized("A copy of the account “%@” could not be made.", QFileInfo(storePath).fileName()), reason);
}

QString sqliteMessage(sqlite3 *db)
{
    // SQLite leaves the handle null when it cannot allocate the connection, and then there is
    // nothing to ask for a message.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Closes both connections whatever happened, the destination last so its file is complete.
struct Connections
{
    sqlite3 *source = nullptr;
    sqlite3 *destination = nullptr;
    ~Connections()
    {
        // sqlite3_close_v2 does nothing with null, so this also works when one or neither
        // connection was opened.
        sqlite3_close_v2(source);
        sqlite3_close_v2(destination);
    }
};

} // namespace

QKStoreSnapshot::QKStoreSnapshot(QString path)
    : m_path(std::move(path))
{ }

QKStoreSnapshot::~QKStoreSnapshot()
{
    QFile::remove(m_path);
    QFile::remove(m_path + QStringLiteral("-journal"));
}

bool QKStoreSnapshot::isStoreFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The size is given because the header's sixteenth byte is a NUL, where a plain C string would
    // end after 15. A shorter file reads fewer bytes and compares unequal.
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) == header;
}

bool QKStoreSnapshot::isStoreSideFile(const QString &path)
{
    return path.endsWith(QLatin1String("-journal")) || path.endsWith(QLatin1String("-wal"))
        || path.endsWith(QLatin1String("-shm"));
}

QKResult<std::shared_ptr<QKStoreSnapshot>> QKStoreSnapshot::create(
    const QString &storePath, const QString &folder, int busyTimeoutMs)
{
    if (!QFileInfo(storePath).isFile())
        return snapshotError(CannotReadStoreError, storePath, Localized("The file does not exist."));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return snapshotError(CannotCreateError, storePath, Localized("The folder %@ cannot be created.", folder));

    const QString path = QDir(folder).filePath(
        QStringLiteral(".snapshot-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".sqlite"));
    // Made here, so that it is the owner's only from the start; SQLite takes an empty file as a new database.
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return snapshotError(CannotCreateError, storePath, Localized("The folder %@ cannot be written to.", folder));
    ::close(descriptor);
    // From here on the snapshot removes its file, also on failure.
    std::shared_ptr<QKStoreSnapshot> snapshot(new QKStoreSnapshot(path));

    Connections connections;
    if (sqlite3_open_v2(QFile::encodeName(storePath).constData(), &connections.source, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return snapshotError(CannotReadStoreError, storePath, sqliteMessage(connections.source));
    sqlite3_busy_timeout(connections.source, busyTimeoutMs);
    // Without SQLITE_OPEN_CREATE, so the copy goes into the file made above, with its permissions,
    // or the open fails.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &connections.destination, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        return snapshotError(CannotWriteError, storePath, sqliteMessage(connections.destination));

    sqlite3_backup *backup = sqlite3_backup_init(connections.destination, "main", connections.source, "main");
    if (!backup)
        return snapshotError(CannotWriteError, storePath, sqliteMessage(connections.destination));
    // Copied in one step, so that every page comes from one read transaction of the store; a
    // writer's commit in progress is waited for.
    const QDeadlineTimer deadline(busyTimeoutMs);
    int result = SQLITE_OK;
    do {
        // -1 asks for all remaining pages. The busy timeout does not cover SQLITE_LOCKED, hence
        // the loop; the deadline is looked at after an attempt, so even a timeout of 0 gets one
        // try.
        result = sqlite3_backup_step(backup, -1);
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while ((result == SQLITE_BUSY || result == SQLITE_LOCKED) && !deadline.hasExpired());
    sqlite3_backup_finish(backup);
    // SQLITE_DONE alone means that the whole store was copied; the reason is taken from the saved
    // step result, not from the connection.
    if (result != SQLITE_DONE) {
        const QString reason = result == SQLITE_BUSY || result == SQLITE_LOCKED
            ? Localized("The account is being written; the copy is tried again later.")
            : QString::fromUtf8(sqlite3_errstr(result));
        return snapshotError(CannotReadStoreError, storePath, reason);
    }
    return snapshot;
}

#pragma once

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QString>

#include <memory>

// A consistent copy of an SQLite store, taken with SQLite's online backup: the last committed
// state, whatever another connection (or process) is writing meanwhile, and never the store's
// journal. Made to hand a store that may be open to something that reads it slowly (an upload).
// The copy is removed when the snapshot goes.
class QKStoreSnapshot
{
public:
    static const QString ErrorDomain;
    enum ErrorCode {
        CannotCreateError = 1,
        CannotReadStoreError = 2,
        CannotWriteError = 3,
    };

    ~QKStoreSnapshot();
    QKStoreSnapshot(const QKStoreSnapshot &) = delete;
    QKStoreSnapshot &operator=(const QKStoreSnapshot &) = delete;

    // Whether the file starts with SQLite's header: a store rather than an ordinary file.
    static bool isStoreFile(const QString &path);
    // Whether the file is one of SQLite's side files of a store ("-journal", "-wal", "-shm").
    static bool isStoreSideFile(const QString &path);

    // Copies the store at `storePath` into a new file, readable by the owner only, in `folder`
    // (which is created when missing). Waits up to `busyTimeoutMs` for a writer that is
    // committing. Nothing is left behind on failure.
    [[nodiscard]] static QKResult<std::shared_ptr<QKStoreSnapshot>> create(
        const QString &storePath, const QString &folder, int busyTimeoutMs = 10000);

    QString path() const { return m_path; }

private:
    explicit QKStoreSnapshot(QString path);

    QString m_path;
};

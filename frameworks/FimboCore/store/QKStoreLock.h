#pragma once

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QString>

#include <memory>

// Keeps a store to one process while it is open for writing: an exclusive advisory lock on the
// store's folder, so that a second process cannot open the account and autosave over the first.
// The folder, not the store file, is locked: SQLite's own locks on the file would be released
// by closing any other descriptor of it. Stores of one process share the lock of their folder.
class QKStoreLock
{
public:
    ~QKStoreLock();
    QKStoreLock(const QKStoreLock &) = delete;
    QKStoreLock &operator=(const QKStoreLock &) = delete;

    // The lock of the folder holding `storePath`; an error when another process holds it.
    static QKResult<std::shared_ptr<QKStoreLock>> acquire(const QString &storePath);

private:
    QKStoreLock(QString folder, int descriptor);

    QString m_folder;
    int m_descriptor = -1;
};

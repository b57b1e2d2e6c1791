/*
 * Keeps one getter for the whole process and calls it on each request, so the manager it returns
 * is never cached here.
 */
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"

#include <utility>

namespace {

QKDropboxSyncManagerGetter &registeredGetter()
{
    static QKDropboxSyncManagerGetter getter;
    return getter;
}

} // namespace

void QKSetDropboxSyncManagerGetter(QKDropboxSyncManagerGetter getter)
{
    registeredGetter() = std::move(getter);
}

QKApplicationSyncManager *QKSharedDropboxSyncManager()
{
    const QKDropboxSyncManagerGetter &getter = registeredGetter();
    return getter ? getter() : nullptr;
}

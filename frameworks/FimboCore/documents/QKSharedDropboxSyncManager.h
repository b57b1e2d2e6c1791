#pragma once

#include <functional>

class QKApplicationSyncManager;

using QKDropboxSyncManagerGetter = std::function<QKApplicationSyncManager *()>;

// Registers how the Dropbox synchronisation manager is reached. The application registers a
// getter once at start-up; this layer cannot know about the Dropbox client itself.
void QKSetDropboxSyncManagerGetter(QKDropboxSyncManagerGetter getter);

// The current Dropbox synchronisation manager, or nullptr when Dropbox is not authorised (or no
// getter was registered).
QKApplicationSyncManager *QKSharedDropboxSyncManager();

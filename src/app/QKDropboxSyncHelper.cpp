#include "app/QKDropboxSyncHelper.h"

#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QDir>

QKDropboxSyncHelper &QKDropboxSyncHelper::sharedHelper()
{
    static QKDropboxSyncHelper *helper = new QKDropboxSyncHelper;
    return *helper;
}

QKDropboxSyncHelper::QKDropboxSyncHelper()
{
    QKSetDropboxSyncManagerGetter(
        [this]() -> QKApplicationSyncManager * { return hasAuthorizedClient() ? m_manager.data() : nullptr; });
}

QString QKDropboxSyncHelper::applicationKey()
{
    return QKPreferences::shared().string(QKSettings::DropboxApplicationKey);
}

QString QKDropboxSyncHelper::redirectScheme()
{
    return QStringLiteral("db-") + applicationKey();
}

bool QKDropboxSyncHelper::hasAuthorizedClient() const
{
    // The Dropbox client (OAuth with PKCE) arrives with the synchronisation engine.
    return false;
}

void QKDropboxSyncHelper::noticeDropboxAuthenticationChange()
{
    if (!hasAuthorizedClient() && m_manager) {
        const QString root = m_manager->syncRootFolderURL().toLocalFile();
        if (!root.isEmpty())
            QDir(root).removeRecursively();
        delete m_manager.data();
    }
}

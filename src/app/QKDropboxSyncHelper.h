#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "QKCore/QKApplicationSyncManager.h"

// The application's single Dropbox synchronisation helper. It registers with FimboCore the
// getter of the current Dropbox synchronisation manager, which answers a manager only while a
// Dropbox client is authorised. This build has no Dropbox client yet, so no client is ever
// authorised and the getter answers none.
class QKDropboxSyncHelper : public QObject
{
    Q_OBJECT

public:
    // Created on first use; the creation registers the getter.
    static QKDropboxSyncHelper &sharedHelper();

    // The Dropbox application key (setting "QKDropboxApplicationKey"); the redirect scheme is
    // "db-" followed by it.
    static QString applicationKey();
    static QString redirectScheme();

    bool hasAuthorizedClient() const;
    QKApplicationSyncManager *syncManager() const { return m_manager; }

    // After the user unlinked Dropbox: drops the manager (its local mirror goes with it) and
    // creates one again when a client is authorised.
    void noticeDropboxAuthenticationChange();

private:
    QKDropboxSyncHelper();

    QPointer<QKApplicationSyncManager> m_manager;
};

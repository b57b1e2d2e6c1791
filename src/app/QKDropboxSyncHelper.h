#pragma once

#include "FimboCore/dropbox/QKDropboxClient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QKApplicationSyncManager;
class QKApplicationSyncManagerDelegate;
class QKDropboxAuthenticator;
class QKDropboxSyncManager;
class QKDropboxTokenStore;
class QKSecretStore;

// The application's single Dropbox synchronisation helper: it sets up the Dropbox client with
// the application key and the tokens kept in the Secret Service, owns the one engine, and
// registers with FimboCore the getter of the current Dropbox synchronisation manager, which
// answers a manager only while a Dropbox client is authorised.
class QKDropboxSyncHelper : public QObject
{
    Q_OBJECT

public:
    // Created on first use; the creation registers the getter and, when an earlier run was
    // authorised, creates the engine (its first pass starts).
    static QKDropboxSyncHelper &sharedHelper();

    // The Dropbox application key (setting "QKDropboxApplicationKey"); the redirect scheme is
    // "db-" followed by it.
    static QString applicationKey();
    static QString redirectScheme();
    static QKDropboxClient::Configuration configuration();

    bool hasAuthorizedClient() const;
    QKDropboxClient *client() const { return m_client.get(); }
    QKApplicationSyncManager *syncManager() const;
    // The engine, created when there is none and a client is authorised.
    QKApplicationSyncManager *getOrCreateDropboxSyncManager();

    // Starts an authorisation: the URL to open in the browser.
    QUrl beginAuthorization();
    // A "db-<key>" redirect: false when it belongs to no pending authorisation (refused).
    // Otherwise the tokens are stored and `finished` gets a null error, or the error.
    bool handleRedirectURL(const QUrl &url, std::function<void(QKError)> finished = {});
    // Whether the tokens live in memory only (no Secret Service answered).
    bool tokensKeptInMemoryOnly() const;

    // Calls `done` on the main thread, a turn later at the earliest, once the engine has no
    // download or upload in flight.
    void whenTransfersFinished(std::function<void()> done);
    // The local files whose upload failed and waits for the next pass.
    QList<QUrl> pendingUploads() const;

    // Unlinks: the token is revoked, forgotten, and the mirror with its setup file removed,
    // so a new authorisation downloads everything again; the mirror's accounts are reported
    // lost to the engine's delegate.
    void unlink();

    // After the authorisation was withdrawn or changed: drops the engine (its local mirror goes
    // with it) without an authorised client, and creates one when a client is authorised.
    // Access that ended by itself (revoked on the website) keeps a mirror that holds failed
    // uploads or open accounts.
    void noticeDropboxAuthenticationChange();

    // Tests: the secret store the tokens go to (not owned; none gives the Secret Service back)
    // and the engine's delegate (none gives the shared document manager back), which also
    // forgets the current client and engine.
    void resetForTesting(QKSecretStore *store, QKApplicationSyncManagerDelegate *delegate = nullptr);

private:
    QKDropboxSyncHelper();
    ~QKDropboxSyncHelper() override;
    void setUpClient();
    void storeTokens(const QKDropboxClient::Tokens &tokens);
    bool mirrorHoldsUnsentWork() const;

    std::unique_ptr<QKSecretStore> m_service;
    std::unique_ptr<QKDropboxTokenStore> m_tokenStore;
    std::unique_ptr<QKDropboxAuthenticator> m_authenticator;
    std::unique_ptr<QKDropboxClient> m_client;
    std::unique_ptr<QKDropboxClient> m_retiringClient; // unlinked, kept until its revoke went out
    std::unique_ptr<QKDropboxSyncManager> m_manager;
    bool m_testStore = false;
    QKApplicationSyncManagerDelegate *m_delegate = nullptr;
    bool m_discardingMirror = false;
};

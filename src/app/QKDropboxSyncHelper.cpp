/*
 * Ties the Dropbox client, its stored tokens and the sync engine to one authorisation state.
 * Tokens come from the store at start-up or from a browser redirect; setUpClient turns them into a
 * client, and noticeDropboxAuthenticationChange then creates the engine, or drops it when no
 * client is authorised. The engine is given a plain pointer to the client, and the token store is
 * built on the secret store, so teardown runs from the engine downwards.
 */
#include "app/QKDropboxSyncHelper.h"

#include "FimboCore/documents/QKDocument.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "FimboCore/dropbox/QKDropboxAuthenticator.h"
#include "FimboCore/dropbox/QKDropboxTokenStore.h"
#include "FimboCore/secrets/QKQtKeychainSecretStore.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"
#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "sync/QKDropboxSyncManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

const QString EngineName = QStringLiteral("Fimbo");

// The engine's services are kept by the helper; QKSecretStore is an interface.
class BorrowedSecretStore : public QKSecretStore
{
public:
    explicit BorrowedSecretStore(QKSecretStore *store)
        : m_store(store)
    { }
    ReadResult readSecret(const QString &key) override { return m_store->readSecret(key); }
    qint32 writeSecret(const QString &key, const QString &secret) override { return m_store->writeSecret(key, secret); }
    qint32 deleteSecret(const QString &key) override { return m_store->deleteSecret(key); }

private:
    // Not owned: the store passed to resetForTesting must last until a later reset replaces this
    // wrapper.
    QKSecretStore *m_store;
};

} // namespace

QKDropboxSyncHelper &QKDropboxSyncHelper::sharedHelper()
{
    // Never deleted, so the callbacks registered in the constructor, which capture this, stay
    // valid until the process ends.
    static QKDropboxSyncHelper *helper = new QKDropboxSyncHelper;
    return *helper;
}

QKDropboxSyncHelper::QKDropboxSyncHelper()
    : m_service(std::make_unique<QKQtKeychainSecretStore>())
{
    m_tokenStore = std::make_unique<QKDropboxTokenStore>(*m_service);
    setUpClient();
    QKDropboxAuthenticationUIHelper::setAuthorizationURLProvider([this] { return beginAuthorization(); });
    QKSetDropboxSyncManagerGetter([this]() -> QKApplicationSyncManager * { return getOrCreateDropboxSyncManager(); });
    getOrCreateDropboxSyncManager();
}

QKDropboxSyncHelper::~QKDropboxSyncHelper() = default;

QString QKDropboxSyncHelper::applicationKey()
{
    return QKPreferences::shared().string(QKSettings::DropboxApplicationKey);
}

QString QKDropboxSyncHelper::redirectScheme()
{
    return QStringLiteral("db-") + applicationKey();
}

QKDropboxClient::Configuration QKDropboxSyncHelper::configuration()
{
    QKDropboxClient::Configuration configuration = QKDropboxClient::Configuration::fromPreferences();
    // Set after fromPreferences, so this key wins over one filled in there.
    configuration.applicationKey = applicationKey();
    return configuration;
}

void QKDropboxSyncHelper::setUpClient()
{
    // The engine goes first because it holds a plain pointer to the client.
    m_manager.reset();
    m_client.reset();
    // Without the linked flag the token store is not even read. With a test store the flag is
    // ignored and the tokens alone decide.
    if (!m_testStore && !QKPreferences::shared().boolean(QKSettings::DropboxLinked))
        return;
    const QKDropboxClient::Tokens tokens = m_tokenStore->load();
    if (tokens.isEmpty())
        return;
    m_client = std::make_unique<QKDropboxClient>(configuration(), tokens);
    // A refreshed token is stored; a refused refresh (access revoked) leaves no authorised client.
    connect(
        m_client.get(), &QKDropboxClient::tokensChanged, this,
        [this](const QKDropboxClient::Tokens &renewed) { storeTokens(renewed); }, Qt::QueuedConnection);
}

void QKDropboxSyncHelper::storeTokens(const QKDropboxClient::Tokens &tokens)
{
    // Empty tokens mean that access ended. The notice below may destroy the client that sent the
    // signal, which is why the signal is connected as queued: the client has finished emitting by
    // then.
    if (tokens.isEmpty()) {
        m_tokenStore->clear();
        QKPreferences::shared().setValue(false, QKSettings::DropboxLinked.name());
        noticeDropboxAuthenticationChange();
        return;
    }
    m_tokenStore->save(tokens);
}

bool QKDropboxSyncHelper::hasAuthorizedClient() const
{
    return m_client && m_client->hasTokens();
}

QKApplicationSyncManager *QKDropboxSyncHelper::syncManager() const
{
    return m_manager.get();
}

QKApplicationSyncManager *QKDropboxSyncHelper::getOrCreateDropboxSyncManager()
{
    // At most one engine exists: a further call returns the first. With neither an engine nor an
    // authorised client the answer is null.
    if (!m_manager && hasAuthorizedClient())
        m_manager = std::make_unique<QKDropboxSyncManager>(
            EngineName, m_client.get(), m_delegate ? m_delegate : QKDocumentManager::sharedManager());
    return m_manager.get();
}

QUrl QKDropboxSyncHelper::beginAuthorization()
{
    // Replaces a pending authorisation, so a late redirect for the earlier one is judged by the
    // new authenticator.
    m_authenticator = std::make_unique<QKDropboxAuthenticator>(configuration());
    return m_authenticator->begin();
}

bool QKDropboxSyncHelper::handleRedirectURL(const QUrl &url, std::function<void(QKError)> finished)
{
    if (!m_authenticator)
        return false;
    return m_authenticator->handleRedirectURL(
        url, [this, finished = std::move(finished)](std::optional<QKDropboxClient::Tokens> tokens, QKError error) {
            // The order matters: setUpClient reads the linked flag and the token store, so both
            // are written first. It also drops the old engine, so the notice that follows builds
            // one on the new client. Without tokens nothing changes and only the error is passed
            // on.
            if (tokens) {
                m_tokenStore->save(*tokens);
                if (!m_testStore)
                    QKPreferences::shared().setValue(true, QKSettings::DropboxLinked.name());
                setUpClient();
                noticeDropboxAuthenticationChange();
            }
            if (finished)
                finished(error);
        });
}

bool QKDropboxSyncHelper::tokensKeptInMemoryOnly() const
{
    return m_tokenStore->keptInMemoryOnly();
}

void QKDropboxSyncHelper::whenTransfersFinished(std::function<void()> done)
{
    // A turn later: a document closed just before finishes closing first.
    auto deliver = [done = std::move(done)] { QTimer::singleShot(0, qApp, done); };
    if (!m_manager || !m_manager->hasTransfersInFlight()) {
        deliver();
        return;
    }
    // Shared by the three paths that can end the wait: the signal, the timer and the engine's
    // destruction. The first to deliver clears it and the others then return, so done is delivered
    // once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto finished = [this, connection, deliver]() {
        // Another transfer may be running by the time this queued call arrives; the connection
        // then stays and the next signal is awaited.
        if (!*connection || (m_manager && m_manager->hasTransfersInFlight()))
            return;
        QObject::disconnect(*connection);
        *connection = {};
        deliver();
    };
    *connection
        = connect(m_manager.get(), &QKDropboxSyncManager::transfersFinished, this, finished, Qt::QueuedConnection);
    // The last transfer may have ended before the connection was made.
    QTimer::singleShot(0, this, finished);
    // The engine may go (an unlink elsewhere) before its transfers end.
    connect(m_manager.get(), &QObject::destroyed, this, [connection, deliver] {
        if (!*connection)
            return;
        QObject::disconnect(*connection);
        *connection = {};
        deliver();
    });
}

QList<QUrl> QKDropboxSyncHelper::pendingUploads() const
{
    return m_manager ? m_manager->failedFileUploads() : QList<QUrl>();
}

void QKDropboxSyncHelper::unlink()
{
    // The client is moved, not destroyed: the revoke is still under way, and the engine points at
    // the client until the notice below drops the engine. The move also makes hasAuthorizedClient
    // false, which sends that notice down its removing branch.
    if (m_client) {
        // Revoked on the server as well; the answer is not waited for, and a late answer
        // must not touch a new authorisation.
        m_client->disconnect(this);
        m_client->revokeToken([](QKError error) {
            if (error)
                QK_LOG(QStringLiteral("Dropbox token not revoked: ") + error.localizedDescription());
        });
        m_retiringClient = std::move(m_client);
    }
    m_tokenStore->clear();
    if (!m_testStore)
        QKPreferences::shared().setValue(false, QKSettings::DropboxLinked.name());
    // The user chose to unlink, told what is lost: the mirror goes whatever it holds.
    m_discardingMirror = true;
    noticeDropboxAuthenticationChange();
    // Set only around that one call, so access that later ends by itself is still checked for
    // unsent work.
    m_discardingMirror = false;
}

// Needs an engine, which the caller checks for. An open document in the mirror counts as unsent
// work whether or not it was edited.
bool QKDropboxSyncHelper::mirrorHoldsUnsentWork() const
{
    if (!m_manager->failedFileUploads().isEmpty())
        return true;
    for (QKDocument *document : QKDocumentController::shared()->documents()) {
        if (document->isOpened() && m_manager->containsURL(document->fileURL()))
            return true;
    }
    return false;
}

void QKDropboxSyncHelper::noticeDropboxAuthenticationChange()
{
    if (!hasAuthorizedClient()) {
        if (m_manager && !m_discardingMirror && mirrorHoldsUnsentWork()) {
            // Access ended without the user asking (revoked on the website): changes that
            // never went up, and accounts still open there, stay with the mirror and its
            // queue for the next authorisation.
            QK_LOG(QStringLiteral("Dropbox access ended; the mirror is kept: it holds changes not uploaded yet"));
            // With the engine gone the next block is skipped, so the mirror folder and the setup
            // file stay on disk.
            m_manager.reset();
            m_client.reset();
        }
        if (m_manager) {
            // Both paths are read now because the engine that knows them is destroyed before the
            // files are removed, so it cannot work in a folder that is being deleted.
            const QString root = m_manager->syncRootFolderURL().toLocalFile();
            const QString setup = m_manager->setupFilePath();
            // The mirror's accounts leave the chooser now, not at the next start.
            const QList<QUrl> accounts = m_manager->knownDocumentURLs();
            // Called while the engine still exists, since the delegate is handed a pointer to it.
            if (QKApplicationSyncManagerDelegate *delegate = m_manager->delegate(); delegate && !accounts.isEmpty())
                delegate->applicationSyncManagerDidLoseDocuments(m_manager.get(), accounts);
            m_manager.reset();
            m_client.reset();
            // QDir takes an empty path as the current directory, which would then be the one
            // deleted.
            if (!root.isEmpty())
                QDir(root).removeRecursively();
            // Without its dates a new link downloads everything into the empty mirror.
            QFile::remove(setup);
        }
    }
    getOrCreateDropboxSyncManager();
}

void QKDropboxSyncHelper::resetForTesting(QKSecretStore *store, QKApplicationSyncManagerDelegate *delegate)
{
    m_delegate = delegate;
    // Everything built on the old secret store goes before m_service is replaced, the token store
    // last.
    m_manager.reset();
    m_client.reset();
    m_authenticator.reset();
    m_tokenStore.reset();
    m_testStore = store != nullptr;
    if (store)
        m_service = std::make_unique<BorrowedSecretStore>(store);
    else
        m_service = std::make_unique<QKQtKeychainSecretStore>();
    m_tokenStore = std::make_unique<QKDropboxTokenStore>(*m_service);
    // Runs after m_testStore is set, because that flag decides whether the linked preference
    // counts. No engine is made here; the next getOrCreateDropboxSyncManager call does that.
    setUpClient();
}

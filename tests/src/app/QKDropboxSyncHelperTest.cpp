/*
 * Runs the Dropbox sync helper, the shared sync engine and the document manager against a local
 * HTTP server that plays Dropbox. The tests point the API and content base URLs at that server
 * through the shared preferences, save a token pair in an in-memory store and then reset the
 * helper with that store, so the engine fetched afterwards works with both. Helper, preferences
 * and document manager are shared by the whole process, so the tests end by undoing these
 * settings. Sync passes run asynchronously, so results are awaited with a time limit.
 */
#include "DropboxTestServer.h"

#include "app/QKDropboxSyncHelper.h"

#include "FimboCore/documents/QKAccountMetadata.h"
#include "FimboCore/documents/QKAccountPromise.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "FimboCore/dropbox/QKDropboxTokenStore.h"
#include "FimboCore/secrets/QKMemorySecretStore.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"
#include "sync/QKDropboxSyncManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(QKDropboxSyncHelperTest, AnAccountOnTheServerIsListedAsADropboxAccountAfterAPass)
{
    DropboxTestServer server;
    ASSERT_TRUE(server.listen());
    // The server expects the same pair that is saved in the secret store below.
    server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
    QKPreferences &preferences = QKPreferences::shared();
    preferences.setValue(server.baseUrl().toString(), QKSettings::DropboxAPIBaseURL.name());
    preferences.setValue(server.baseUrl().toString(), QKSettings::DropboxContentBaseURL.name());

    // The account as another computer left it: its metadata says Dropbox.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QKAccountMetadata metadata = QKAccountMetadata::makeNew();
    metadata.setSynchronizationType(QKAccountSynchronizationType::Dropbox);
    // A false result means the metadata was written; the loop below needs its files.
    ASSERT_FALSE(metadata.write(other.path()));
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // Hidden files are included so that metadata kept in dot-files also reaches the server.
    for (const QFileInfo &file : QDir(other.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile source(file.filePath());
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        server.putFile(QStringLiteral("/Sklad.fimboaccount/") + file.fileName(), source.readAll(), noon);
    }
    server.putFile(QStringLiteral("/Sklad.fimboaccount/Document.sqlite"), "book", noon);
    // Not an account: never listed.
    server.putFile(QStringLiteral("/poznámky.txt"), "notes", noon);

    QKMemorySecretStore secrets;
    QKDropboxTokenStore(secrets).save({QStringLiteral("access"), QStringLiteral("refresh")});
    QKDropboxSyncHelper &helper = QKDropboxSyncHelper::sharedHelper();
    helper.resetForTesting(&secrets);
    QKApplicationSyncManager *engine = QKSharedDropboxSyncManager();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->delegate(), QKDocumentManager::sharedManager());
    // The mirror repeats the server's paths below the sync root, so the remote folder
    // /Sklad.fimboaccount is expected directly under it.
    const QUrl account = QUrl::fromLocalFile(engine->syncRootFolderURL().toLocalFile() + "/Sklad.fimboaccount");

    QKDocumentManager *manager = QKDocumentManager::sharedManager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->accountPromiseForURL(account) != nullptr; }, 60000));
    const QKAccountPromisePtr promise = manager->accountPromiseForURL(account);
    EXPECT_EQ(promise->name(), QStringLiteral("Sklad"));
    EXPECT_EQ(promise->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    EXPECT_TRUE(manager->accountPromises().contains(promise));
    // A matching identifier proves that the promise comes from the downloaded metadata, not from
    // an account newly made under the same name.
    EXPECT_EQ(promise->documentIdentifier(), metadata.documentIdentifier()) << "the other computer's account";
    // A scan of the local folder of accounts keeps it listed.
    manager->scanForAccounts();
    EXPECT_TRUE(manager->accountPromises().contains(promise));
    for (const QKAccountPromisePtr &listed : manager->accountPromises())
        EXPECT_NE(listed->name(), QStringLiteral("poznámky"));
    EXPECT_EQ(server.problems(), QStringList());

    // The store is a local of this test, so the helper has to let go of it before the test
    // returns.
    helper.resetForTesting(nullptr);
    preferences.setValue(QVariant(), QKSettings::DropboxAPIBaseURL.name());
    preferences.setValue(QVariant(), QKSettings::DropboxContentBaseURL.name());
}

TEST(QKDropboxSyncHelperTest, AccessRevokedOnTheWebsiteKeepsAMirrorWithChangesNotUploaded)
{
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "an upload pending" : "nothing pending");
        DropboxTestServer server;
        ASSERT_TRUE(server.listen());
        server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
        // Uploads are answered with 503, so an edited file stays pending; nullopt leaves the other
        // requests to the server's normal handling.
        server.setOverride([](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            if (request.path == "/2/files/upload")
                return LocalHttpServer::Response::text("busy", 503);
            return std::nullopt;
        });
        QKPreferences &preferences = QKPreferences::shared();
        preferences.setValue(server.baseUrl().toString(), QKSettings::DropboxAPIBaseURL.name());
        preferences.setValue(server.baseUrl().toString(), QKSettings::DropboxContentBaseURL.name());
        QKMemorySecretStore secrets;
        QKDropboxTokenStore(secrets).save({QStringLiteral("access"), QStringLiteral("refresh")});
        QKDropboxSyncHelper &helper = QKDropboxSyncHelper::sharedHelper();
        helper.resetForTesting(&secrets);
        auto *engine = static_cast<QKDropboxSyncManager *>(QKSharedDropboxSyncManager());
        ASSERT_NE(engine, nullptr);
        // Both paths are read now because the shared engine is no longer available once access is
        // revoked.
        const QString mirror = engine->syncRootFolderURL().toLocalFile();
        const QString setup = engine->setupFilePath();
        // The first pass, queued at the engine's creation, is over.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Not downloading is also true before the pass has begun, so a listing request
                // must have been seen as well.
                return server.routes().contains(QStringLiteral("files/list_folder")) && !engine->isDownloadingData();
            },
            30000));
        if (pending) {
            const QString book = mirror + QStringLiteral("/Sklad.fimboaccount/Document.sqlite");
            // The server holds no files in this test, so the account folder has to be created
            // first.
            QDir().mkpath(QFileInfo(book).path());
            QFile file(book);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("edited offline");
            file.close();
            engine->didUpdateFile(QUrl::fromLocalFile(book));
            // The change must be on record before access is revoked, or the helper would see
            // nothing worth keeping.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.pendingUploads().isEmpty(); }, 30000));
        }

        // The next request finds the access token expired and the refresh refused.
        server.revokeRefreshToken();
        engine->syncNow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.hasAuthorizedClient(); }, 30000));
        EXPECT_EQ(QKSharedDropboxSyncManager(), nullptr);
        // With an upload pending, the mirror and the setup file both survive; with nothing
        // pending, both are removed. The tokens are erased in either case.
        EXPECT_EQ(QFileInfo::exists(mirror), pending);
        EXPECT_EQ(QFileInfo::exists(setup), pending);
        EXPECT_TRUE(secrets.readSecret(QStringLiteral("Dropbox tokens")).secret.isEmpty());

        // The pending round leaves its files behind on purpose, so they are removed here to give
        // the next round an empty start.
        QDir(mirror).removeRecursively();
        QFile::remove(setup);
        helper.resetForTesting(nullptr);
        preferences.setValue(QVariant(), QKSettings::DropboxAPIBaseURL.name());
        preferences.setValue(QVariant(), QKSettings::DropboxContentBaseURL.name());
    }
}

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

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(QKDropboxSyncHelperTest, AnAccountOnTheServerIsListedAsADropboxAccountAfterAPass)
{
    DropboxTestServer server;
    ASSERT_TRUE(server.listen());
    server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
    QKPreferences &preferences = QKPreferences::shared();
    preferences.setValue(server.baseUrl().toString(), QKSettings::DropboxAPIBaseURL.name());
    preferences.setValue(server.baseUrl().toString(), QKSettings::DropboxContentBaseURL.name());

    // The account as another computer left it: its metadata says Dropbox.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QKAccountMetadata metadata = QKAccountMetadata::makeNew();
    metadata.setSynchronizationType(QKAccountSynchronizationType::Dropbox);
    ASSERT_FALSE(metadata.write(other.path()));
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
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
    const QUrl account = QUrl::fromLocalFile(engine->syncRootFolderURL().toLocalFile() + "/Sklad.fimboaccount");

    QKDocumentManager *manager = QKDocumentManager::sharedManager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->accountPromiseForURL(account) != nullptr; }, 60000));
    const QKAccountPromisePtr promise = manager->accountPromiseForURL(account);
    EXPECT_EQ(promise->name(), QStringLiteral("Sklad"));
    EXPECT_EQ(promise->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    EXPECT_TRUE(manager->accountPromises().contains(promise));
    EXPECT_EQ(promise->documentIdentifier(), metadata.documentIdentifier()) << "the other computer's account";
    // A scan of the local folder of accounts keeps it listed.
    manager->scanForAccounts();
    EXPECT_TRUE(manager->accountPromises().contains(promise));
    for (const QKAccountPromisePtr &listed : manager->accountPromises())
        EXPECT_NE(listed->name(), QStringLiteral("poznámky"));
    EXPECT_EQ(server.problems(), QStringList());

    helper.resetForTesting(nullptr);
    preferences.setValue(QVariant(), QKSettings::DropboxAPIBaseURL.name());
    preferences.setValue(QVariant(), QKSettings::DropboxContentBaseURL.name());
}

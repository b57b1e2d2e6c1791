/*
 * Saves Dropbox tokens through one keychain store and reads them back through a second one of the
 * same name, then clears them and checks that the second finds nothing. Without the private Secret
 * Service the test is skipped before it touches a keyring.
 */
#include "FimboCore/dropbox/QKDropboxTokenStore.h"
#include "FimboCore/secrets/QKQtKeychainSecretStore.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretService, DropboxTokensAreKeptInGnomeKeyring)
{
    if (qEnvironmentVariableIsEmpty("FIMBO_PRIVATE_SECRET_SERVICE"))
        GTEST_SKIP() << "needs the private Secret Service of tests/support/with-secret-service";
    QKQtKeychainSecretStore service(QStringLiteral("Fimbo test"));
    QKDropboxTokenStore store(service);
    ASSERT_TRUE(store.save({QStringLiteral("sl.access"), QStringLiteral("refresh")}));
    EXPECT_FALSE(store.keptInMemoryOnly());
    // Another store finds them, so they came from the service.
    QKQtKeychainSecretStore again(QStringLiteral("Fimbo test"));
    EXPECT_EQ(QKDropboxTokenStore(again).load().accessToken, QStringLiteral("sl.access"));
    store.clear();
    EXPECT_TRUE(QKDropboxTokenStore(again).load().isEmpty());
}

} // namespace

/*
 * Covers opening PKCS #12 files and building a communicator from settings, mostly along the paths
 * that must fail. Bytes and a password go into Certificate::fromRawData or
 * QKEETIdentity::fromPKCS12; settings and a secret store go into QKEETCommunicator::create, which
 * answers with either a communicator or an error. Each test makes its own settings and store, and
 * the two belong together, because the certificate's password is looked up in the store. No sale
 * is sent here. The legacy provider test also depends on state of the whole process: an
 * environment variable and the providers OpenSSL has loaded.
 */
#include "EETFixture.h"
#include "EETTestPeer.h"

#include "FimboCore/eet/QKEETIdentity.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <openssl/provider.h>

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

namespace {

// Unpacks the error of a creation that is expected to fail. It uses EXPECT because a gtest ASSERT
// cannot return from a function with a result. If a communicator was created after all, the
// failure is recorded and an error with an empty message comes back, so callers can go on reading
// it.
QKEETCommunicator::InitializationError initializationError(
    const QKCzechLocaleSpecificPreferencesData::EET &settings, QKSecretStore &secrets)
{
    QKEETCommunicator::Creation creation = QKEETCommunicator::create(settings, true, secrets);
    EXPECT_TRUE(std::holds_alternative<QKEETCommunicator::InitializationError>(creation));
    if (auto *error = std::get_if<QKEETCommunicator::InitializationError>(&creation))
        return *error;
    return QKEETCommunicator::InitializationError::message({});
}

// A secret store that answers every read with one status.
class FailingSecretStore : public QKMemorySecretStore
{
public:
    explicit FailingSecretStore(qint32 status)
        : m_status(status)
    { }
    // The key is ignored and the secret stays empty, so the status alone decides what the
    // communicator reports.
    ReadResult readSecret(const QString &) override { return {m_status, {}}; }

private:
    qint32 m_status;
};

} // namespace

TEST(QKEETCertificateTest, FilesThatCannotSignAreRefusedWithTheirReason)
{
    // One clock reading serves all generated files. They are valid from yesterday until next year,
    // so expiry cannot be the reason for a refusal.
    const QDateTime now = QDateTime::currentDateTime();
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString password;
        int code;
    };
    // Each entry has one defect. The last two files are opened with their right password "x", so
    // the refusal has to come from the subject without a DIČ or from the 1024-bit key, not from
    // decryption.
    const QList<Case> cases {
        {"wrong password", realPKCS12(QStringLiteral("CZ00000019")), QStringLiteral("wrong"),
            Certificate::WrongPasswordError},
        {"not PKCS #12", QByteArray("-----BEGIN CERTIFICATE-----\nnot one\n"), QStringLiteral("eet"),
            Certificate::NotPKCS12Error},
        {"no DIČ", EETTestPeer::makePKCS12(QStringLiteral("Jan Novák"), 2048, now.addDays(-1), now.addYears(1), "x"),
            QStringLiteral("x"), Certificate::NoDICError},
        {"RSA-1024", EETTestPeer::makePKCS12(QStringLiteral("CZ00000019"), 1024, now.addDays(-1), now.addYears(1), "x"),
            QStringLiteral("x"), Certificate::UnsupportedKeyError},
    };
    for (const Case &c : cases) {
        const QKResult<Certificate> certificate = Certificate::fromRawData(c.bytes, c.password);
        // Has to stop the test, because the next lines read error(), which only a failed result
        // has.
        ASSERT_FALSE(certificate.ok()) << c.name;
        EXPECT_EQ(certificate.error().code(), c.code) << c.name;
        EXPECT_FALSE(certificate.error().localizedFailureReason().isEmpty()) << c.name;
    }

    // Both playground files open.
    for (const char *taxpayer : {"CZ00000019", "CZ683555118"}) {
        // These are opened with "eet", so the same CZ00000019 file that was refused above with
        // "wrong" is shown to be readable.
        const QKResult<QKEETIdentity> identity
            = QKEETIdentity::fromPKCS12(realPKCS12(QString::fromLatin1(taxpayer)), QStringLiteral("eet"));
        ASSERT_TRUE(identity.ok()) << taxpayer;
        EXPECT_EQ(identity->dic(), QString::fromLatin1(taxpayer));
    }
}

// Run in a process of its own (as ctest runs every test), where no file has loaded OpenSSL's
// legacy provider yet: pointed at an empty module folder, the provider cannot load.
TEST(QKEETCertificateTest, AFileNeedingTheMissingLegacyProviderSaysSoInsteadOfBlamingThePassword)
{
#if defined(__SANITIZE_ADDRESS__)
    // OpenSSL keeps, for the process's life, what a failed and then a successful load of the
    // legacy provider allocated; the leak checker is not to count that as ours.
    __lsan_disable();
    // A guard rather than a plain call at the end, because a failed ASSERT and GTEST_SKIP both
    // return early and would leave leak checking off.
    const auto checkLeaksAgain = qScopeGuard([] { __lsan_enable(); });
#endif
    // Made before the provider check, so that the check also sees a provider that making the file
    // may have left loaded.
    const QByteArray legacyFile = EETTestPeer::makeLegacyPKCS12(QStringLiteral("CZ00000019"), QStringLiteral("x"));
    ASSERT_FALSE(legacyFile.isEmpty());
    // The null argument means OpenSSL's default library context. Changing the module folder does
    // not unload a provider, so with one already loaded the failure could not be produced.
    if (OSSL_PROVIDER_available(nullptr, "legacy"))
        GTEST_SKIP() << "the legacy provider is already loaded in this process";
    {
        // Order matters here: the guard below is declared last and so runs first, while the saved
        // value it refers to still exists and before the folder is removed.
        QTemporaryDir noModules;
        const QByteArray previous = qgetenv("OPENSSL_MODULES");
        qputenv("OPENSSL_MODULES", QFile::encodeName(noModules.path()));
        // qgetenv gives a null array for a variable that is not set. Telling this apart keeps an
        // unset variable from coming back as an empty one.
        const auto restore = qScopeGuard([&] {
            if (previous.isNull())
                qunsetenv("OPENSSL_MODULES");
            else
                qputenv("OPENSSL_MODULES", previous);
        });
        // The password is the right one, so only the missing provider can cause this failure.
        const QKResult<Certificate> missing = Certificate::fromRawData(legacyFile, QStringLiteral("x"));
        ASSERT_FALSE(missing.ok());
        EXPECT_EQ(missing.error().code(), Certificate::LegacyEncryptionError);
        EXPECT_TRUE(missing.error().localizedFailureReason().contains(QStringLiteral("„legacy“")))
            << missing.error().localizedFailureReason().toStdString();
        // A wrong password is still a wrong password.
        EXPECT_EQ(
            Certificate::fromRawData(legacyFile, QStringLiteral("y")).error().code(), Certificate::WrongPasswordError);
    }

    // Once the provider can be found, the same file opens.
    const QKResult<QKEETIdentity> identity = QKEETIdentity::fromPKCS12(legacyFile, QStringLiteral("x"));
    // The message is evaluated only when the assertion fails, so error() is not touched on
    // success.
    ASSERT_TRUE(identity.ok()) << identity.error().debugDescription().toStdString();
    EXPECT_EQ(identity->dic(), QStringLiteral("CZ00000019"));
}

TEST(QKEETCertificateTest, AnExpiredCertificateWarnsOnThePlaygroundAndIsRefusedInProduction)
{
    QKMemorySecretStore secrets;
    QKCzechLocaleSpecificPreferencesData::EET settings = sampleSettings(QStringLiteral("CZ00000019"), secrets);
    ASSERT_TRUE(settings.certificate);
    // The warning depends on the moment passed in, not on the clock: noon on 1 January 2020 lies
    // within the validity, so the text is empty.
    EXPECT_EQ(settings.certificate->validityWarning(QDateTime(QDate(2020, 1, 1), QTime(12, 0))), QString());
    const QString warning = settings.certificate->validityWarning(QDateTime::currentDateTime());
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Platnost certifikátu skončila 8. 8. 2022.")))
        << warning.toStdString();

    // An expired certificate does not prevent creation here; the communicator carries the warning
    // for its caller to show.
    const auto playground = communicatorFor(settings, secrets);
    ASSERT_TRUE(playground);
    EXPECT_EQ(playground->certificateWarning(), warning);
    EXPECT_EQ(playground->endpoint(), QUrl(QKEETCommunicator::PlaygroundURL));

    // Only the mode changes, so the refusal can come from nothing else, and its text is the very
    // warning from above.
    settings.productionMode = true;
    EXPECT_EQ(initializationError(settings, secrets).localizedDescription(), warning);
}

TEST(QKEETCertificateTest, APasswordMissingFromTheSecretStoreAsksToLoadTheCertificateAgain)
{
    QKMemorySecretStore secrets;
    QKCzechLocaleSpecificPreferencesData::EET settings = sampleSettings(QStringLiteral("CZ00000019"), secrets);
    QKMemorySecretStore otherMachine;
    const QKEETCommunicator::InitializationError missing = initializationError(settings, otherMachine);
    // An absent password is not reported as a failure of the store, so there is no status, only
    // the advice to load the file again.
    EXPECT_FALSE(missing.hasKeychainStatus());
    EXPECT_EQ(missing.localizedDescription(),
        QStringLiteral("Heslo k certifikátu EET není v úložišti hesel tohoto počítače. Nahrajte prosím certifikát "
                       "znovu v Nastavení (Hodnoty pro ČR)."));

    // Other failures of the store keep their status; one without a text gets the generic one.
    FailingSecretStore denied(QKSecretStore::AccessDeniedByUser);
    const QKEETCommunicator::InitializationError status = initializationError(settings, denied);
    EXPECT_TRUE(status.hasKeychainStatus());
    EXPECT_EQ(status.status(), QKSecretStore::AccessDeniedByUser);
    FailingSecretStore unknown(7);
    EXPECT_EQ(initializationError(settings, unknown).localizedDescription(),
        QStringLiteral("Neznámá chyba. Není možné načíst certifikáty z klíčenky."));

    // A stored password that no longer opens the file.
    secrets.writeSecret(QKEETCommunicator::secretKey(*settings.certificate), QStringLiteral("changed"));
    // The store now answers, but with a password the file does not accept, so the certificate's
    // own reason comes through instead of the advice about a missing password.
    EXPECT_TRUE(initializationError(settings, secrets)
                    .localizedDescription()
                    .startsWith(QStringLiteral("Heslo k certifikátu není správné.")));
}

TEST(QKEETCertificateTest, SettingsTheMessageCannotCarryAreRefused)
{
    QKMemorySecretStore secrets;
    const QKCzechLocaleSpecificPreferencesData::EET good = sampleSettings(QStringLiteral("CZ00000019"), secrets);
    // Applies one change to a fresh copy. The good settings stay untouched, so each case differs
    // from them in a single field.
    const auto changed = [&](auto change) {
        QKCzechLocaleSpecificPreferencesData::EET settings = good;
        change(settings);
        return settings;
    };
    using Settings = QKCzechLocaleSpecificPreferencesData::EET;
    // Plain HTTP is refused here because of the host; the communicator tests use it with the
    // loopback address. The last DIČ is malformed because it lacks the CZ prefix.
    const QList<QPair<const char *, Settings>> cases {
        {"no certificate", changed([](Settings &s) { s.certificate.reset(); })},
        {"another taxpayer's DIČ", changed([](Settings &s) { s.taxpayerDIC = QStringLiteral("CZ683555118"); })},
        {"premises not a number", changed([](Settings &s) { s.shopID = QStringLiteral("Praha 1"); })},
        {"premises out of range", changed([](Settings &s) { s.shopID = QStringLiteral("1000000"); })},
        {"register with diacritics", changed([](Settings &s) { s.cashRegisterID = QStringLiteral("Pokladna č. 1"); })},
        {"plain HTTP to another host",
            changed([](Settings &s) { s.endpointURL = QStringLiteral("http://pg.eet.cz/eet/services"); })},
        {"delegating DIČ malformed",
            changed([](Settings &s) { s.delegatingTaxpayerDIC = QStringLiteral("683555118"); })},
    };
    // A case that is wrongly accepted fails here as well, since the helper then returns an empty
    // message.
    for (const auto &[name, settings] : cases)
        EXPECT_FALSE(initializationError(settings, secrets).localizedDescription().isEmpty()) << name;

    // The DIČ may be left empty (the certificate's) or written in lower case.
    EXPECT_TRUE(communicatorFor(changed([](Settings &s) { s.taxpayerDIC = QStringLiteral(" cz00000019 "); }), secrets));
}

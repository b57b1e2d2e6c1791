/*
 * Drives the Czech preference pane through its real widgets: loading a certificate, testing the
 * connection to the EET service and editing the fields. The fixture puts a secret store in memory
 * and a file chooser that returns a path picked by the test in place of the real ones. Alerts come
 * up as sheets attached to the pane's window, so the helpers wait for the next sheet and tell it
 * from the previous one by its pointer. A local HTTP server plays the service. One test without
 * the fixture goes to a real Secret Service.
 */
#include "EETFixture.h"
#include "EETTestPeer.h"
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/secrets/QKQtKeychainSecretStore.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "KeyTyping.h"
#include "LocalHttpServer.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/preferences/QKCertificateDialog.h"
#include "ui/controllers/preferences/QKCzechLocaleSpecificPreferencePaneViewController.h"
#include "ui/util/QKAppSecretStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

// Used both for the route on the local server and for the endpoint URL given to the pane; the two
// must agree or the request finds no handler.
const QByteArray servicePath = "/eet/services/EETServiceSOAP/v3";

// Needs the exact text and returns null when no button has it; press() turns that into a test
// failure.
QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

class CzechPane : public ::testing::Test
{
protected:
    // The secret store and the file chooser are replaced before the pane is built, so it cannot
    // pick up the real ones. Preferences are loaded last, once the account is set and the view is
    // on screen.
    void SetUp() override
    {
        QKAppSecretStore::setShared(&secrets);
        // The chooser reads `chosenFile` at the moment it is called, so a test sets the path
        // before loadCertificate(). An empty path counts as a cancelled dialog.
        QKCzechLocaleSpecificPreferencePaneViewController::setFileChooser([this](QWidget *) { return chosenFile; });
        pane = std::make_unique<QKCzechLocaleSpecificPreferencePaneViewController>();
        pane->setAccount(fixture.account());
        pane->view()->resize(700, 560);
        pane->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
        pane->loadPreferences();
    }
    // Both replacements refer to members of this fixture and would outlive it, so they are taken
    // back here. Sheets a test left open are ended first, while the pane is still alive.
    void TearDown() override
    {
        QWidget *window = pane->view()->window();
        // Ending one sheet may bring up the next, hence the loop. The wait inside keeps it from
        // ending the same sheet twice.
        while (QWidget *sheet = QKWindowController::attachedSheet(window)) {
            QKWindowController::endSheet(sheet, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window) != sheet; }));
        }
        QKCzechLocaleSpecificPreferencePaneViewController::setFileChooser({});
        QKAppSecretStore::setShared(nullptr);
    }

    QWidget *window() const { return pane->view()->window(); }

    // Waits for a visible sheet other than `previous`. Pass the sheet that was just answered, or
    // it could be returned once more while it is going away. Null means that none came in time.
    QWidget *sheet(QWidget *previous = nullptr)
    {
        QWidget *shown = nullptr;
        const bool found = QTest::qWaitFor([&] {
            shown = QKWindowController::attachedSheet(window());
            return shown && shown != previous && shown->isVisible();
        });
        return found ? shown : nullptr;
    }
    // Also null when the new sheet is not a message box, as with the certificate dialog.
    QMessageBox *alert(QWidget *previous = nullptr) { return qobject_cast<QMessageBox *>(sheet(previous)); }

    void press(QMessageBox *box, const QString &title)
    {
        QAbstractButton *button = buttonTitled(box, title);
        ASSERT_NE(button, nullptr) << title.toStdString();
        // The box may be deleted as it closes. The QPointer then turns null, so the wait accepts
        // both a deleted box and one that is merely no longer attached.
        const QPointer<QMessageBox> pressed(box);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !pressed || QKWindowController::attachedSheet(window()) != pressed; }));
    }

    // The file is closed when it goes out of scope, so its bytes are on disk before the path is
    // used. Writing the same name again replaces the old content.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Loads `path` with `password`; the alert that follows.
    QMessageBox *load(const QString &path, const QString &password)
    {
        chosenFile = path;
        pane->loadCertificate();
        QMessageBox *prompt = alert();
        if (!prompt)
            return nullptr;
        EXPECT_EQ(prompt->text(), QStringLiteral("Vložte heslo:"));
        auto *field = prompt->findChild<QLineEdit *>();
        EXPECT_NE(field, nullptr);
        if (field) {
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            field->setText(password);
        }
        press(prompt, QStringLiteral("OK"));
        // Passing the prompt makes sure that the outcome is returned and not the password box that
        // has just been answered.
        return alert(prompt);
    }

    // Asks the pane afresh on each call and may give null, so tests check the result before
    // relying on it.
    QKCzechLocaleSpecificPreferencesData *czech() const { return pane->czechData(); }
    QString status() const { return pane->certificateStatusLabel()->text(); }

    QKMemorySecretStore secrets;
    ModuleTestAccount fixture;
    QTemporaryDir files;
    QString chosenFile;
    // Declared last so that it is destroyed first, before the account and the secret store it
    // works with.
    std::unique_ptr<QKCzechLocaleSpecificPreferencePaneViewController> pane;
};

} // namespace

TEST_F(CzechPane, LoadsACertificateWhosePasswordGoesToTheSecretStoreAndKeepsItOnEveryRefusal)
{
    EXPECT_EQ(pane->paneName(), QStringLiteral("Hodnoty pro ČR"));
    EXPECT_EQ(status(), QStringLiteral("Certifikát není nahraný."));
    auto *image = pane->view()->findChild<QLabel *>(QStringLiteral("certificateStatusImageView"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->property("available").toBool());
    EXPECT_TRUE(pane->warningLabel()->isHidden());

    // A cancelled file dialogue or password prompt changes nothing.
    chosenFile.clear();
    pane->loadCertificate();
    // Lets queued work run first, so that a sheet still on its way would have appeared before the
    // check that there is none.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window()), nullptr);

    const QString good = writeFile(QStringLiteral("good.p12"), realPKCS12(QStringLiteral("CZ683555118")));
    QMessageBox *done = load(good, QStringLiteral("eet"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Certifikát je správně nainstalovaný."));
    EXPECT_EQ(status(), QStringLiteral("Certifikát je nahraný."));
    EXPECT_TRUE(image->property("available").toBool());
    ASSERT_TRUE(czech() && czech()->eetData().certificate);
    // A copy, kept to show after each refusal below that the stored certificate has not changed.
    const Certificate loaded = *czech()->eetData().certificate;
    // The key comes from the same function of the communicator that names the secret, so the
    // password is checked under the entry the communicator belongs to.
    EXPECT_EQ(secrets.readSecret(QKEETCommunicator::secretKey(loaded)).secret, QStringLiteral("eet"));
    // The published playground certificates have expired: accepted against the playground, with
    // the warning shown.
    EXPECT_EQ(done->informativeText(), loaded.validityWarning(QDateTime::currentDateTime()));
    // Compares two flags instead of expecting a warning, so the check holds whether or not the
    // certificate is valid on the day of the run.
    EXPECT_EQ(pane->warningLabel()->isHidden(), done->informativeText().isEmpty());

    press(done, QStringLiteral("Zobrazit certifikát..."));
    auto *dialog = qobject_cast<QKCertificateDialog *>(sheet(done));
    ASSERT_NE(dialog, nullptr);
    const QList<QSslCertificate> chain = loaded.certificateChain();
    ASSERT_FALSE(chain.isEmpty());
    EXPECT_EQ(dialog->chainList()->count(), chain.size());
    const QString details = dialog->detailsLabel()->text();
    EXPECT_TRUE(details.contains(QStringLiteral("CN=CZ683555118"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Sériové číslo: ") + QString::fromLatin1(chain[0].serialNumber())));
    const QByteArray digest = chain[0].digest(QCryptographicHash::Sha256).toHex().toUpper();
    // The dialog may group the digits with colons, as in "AB:CD", so they are removed before the
    // search for the plain digest "ABCD". The copy is needed because remove() changes the string
    // in place.
    EXPECT_TRUE(QString(details).remove(QLatin1Char(':')).contains(QString::fromLatin1(digest)))
        << details.toStdString();
    FimboTest::saveScreenshot(dialog, QStringLiteral("eet-certificate-dialog.png"));
    QKWindowController::endSheet(dialog, 0);
    // The next load() waits for a password prompt; this sheet has to be gone by then so as not to
    // be taken for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window()) != dialog; }));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString password;
        // An expired certificate is accepted against the playground, so the expiry case has to
        // turn this on. The other refusals must happen against the playground as well.
        bool production = false;
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<Case> refusals {
        {"wrong password", realPKCS12(QStringLiteral("CZ683555118")), QStringLiteral("wrong")},
        {"not PKCS #12", QByteArray("-----BEGIN CERTIFICATE-----\nnot really\n"), QStringLiteral("eet")},
        {"no DIČ",
            EETTestPeer::makePKCS12(
                QStringLiteral("Jan Novák"), 2048, now.addDays(-1), now.addYears(1), QStringLiteral("pw")),
            QStringLiteral("pw")},
        {"expired against production",
            EETTestPeer::makePKCS12(
                QStringLiteral("CZ00000019"), 2048, now.addYears(-3), now.addYears(-1), QStringLiteral("pw")),
            QStringLiteral("pw"), true},
    };
    for (const Case &c : refusals) {
        // Set before the load, as the mode decides whether an expired certificate is refused. It
        // stays in the account's data, so each case sets its own value.
        czech()->setEetProductionMode(c.production);
        QMessageBox *refused = load(writeFile(QStringLiteral("refused.p12"), c.bytes), c.password);
        ASSERT_NE(refused, nullptr) << c.name;
        // The wording of a refusal is left open: it must differ from the success text and say
        // something.
        EXPECT_NE(refused->text(), QStringLiteral("Certifikát je správně nainstalovaný.")) << c.name;
        EXPECT_FALSE((refused->text() + refused->informativeText()).trimmed().isEmpty()) << c.name;
        ASSERT_TRUE(czech()->eetData().certificate) << c.name;
        EXPECT_EQ(*czech()->eetData().certificate, loaded) << c.name;
        EXPECT_EQ(status(), QStringLiteral("Certifikát je nahraný.")) << c.name;
        press(refused, QStringLiteral("OK"));
    }
    czech()->setEetProductionMode(false);
}

TEST_F(CzechPane, TheConnectionTestSendsAZeroPaymentForVerificationAndShowsTheWarnings)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    QKCzechLocaleSpecificPreferencesData data;
    QKCzechLocaleSpecificPreferencesData::EET settings = sampleSettings(QStringLiteral("CZ683555118"), secrets);
    settings.endpointURL = server.url(QString::fromLatin1(servicePath)).toString();
    data.setEetData(settings);
    fixture.account()->preferences()->setLocaleSpecificData(&data);
    // SetUp() loaded the pane before these settings existed, so it has to load again to show and
    // use them.
    pane->loadPreferences();
    FimboTest::saveScreenshot(pane->view(), QStringLiteral("eet-czech-pane.png"));

    QList<EETTestPeer::Request> requests;
    bool busyMeanwhile = false;
    // Runs while the pane is waiting for its answer, which is the moment when the busy state can
    // be observed.
    server.route("POST", servicePath, [&](const LocalHttpServer::Request &http) {
        const EETTestPeer::Request request = EETTestPeer::check(http.body);
        requests.append(request);
        busyMeanwhile = pane->isTesting() && !pane->testConnectionButton()->isEnabled()
            && pane->testingActivityIndicator()->isVisible();
        // A second press while the service answers starts nothing.
        pane->testConnection();
        // A verification that went well is answered in the form of an error with code 0, so the
        // builder for refusals fits here. The answer carries the identifier of the request it
        // belongs to.
        QByteArray answer = EETTestPeer::refusal(request.header.value("uuid_zpravy"), 0,
            QStringLiteral("Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat"));
        // The two warnings are put in just before the closing tag of the answer the peer has
        // built.
        answer.replace("</eet:Odpoved>",
            "<eet:Varovani kod_varov=\"1\">DIC poplatnika v datove zprave se neshoduje s DIC v certifikatu"
            "</eet:Varovani><eet:Varovani kod_varov=\"5\">Datum a cas prijeti trzby je vyrazne v minulosti"
            "</eet:Varovani></eet:Odpoved>");
        return LocalHttpServer::Response::text(answer);
    });

    QWidget *previous = nullptr;
    // The second round shows that the button works again after a finished test and that a new
    // message gets an identifier of its own.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(pane->testConnectionButton(), Qt::LeftButton);
        QMessageBox *passed = alert(previous);
        ASSERT_NE(passed, nullptr);
        EXPECT_EQ(passed->text(), QStringLiteral("Ověřování proběhlo vpořádku."));
        // The server's texts have no diacritics, while these do: the pane picks its own wording by
        // the codes 1 and 5.
        EXPECT_EQ(passed->informativeText(),
            QStringLiteral("Varování:\n\n• DIČ poplatníka ve zprávě se neshoduje s DIČ v certifikátu. (varování 1)\n"
                           "• Datum a čas přijetí tržby je výrazně v minulosti. (varování 5)"));
        EXPECT_EQ(passed->buttons().size(), 3);
        EXPECT_NE(buttonTitled(passed, QStringLiteral("Zobrazit zaslaná data...")), nullptr);
        EXPECT_NE(buttonTitled(passed, QStringLiteral("Zobrazit přijatá data...")), nullptr);
        if (round == 0)
            FimboTest::saveScreenshot(passed, QStringLiteral("eet-connection-test.png"));
        press(passed, QStringLiteral("OK"));
        previous = passed;
    }
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(pane->testConnectionButton()->isEnabled());
    EXPECT_TRUE(pane->testingActivityIndicator()->isHidden());
    // The handler calls testConnection() again during each of the two rounds, so a count of two
    // shows that those extra calls sent nothing.
    ASSERT_EQ(requests.size(), 2);
    for (const EETTestPeer::Request &request : requests) {
        EXPECT_EQ(request.failure, QString());
        // The message is marked as a verification and carries an amount of zero, so the test does
        // not report a sale.
        EXPECT_EQ(request.header.value("overeni"), QStringLiteral("true"));
        EXPECT_EQ(request.data.value("porad_cis"), QStringLiteral("00001"));
        EXPECT_EQ(request.data.value("celk_trzba"), QStringLiteral("0.00"));
    }
    EXPECT_NE(requests[0].header.value("uuid_zpravy"), requests[1].header.value("uuid_zpravy"));
}

TEST_F(CzechPane, WithoutACertificateTheTestSaysSoAndSendsNothing)
{
    pane->testConnection();
    QMessageBox *refused = alert();
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->text().startsWith(QStringLiteral("Certifikát pro EET není nahraný")))
        << refused->text().toStdString();
    press(refused, QStringLiteral("OK"));
    pane->showCertificate();
    // No previous alert needs to be passed, because press() has already waited until the first one
    // was gone.
    QMessageBox *none = alert();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("Certifikát není nahraný."));
}

TEST_F(CzechPane, ThePasswordIsNowhereInTheAccountTheSettingsOrTheLog)
{
    // The accented letter makes the encodings differ, so each form searched for below is a
    // different run of bytes.
    const QString password = QStringLiteral("Tajné-heslo-4711");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString path = writeFile(QStringLiteral("own.p12"),
        EETTestPeer::makePKCS12(QStringLiteral("CZ00000019"), 2048, now.addDays(-1), now.addYears(1), password));
    QMessageBox *done = load(path, password);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Certifikát je správně nainstalovaný."));
    press(done, QStringLiteral("OK"));
    // A test against nothing that listens writes whatever a failure writes.
    czech()->setEetShopID(QStringLiteral("1"));
    czech()->setEetCashRegisterID(QStringLiteral("R1"));
    czech()->setEetEndpointURL(QStringLiteral("http://127.0.0.1:1/eet"));
    pane->testConnection();
    QMessageBox *failed = alert();
    ASSERT_NE(failed, nullptr);
    press(failed, QStringLiteral("OK"));
    // From here to the sync of the settings, everything that might write the password is made to
    // write: the account, the log and the settings. The search would prove little if their data
    // were still in memory.
    pane->savePreferences();
    const QKError saved = fixture.context()->save();
    ASSERT_TRUE(saved.isNull()) << saved.debugDescription().toStdString();
    QKLog(QStringLiteral("after the certificate was loaded"), "test", __FILE__, __LINE__);
    QSettings().sync();

    // The 16 characters give 17 bytes in UTF-8, where the accented letter takes two, 32 in UTF-16
    // and 16 in Latin-1. utf16() returns 16-bit units, hence the doubled size.
    const QList<QByteArray> forms {password.toUtf8(),
        QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2), password.toLatin1()};
    QStringList folders {FimboTest::temporaryRoot(), QFileInfo(fixture.context()->storePath()).absolutePath(),
        QFileInfo(QKLogFilePath()).absolutePath()};
    int read = 0;
    for (const QString &folder : folders) {
        // Hidden and system files are included, since settings and caches often have names that
        // start with a dot.
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            ++read;
            for (const QByteArray &form : forms)
                EXPECT_FALSE(bytes.contains(form)) << file.fileName().toStdString();
        }
    }
    // Guards against a search that passes because it found nothing to read; at least two files
    // must have been opened.
    EXPECT_GT(read, 1);
}

// The real path into the desktop's Secret Service; run by tests/support/with-secret-service,
// which gives the test a gnome-keyring-daemon of its own.
TEST(SecretService, ThePasswordIsKeptInGnomeKeyringAndOpensTheCertificate)
{
    // Without the private service the test would work on the keyring of whoever runs it, so it is
    // skipped.
    if (qEnvironmentVariableIsEmpty("FIMBO_PRIVATE_SECRET_SERVICE"))
        GTEST_SKIP() << "needs the private Secret Service of tests/support/with-secret-service";
    // Set when the store has to ask for a password. It must stay false, because the answer is
    // expected from the keyring.
    bool asked = false;
    QKAppSecretStore store(
        std::make_unique<QKQtKeychainSecretStore>(QStringLiteral("Fimbo test")), [&](const QString &) {
            asked = true;
            return std::optional<QString>();
        });
    QKCzechLocaleSpecificPreferencesData::EET settings;
    const QKResult<Certificate> certificate
        = Certificate::fromRawData(realPKCS12(QStringLiteral("CZ683555118")), QStringLiteral("eet"));
    ASSERT_TRUE(certificate.ok());
    settings.certificate = certificate.value();
    settings.shopID = QStringLiteral("273");
    settings.cashRegisterID = QStringLiteral("/5546/RO24");
    const QString key = QKEETCommunicator::secretKey(*certificate);

    ASSERT_EQ(store.writeSecret(key, QStringLiteral("eet")), QKSecretStore::Success);
    // Shows that the secret was not merely kept in memory, in which case reading it back from this
    // store would prove nothing about the service.
    EXPECT_FALSE(store.usesMemoryOnly());
    // A store of its own, so the answer can only come from the service.
    QKQtKeychainSecretStore service(QStringLiteral("Fimbo test"));
    const QKSecretStore::ReadResult read = service.readSecret(key);
    EXPECT_EQ(read.status, QKSecretStore::Success);
    EXPECT_EQ(read.secret, QStringLiteral("eet"));
    // The settings hold the certificate but not the password, so creating the communicator depends
    // on the store finding it. The variant holds a communicator when that has worked.
    QKEETCommunicator::Creation creation = QKEETCommunicator::create(settings, true, store);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<QKEETCommunicator>>(creation));
    EXPECT_FALSE(asked);

    // Leaves the keyring as it was; the second store confirms that the entry is gone from the
    // service and not just from the first one.
    EXPECT_EQ(store.deleteSecret(key), QKSecretStore::Success);
    EXPECT_EQ(service.readSecret(key).status, QKSecretStore::EntryNotFound);
}

TEST_F(CzechPane, TheFieldsEditTheAccountsCzechSettings)
{
    QKCzechLocaleSpecificPreferencesData data;
    fixture.account()->preferences()->setLocaleSpecificData(&data);
    pane->loadPreferences();
    ASSERT_NE(czech(), nullptr);
    auto *shop = pane->view()->findChild<QLineEdit *>(QStringLiteral("eetShopIDField"));
    auto *environment = pane->view()->findChild<QComboBox *>(QStringLiteral("eetEnvironmentPopUp"));
    auto *timeout = pane->view()->findChild<QSpinBox *>(QStringLiteral("eetTimeoutField"));
    auto *endpoint = pane->view()->findChild<QLineEdit *>(QStringLiteral("eetEndpointURLField"));
    ASSERT_TRUE(shop && environment && timeout && endpoint);
    EXPECT_EQ(environment->currentIndex(), 0);
    EXPECT_EQ(timeout->value(), QKCzechLocaleSpecificPreferencesData::EET::DefaultTimeoutSeconds);

    shop->setFocus();
    QTest::keyClicks(shop, QStringLiteral("11"));
    environment->setFocus();
    // The list starts at index 0, the playground, and one press of the Down key moves to
    // production.
    QTest::keyClick(environment, Qt::Key_Down);
    timeout->setValue(25);
    endpoint->setFocus();
    QTest::keyClicks(endpoint, QStringLiteral("https://eet.example.cz/v3"));
    // The endpoint field still has the focus, so leaving the field has not yet handed over its
    // text; this call has to take it.
    ASSERT_TRUE(pane->commitEditing());
    EXPECT_EQ(czech()->eetShopID(), QStringLiteral("11"));
    EXPECT_TRUE(czech()->eetProductionMode());
    EXPECT_EQ(czech()->eetTimeoutSeconds(), 25);
    EXPECT_EQ(czech()->eetEndpointURL(), QStringLiteral("https://eet.example.cz/v3"));
    // What the preferences store, not only the live object.
    std::unique_ptr<QKLocaleSpecificPreferencesData> stored(QKLocaleSpecificPreferencesData::fromRepresentation(
        fixture.account()->preferences()->localeSpecificDataRepresentation()));
    auto *storedCzech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(stored.get());
    ASSERT_NE(storedCzech, nullptr);
    // Compares the whole EET settings after a round trip through the stored form, so a field
    // missing from that form would be noticed as well.
    EXPECT_EQ(storedCzech->eetData(), czech()->eetData());
}

TEST_F(CzechPane, TheTaxpayerOfTheControlStatementIsTypedIntoThePane)
{
    QKCzechLocaleSpecificPreferencesData data;
    fixture.account()->preferences()->setLocaleSpecificData(&data);
    pane->loadPreferences();
    ASSERT_NE(czech(), nullptr);
    auto *person = pane->view()->findChild<QComboBox *>(QStringLiteral("khIsLegalPersonPopUp"));
    ASSERT_NE(person, nullptr);
    person->setFocus();
    // Moves the choice one entry down, to the legal person that the last check of this test
    // expects.
    QTest::keyClick(person, Qt::Key_Down);
    // Pairs the object name of each field with the text to type, so a renamed widget fails with
    // its name in the message.
    const std::pair<const char *, QString> typed[] = {
        {"khTaxOfficeCodeField", QStringLiteral("451")},
        {"khTaxpayerDICField", QStringLiteral("CZ9001010007")},
        {"khLastNameField", QStringLiteral("Řehoř Šťastný")},
        {"khStreetField", QStringLiteral("Dlouhá")},
        {"khCityField", QStringLiteral("Brno")},
    };
    for (const auto &[name, text] : typed) {
        auto *field = pane->view()->findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setFocus();
        // typeText() and not QTest::keyClicks(), which is made for plain Latin characters, while
        // the names here hold letters such as "Ř" and "ť".
        FimboTest::typeText(field, text);
    }
    FimboTest::saveScreenshot(pane->view(), QStringLiteral("kh-dph-czech-pane.png"));
    // The last field still has the focus: committing takes what it holds.
    ASSERT_TRUE(pane->commitEditing());

    // Rebuilds the data from the stored form and owns the result, so the checks below see what was
    // saved and not what the widgets show.
    std::unique_ptr<QKLocaleSpecificPreferencesData> stored(QKLocaleSpecificPreferencesData::fromRepresentation(
        fixture.account()->preferences()->localeSpecificDataRepresentation()));
    auto *storedCzech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(stored.get());
    ASSERT_NE(storedCzech, nullptr);
    EXPECT_EQ(storedCzech->khTaxOfficeCode(), QStringLiteral("451"));
    EXPECT_EQ(storedCzech->khTaxpayerDIC(), QStringLiteral("CZ9001010007"));
    EXPECT_EQ(storedCzech->khLastName(), QStringLiteral("Řehoř Šťastný"));
    EXPECT_EQ(storedCzech->khStreet(), QStringLiteral("Dlouhá"));
    EXPECT_EQ(storedCzech->khCity(), QStringLiteral("Brno"));
    EXPECT_TRUE(storedCzech->khIsLegalPerson());
}

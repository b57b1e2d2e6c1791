/*
 * Drives the import and export commands of an open account document through the sheets they put on
 * its window, and checks what reaches the account. The fixture opens one account holding one
 * contact, so whatever a failed or cancelled import leaves behind shows up as a change in the
 * serialised account. A typical test takes a snapshot, issues a command, answers the alert or file
 * panel, and compares the snapshot or the written file. The commands return before the user has
 * answered, so the tests wait for a sheet or a condition instead of relying on the call.
 */
#include "FimboTest.h"
#include "ModalDriver.h"
#include "ShellTestSupport.h"

#include "importers/QKFimbo1AccountImporter.h"
#include "ui/controllers/QKExportWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKPropertyList.h"

#include <QFile>
#include <QFileDialog>
#include <QLocale>

#include <stdexcept>

namespace {

class QKAccountDocumentExchangeTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        createAccount(QStringLiteral("Firma"));
        launch();
        document = openAccount(QStringLiteral("Firma"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // document and window without checking them again.
        ASSERT_NE(document, nullptr);
        window = document->window();
        // With a contact already present, the before and after comparisons run on an account that
        // has something to lose.
        auto *contact = new QKContact(document->account());
        contact->setName(QStringLiteral("Stávající"));
        document->account()->addressBook()->addContact(contact);
    }

    void TearDown() override
    {
        // The default locale belongs to the whole process, so what a test set here would otherwise
        // leak into the tests that run after it.
        QLocale::setDefault(m_locale);
        ShellTest::TearDown();
    }

    // A 1.x file of one sent invoice with `version`.
    QString writeVersion1File(const QVariant &version)
    {
        // The source account lives in a context of its own that ends with this method, so building
        // the file does not touch the open document.
        QKManagedObjectContext source(&QKAccountStore::model());
        QKAccount *account = QKAccountStore::insertNewAccount(&source, QStringLiteral("cs"));
        auto *invoice = new QKSentInvoice(account);
        invoice->setDocumentNumber(QStringLiteral("2019001"));
        account->invoices()->addSentInvoice(invoice);
        QVariantMap dictionary = account->exportDictionary();
        // The version replaces whatever the export holds under that key. It is a QVariant because
        // the tests write it both as a number (58) and as a string ("59").
        dictionary.insert(QKFimbo1AccountImporter::databaseVersionKey(), version);
        const QString path = folder() + QStringLiteral("/ucet.vnk");
        EXPECT_FALSE(QKPropertyList::writeFile(dictionary, path));
        return path;
    }

    // Serialises the whole exported account, so one comparison covers contacts, invoices and the
    // rest of the export. A failed write gives an empty array.
    QByteArray snapshot() const { return QKPropertyList::write(document->account()->exportDictionary()).valueOr({}); }

    // Picks `path` in the file panel shown as a sheet on the window.
    void choose(const QString &path)
    {
        // The panel appears some time after the command, hence the wait. The assertion below
        // leaves this helper alone; the calling test runs on with a recorded failure.
        auto *panel = qobject_cast<QFileDialog *>(waitForSheet(window));
        ASSERT_NE(panel, nullptr) << "the file panel is a sheet on the account window";
        FimboTest::chooseFile(panel, path);
    }

    QKAccountDocument *document = nullptr;
    QWidget *window = nullptr;
    // Default-constructed with the fixture, before a test body runs, so it holds the default
    // locale that TearDown puts back.
    QLocale m_locale;
};

TEST_F(QKAccountDocumentExchangeTest, UnderAnEnglishLocaleThe1xImportWarnsFirst)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QByteArray before = snapshot();
    document->importFromVersion1();
    EXPECT_EQ(answerSheet(window, QStringLiteral("Cancel")),
        QStringLiteral("Due to technical reasons, it is not advised to import 1.x accounts under English locale. "
                       "Please consider switching your system language to Czech and restarting Fimbo 2 before "
                       "performing the import."));
    // A panel would come from queued work. Without running that work first, the check for no sheet
    // could pass simply because it came too early.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window), nullptr) << "Cancel opens no panel";
    EXPECT_EQ(snapshot(), before);

    // The same command again, now answered the other way: the warning gives way to the file panel
    // on the same window.
    document->importFromVersion1();
    answerSheet(window, QStringLiteral("Proceed Anyway"));
    auto *panel = qobject_cast<QFileDialog *>(waitForSheet(window));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->nameFilters().join(u' ').contains(QStringLiteral("*.vnk")));
    panel->reject();
}

TEST_F(QKAccountDocumentExchangeTest, UnderCzechOrSlovakTheFilePanelComesAtOnce)
{
    for (const char *name : {"cs_CZ", "sk_SK"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        document->importFromVersion1();
        auto *panel = qobject_cast<QFileDialog *>(waitForSheet(window));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(QKWindowController::isSheet(panel));
        panel->reject();
        // The rejected panel must be gone before the next round, or waitForSheet could hand back
        // the old panel instead of the one for the second locale.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QKWindowController::attachedSheet(window); }, FimboTest::patience));
    }
}

TEST_F(QKAccountDocumentExchangeTest, ARefusedImportIsShownLeavesTheAccountAndReloadsTheModule)
{
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
    const QByteArray before = snapshot();
    // A QPointer turns null when the old module is deleted, so a new module that happens to be
    // allocated at the same address still counts as different.
    const QPointer<QKModule> moduleBefore = document->currentModule();
    ASSERT_NE(moduleBefore, nullptr);
    document->importFromVersion1();
    // Version 58 is refused, while 59 further down is accepted, so the pair pins the boundary from
    // both sides.
    choose(writeVersion1File(58));
    QWidget *alert = waitForSheet(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(messageOf(alert), QStringLiteral("This account was not saved by the latest 1.x version."));
    EXPECT_NE(document->currentModule(), moduleBefore.data()) << "the module is made again";
    answerSheet(window, QStringLiteral("OK"));
    EXPECT_EQ(snapshot(), before);

    document->importFromVersion1();
    choose(writeVersion1File(QStringLiteral("59")));
    // The account has no sent invoice until now, so a count of one means that the invoice from the
    // file has arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return document->account()->invoices()->sentInvoices().size() == 1; }, FimboTest::patience));
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window), nullptr) << "a good import shows no alert";
}

TEST_F(QKAccountDocumentExchangeTest, AnImporterThatThrowsLeavesTheAccountExactlyAsItWas)
{
    // Changes the account before it throws, so the test fails unless the document undoes the
    // half-finished import as well as catching the exception.
    struct Throwing : QKAccountImporter
    {
        QKError importDataFromURL(const QUrl &, QKAccount *account) override
        {
            auto *contact = new QKContact(account);
            contact->setName(QStringLiteral("Half way"));
            account->addressBook()->addContact(contact);
            throw std::runtime_error("disk on fire");
        }
    };
    const QByteArray before = snapshot();
    // Calls the import step directly with a factory for the throwing importer, which bypasses the
    // file panel. The importer ignores the URL, so the file need not exist.
    document->_importData({QStringLiteral("Throwing"), [] { return std::make_unique<Throwing>(); }},
        QUrl::fromLocalFile(folder() + QStringLiteral("/any")));
    EXPECT_EQ(
        answerSheet(window, QStringLiteral("OK")), QStringLiteral("An error occurred while importing this account."));
    EXPECT_EQ(snapshot(), before);
    // The one contact left is the fixture's; a surviving "Half way" would make it two.
    EXPECT_EQ(document->account()->addressBook()->contacts().size(), 1);
}

TEST_F(QKAccountDocumentExchangeTest, CancellingTheProFactExtractionAlertImportsNothing)
{
    const QByteArray before = snapshot();
    const QString backup = folder() + QStringLiteral("/backup.cab");
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Has to be in place before the file is chosen, since it answers the modal alert that the
    // choice leads to and records its message.
    ModalDriver responder(QStringLiteral("Cancel"));
    document->importFromProFact3();
    choose(backup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !responder.messages.isEmpty(); }, FimboTest::patience));
    EXPECT_TRUE(responder.messages.first().startsWith(QStringLiteral("Fimbo needs you to extract")));
    EXPECT_TRUE(FimboTest::runQueuedWork());
    // Queued work has run by now, so a second message would be an error alert raised for the
    // cancellation.
    EXPECT_EQ(responder.messages.size(), 1) << "a cancellation is no error to show";
    EXPECT_EQ(QKWindowController::attachedSheet(window), nullptr);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(QKAccountDocumentExchangeTest, ThePalvoroExportSuggestsTheAccountNameAndWritesAPropertyList)
{
    document->exportForPalvoro();
    auto *panel = qobject_cast<QFileDialog *>(waitForSheet(window));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("tqmy"));
    ASSERT_FALSE(panel->selectedFiles().isEmpty());
    EXPECT_TRUE(panel->selectedFiles().constFirst().endsWith(QStringLiteral("/Firma.tqmy")))
        << panel->selectedFiles().constFirst().toStdString();
    const QString path = folder() + QStringLiteral("/Firma.tqmy");
    choose(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, FimboTest::patience));
    // Reads the export back through the property list reader: the file has to parse and have a
    // dictionary at its root.
    const QKResult<QVariant> read = QKPropertyList::readFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().metaType().id(), QMetaType::QVariantMap);
}

TEST_F(QKAccountDocumentExchangeTest, ClosingTheExportSheetReleasesItsControllerAndItOpensAgain)
{
    // The second round shows that the command still works after the first controller has been
    // released.
    for (int round = 0; round < 2; ++round) {
        document->exportInvoices();
        QWidget *sheet = waitForSheet(window);
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(document->exportWindowController(), nullptr);
        QPushButton *done = sheet->findChild<QPushButton *>(QStringLiteral("doneButton"));
        ASSERT_NE(done, nullptr);
        done->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !document->exportWindowController(); }, FimboTest::patience));
    }
}

TEST_F(QKAccountDocumentExchangeTest, ALockedAccountTakesNoExchangeCommand)
{
    createAccount(QStringLiteral("Tajná"), QStringLiteral("heslo"));
    QKAccountDocument *locked = openAccount(QStringLiteral("Tajná"));
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->isLocked());
    ASSERT_NE(waitForSheet(locked->window()), nullptr) << "the password sheet";
    // Remembered by address so that the check at the end can tell this very sheet from another one
    // put in its place.
    QWidget *passwordSheet = QKWindowController::attachedSheet(locked->window());
    // Under a Czech locale the 1.x import would go straight to its file panel, without the
    // language warning in between.
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
    locked->importFromVersion1();
    locked->importFromProFact3();
    locked->exportInvoices();
    locked->exportForPalvoro();
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(locked->window()), passwordSheet) << "nothing but the password sheet";
    EXPECT_EQ(locked->exportWindowController(), nullptr);
}

} // namespace

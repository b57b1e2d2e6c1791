/*
 * Drives the contacts module directly against a test account, without an account window: XML list
 * imports, the sheet that reads vCards, the bank selector and the company lookup over HTTP. The
 * fixture owns a folder for input files, the account and the module, and the tests compare what
 * the module did with the contacts the address book then holds. The sheet and the lookup finish
 * later than the call that starts them, so those tests poll with a time limit. Both also redirect
 * their source through a shared preference, which must be set before the import starts and is
 * removed afterwards.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "ui/controllers/QKContactsImporterWindowController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/contacts/QKAddressBookModule.h"

#include "FimboCore/contacts/QKARESReader.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include "FimboTest.h"
#include "LocalHttpServer.h"

#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AddressBookModule : public ::testing::Test
{
protected:
    AddressBookModule()
        : module(std::make_unique<QKAddressBookModule>(fixture.account(), nullptr))
    {
        module->view()->resize(900, 600);
    }

    // Returns the full path for the module to open. The file is closed when the local QFile goes
    // out of scope, so the data is on disk before a caller uses the path. The check is an EXPECT
    // because a fatal assertion can't be used in a function that returns a value.
    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // Follows the address book's own order, not the sorted order of the table. A contact without a
    // name adds an empty string, so the size is also the number of contacts.
    QStringList names() const
    {
        QStringList names;
        for (QKContact *contact : fixture.account()->addressBook()->contacts())
            names << contact->name();
        return names;
    }

    QTemporaryDir folder;
    ControlsTestAccount fixture;
    // Declared last because its construction needs the account from `fixture`; destruction runs in
    // reverse, so the module goes before the account it works on.
    std::unique_ptr<QKAddressBookModule> module;
};

} // namespace

TEST_F(AddressBookModule, TheXMLListImportsEveryRecordEachTimeAndADamagedFileNothing)
{
    const QString list = write(QStringLiteral("adresy.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataroot>\n"
        "<Adresy><JMÉNO_fmy>Zahradnictví Růže</JMÉNO_fmy><IČO>25596641</IČO><MĚSTO>Brno</MĚSTO></Adresy>\n"
        "<Adresy><poznámka>nic známého</poznámka></Adresy>\n"
        "<Adresy><JMÉNO_fmy>Alfa</JMÉNO_fmy></Adresy>\n</dataroot>\n");
    ASSERT_TRUE(module->importContactList(list).isNull());
    // Three records give three contacts in file order. The middle one holds only a note and still
    // becomes a contact, with an empty name.
    EXPECT_EQ(names(), (QStringList {QStringLiteral("Zahradnictví Růže"), QString(), QStringLiteral("Alfa")}));
    // The list is rebuilt with its first row selected (sorted by name).
    ASSERT_NE(module->selectedEntity(), nullptr);
    ASSERT_TRUE(module->importContactList(list).isNull());
    EXPECT_EQ(names().size(), 6) << "no duplicate check";

    const QString damaged = write(QStringLiteral("poskozene.xml"),
        "<dataroot><Adresy><JMÉNO_fmy>Beta</JMÉNO_fmy></Adresy><Adresy><JMÉNO_fmy>Gama</Adresy></dataroot>");
    // Beta's record is complete and the mismatched tag comes only in Gama's, yet the count stays
    // at 6: one bad record means that nothing from the file is kept.
    const QKError error = module->importContactList(damaged);
    ASSERT_FALSE(error.isNull());
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("poskozene.xml")));
    EXPECT_EQ(names().size(), 6);
}

TEST_F(AddressBookModule, ListRulesAndTheBankSelector)
{
    EXPECT_TRUE(module->doesNotRevertItemsArray());
    EXPECT_FALSE(module->requiresUserSelectedItemID());
    module->createListItem();
    ASSERT_NE(module->selectedEntity(), nullptr);
    EXPECT_EQ(module->selectedEntity()->name(), QStringLiteral("Untitled"));

    // The bank code is the item's second argument and the title its third; the contact must
    // receive the code. The handler is called with a null button, so the item alone has to supply
    // it.
    QKSelectorButtonItem bank(QVariant(), QStringLiteral("0300"), QStringLiteral("ČSOB"));
    module->bankSelectorButton(nullptr, &bank);
    EXPECT_EQ(module->selectedEntity()->bankID(), QStringLiteral("0300"));
}

TEST_F(AddressBookModule, TheContactsSheetEndsWithItsAnswerAndTheListShowsWhatCameIn)
{
    const QString cards = write(QStringLiteral("kontakty.vcf"),
        "BEGIN:VCARD\nVERSION:3.0\nN:Malá;Jana;;;\nEMAIL:jana@example.cz\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nORG:Pekárna U Mlýna\nEND:VCARD\n");
    // The value comes first and the key second.
    QKPreferences::shared().setValue(cards, QKContactsImporterWindowController::sourcePathPreferenceKey());
    module->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(module->view()));

    // Cancel goes first with both cards selected, so the exact list of two names after the loop
    // also proves that it added nothing; had it imported, there would be four.
    for (const char *answer : {"cancelButton", "importButton"}) {
        module->importFromOSXContacts();
        const QPointer<QKContactsImporterWindowController> sheet(module->contactsImporterWindowController());
        ASSERT_TRUE(sheet);
        // The cards appear some time after the sheet opens. Selecting before both are listed would
        // leave some out.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sheet->arrayController()->arrangedObjects().size() == 2; }, FimboTest::patience));
        QTest::mouseClick(sheet->window()->findChild<QPushButton *>(QStringLiteral("selectAllButton")), Qt::LeftButton);
        QTest::mouseClick(sheet->window()->findChild<QPushButton *>(QString::fromLatin1(answer)), Qt::LeftButton);
        // The module lets go of the sheet during the click itself, while the controller is deleted
        // later; the QPointer turns null at that moment.
        EXPECT_EQ(module->contactsImporterWindowController(), nullptr) << answer;
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, FimboTest::patience)) << answer;
    }
    // The first card's name is put together from its N parts, given name first. The second has no
    // N, so its ORG becomes the name.
    EXPECT_EQ(names(), (QStringList {QStringLiteral("Jana Malá"), QStringLiteral("Pekárna U Mlýna")}));
    ASSERT_NE(module->selectedEntity(), nullptr);
    EXPECT_EQ(module->selectedEntity()->name(), QStringLiteral("Jana Malá")) << "the first row is selected";
    QKPreferences::shared().removeValue(QKContactsImporterWindowController::sourcePathPreferenceKey());
}

TEST_F(AddressBookModule, TheWindowWaitsForTheRegisterAndAClosedModuleDropsItsAnswer)
{
    // The handler below blocks until this test releases the gate, so it must not run on the test's
    // own thread, which has to keep processing events meanwhile.
    LocalHttpServer server(LocalHttpServer::Mode::OwnThread);
    ASSERT_TRUE(server.listen());
    QSemaphore gate;
    server.route("GET", "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/26168685",
        [&gate](const LocalHttpServer::Request &) {
            // Holds each answer until a permit is released, which makes the busy state observable
            // for as long as needed. After 30 seconds it answers anyway, so a test that stops
            // early doesn't block the server forever.
            gate.tryAcquire(1, 30000);
            return LocalHttpServer::Response::json(R"({"obchodniJmeno":"Seznam.cz, a.s.","dic":"CZ26168685"})");
        });
    QKPreferences::shared().setValue(server.baseUrl().toString(), QKARESReader::baseURLPreferenceKey());

    module->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(module->view()));
    module->view()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(module->view()));
    QSignalSpy finished(module.get(), &QKAddressBookModule::aresLookupFinished);
    module->_importARESContact(QStringLiteral("26168685"));
    // The request has reached the server and waits at the gate, so the checks that follow see a
    // lookup that is certainly unfinished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, FimboTest::patience));
    EXPECT_TRUE(module->isLookingUpARES());
    EXPECT_FALSE(module->tableView()->isEnabled());
    EXPECT_FALSE(module->nameField()->isEnabled());
    EXPECT_TRUE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, FimboTest::patience));
    EXPECT_TRUE(module->tableView()->isEnabled());
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    ASSERT_NE(module->selectedEntity(), nullptr);
    EXPECT_EQ(module->selectedEntity()->dic(), QStringLiteral("CZ26168685"));

    // The account window closes while the register is still thinking.
    module->_importARESContact(QStringLiteral("26168685"));
    // The count is cumulative. The first request used up the only permit, so this one is held
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 2; }, FimboTest::patience));
    module.reset();
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    gate.release();
    // The order matters: the answer is released only after the module is gone, the pool's work
    // runs to its end, and then whatever was queued for this thread is delivered. Only then does
    // an unchanged count show that the late answer was dropped.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(FimboTest::patience));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(names().size(), 1);
    QKPreferences::shared().removeValue(QKARESReader::baseURLPreferenceKey());
}

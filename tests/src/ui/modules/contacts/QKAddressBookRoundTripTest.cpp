/*
 * Takes contacts through the real account window with clicks and typed keys, then reads the result
 * from the model. Two tests save, close and reopen the account, so they check what was stored; the
 * third looks at the live selection after a company lookup. The fixture runs a local HTTP server
 * that knows one company and answers everything else with an error, and a preference sends lookups
 * there. Every test creates the account, launches, opens the document and then picks a module
 * through showModule(), in that order.
 */
#include "ShellTestSupport.h"

#include "FimboCore/contacts/QKARESReader.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/controls/buttons/selectors/QKContactCreatorButton.h"
#include "ui/controls/buttons/selectors/_QKContactCreatorViewController.h"
#include "ui/modules/contacts/QKAddressBookModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include "KeyTyping.h"
#include "LocalHttpServer.h"
#include "ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>

namespace {

// Ends with a slash because the company number is appended directly, as in `servicePath +
// "27074358"`.
const QByteArray servicePath = "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/";

class AddressBookRoundTrip : public ShellTest
{
protected:
    // The base is set up first and torn down last. A failed assertion here keeps the test body
    // from running, while TearDown() still does its work.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(server.listen());
        QFile answer(FimboTest::realDataDirectory() + QStringLiteral("/ares/landsman/company.json"));
        ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
        server.route("GET", servicePath + "27074358", LocalHttpServer::Response::json(answer.readAll()));
        // Serves every request without a route of its own. The lookup of 1234567 in the last test
        // depends on this error.
        server.setFallback([](const LocalHttpServer::Request &) {
            return LocalHttpServer::Response::json(
                R"({"kod":"CHYBA_VSTUPU","subKod":"VSTUP_NEVALIDNI_FORMAT_ICO"})", 400);
        });
        QKPreferences::shared().setValue(server.baseUrl().toString(), QKARESReader::baseURLPreferenceKey());
    }
    void TearDown() override
    {
        // Runs after a failed test too, so the next one doesn't inherit the address of a server
        // that is gone.
        QKPreferences::shared().removeValue(QKARESReader::baseURLPreferenceKey());
        ShellTest::TearDown();
    }

    // Shows the module titled `name` in the account window, as a click in the module list does.
    template <typename Module> Module *showModule(QKAccountDocument *document, const QString &name)
    {
        // Finds the row by its displayed text and clicks its centre. visualRect() is in viewport
        // coordinates, so the click goes to the viewport and not to the list widget. If no row
        // matches, nothing is clicked, the wait fails unless such a module is already shown, and
        // the result is null; callers therefore assert on the pointer.
        QListView *list = document->windowController()->moduleTableView();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() != name)
                continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
            break;
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return qobject_cast<Module *>(document->currentModule()) != nullptr; }, FimboTest::patience));
        return qobject_cast<Module *>(document->currentModule());
    }

    void closeAndWait(QKAccountDocument *document)
    {
        // Closing the window is not yet the end of the document, so this waits until the object
        // itself is deleted. Opening the account afterwards then has to load it again instead of
        // finding the old document. The caller's pointers to the document and its modules are
        // invalid after this.
        QPointer<QKAccountDocument> watched(document);
        document->window()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    }

    LocalHttpServer server {LocalHttpServer::Mode::OwnThread};
};

} // namespace

TEST_F(AddressBookRoundTrip, AContactTypedInTheModuleIsThereAfterReopening)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    auto *contacts = showModule<QKAddressBookModule>(document, QStringLiteral("Contacts"));
    ASSERT_NE(contacts, nullptr);

    // A new contact is "Untitled" at once, without the numbering sheet.
    QTest::mouseClick(contacts->view()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contacts->selectedEntity() != nullptr; }, FimboTest::patience));
    EXPECT_EQ(QKWindowController::attachedSheet(document->window()), nullptr);
    EXPECT_EQ(contacts->selectedEntity()->name(), QStringLiteral("Untitled"));

    QWidget *view = contacts->view();
    // Searches all descendants by object name and type, and gives null if either doesn't match.
    auto field = [&](const char *name) { return view->findChild<QLineEdit *>(QString::fromLatin1(name)); };
    // The name field already holds "Untitled"; selecting it makes the typed text replace it
    // instead of being added to it.
    contacts->nameField()->selectAll();
    FimboTest::typeText(contacts->nameField(), QStringLiteral("Účetní kancelář Šťastná s.r.o."));
    FimboTest::typeText(field("icoField"), QStringLiteral("12345678"));
    FimboTest::typeText(field("dicField"), QStringLiteral("CZ12345678"));
    FimboTest::typeText(field("bankAccountNumberField"), QStringLiteral("19-2000145399"));
    FimboTest::typeText(field("contactPersonField"), QStringLiteral("Jiřina Růžičková"));
    FimboTest::typeText(field("emailField"), QStringLiteral("jirina@example.cz"));
    FimboTest::typeText(field("phoneField"), QStringLiteral("+420 603 000 111"));
    FimboTest::typeText(view->findChild<QLineEdit *>(QStringLiteral("bankIDField")), QStringLiteral("0800"));
    // Space toggles the box, so the true expected after reopening relies on a new contact starting
    // unchecked.
    QTest::keyClick(view->findChild<QCheckBox *>(QStringLiteral("isForeignEntityField")), Qt::Key_Space);
    auto *address = view->findChild<QPlainTextEdit *>(QStringLiteral("addressField"));
    address->setFocus();
    FimboTest::typeText(address, QStringLiteral("Dlouhá 12"));
    // Return starts a new line in this field and becomes the `\n` in the address checked at the
    // end.
    QTest::keyClick(address, Qt::Key_Return);
    // The last key goes straight to Save, without leaving the field.
    FimboTest::typeText(address, QStringLiteral("110 00 Praha 1 – Staré Město"));
    FimboTest::saveScreenshot(document->window(), QStringLiteral("address-book-module.png"));
    document->saveDocument();
    closeAndWait(document);

    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    // Read from the reopened account, not from widgets. A single entry also shows that typing
    // changed the new contact and didn't add another.
    const QList<QKContact *> stored = reopened->account()->addressBook()->contacts();
    ASSERT_EQ(stored.size(), 1);
    const QKContact *kept = stored.first();
    EXPECT_EQ(kept->name(), QStringLiteral("Účetní kancelář Šťastná s.r.o."));
    EXPECT_EQ(kept->ico(), QStringLiteral("12345678"));
    EXPECT_EQ(kept->dic(), QStringLiteral("CZ12345678"));
    EXPECT_EQ(kept->bankID(), QStringLiteral("0800"));
    EXPECT_EQ(kept->bankAccountNumber(), QStringLiteral("19-2000145399"));
    EXPECT_EQ(kept->contactPerson(), QStringLiteral("Jiřina Růžičková"));
    EXPECT_EQ(kept->email(), QStringLiteral("jirina@example.cz"));
    EXPECT_EQ(kept->phone(), QStringLiteral("+420 603 000 111"));
    EXPECT_TRUE(kept->isForeignEntity());
    EXPECT_EQ(kept->address(), QStringLiteral("Dlouhá 12\n110 00 Praha 1 – Staré Město"));
}

TEST_F(AddressBookRoundTrip, AContactMadeFromASentInvoiceWithTheRegisterIsItsCustomerAfterReopening)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    auto *sent = showModule<QKSentInvoicesModule>(document, QStringLiteral("Sent Invoices"));
    ASSERT_NE(sent, nullptr);
    QTest::mouseClick(sent->view()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    // Unlike a contact, an invoice needs a number first: the sheet asks for it, and the invoice is
    // there to be selected only after Done.
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("00001"));
    sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
    // The creator button works on the selected invoice, so the selection has to be in place before
    // the button is checked and clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent->selectedInvoice() != nullptr; }, FimboTest::patience));

    auto *creatorButton = sent->view()->findChild<QKContactCreatorButton *>(QStringLiteral("contactCreatorButton"));
    ASSERT_NE(creatorButton, nullptr);
    ASSERT_TRUE(creatorButton->isEnabled());
    QTest::mouseClick(creatorButton, Qt::LeftButton);
    ASSERT_TRUE(creatorButton->popover());
    // The popover exposes only its content controller; the cast gives null if it shows something
    // other than the contact creator.
    auto *creator = qobject_cast<_QKContactCreatorViewController *>(creatorButton->popover()->contentViewController());
    ASSERT_NE(creator, nullptr);
    FimboTest::typeText(creator->ICOField(), QStringLiteral("27074358"));
    QTest::mouseClick(creator->view()->findChild<QPushButton *>(QStringLiteral("loadFromARESButton")), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return creator->nameField()->text() == QStringLiteral("Asseco Central Europe, a.s."); },
            FimboTest::patience));
    // The name can be filled in while the fields are still disabled, so a second wait is needed
    // before anything is typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return creator->nameField()->isEnabled(); }, FimboTest::patience));
    FimboTest::typeText(creator->contactPersonField(), QStringLiteral("Ing. Řehoř"));
    QTest::mouseClick(creator->view()->findChild<QPushButton *>(QStringLiteral("createButton")), Qt::LeftButton);
    // The popover's disappearance marks the end of the creation; saving earlier could miss the
    // contact.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !creatorButton->popover(); }, FimboTest::patience));
    FimboTest::saveScreenshot(window, QStringLiteral("sent-invoice-with-created-contact.png"));

    document->saveDocument();
    closeAndWait(document);

    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    const QList<QKSentInvoice *> invoices = reopened->account()->invoices()->sentInvoices();
    ASSERT_EQ(invoices.size(), 1);
    // Reached through the invoice and not the address book, so this checks that the link between
    // them survived saving.
    const QKContact *customer = invoices.first()->contact();
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->name(), QStringLiteral("Asseco Central Europe, a.s."));
    EXPECT_EQ(customer->ico(), QStringLiteral("27074358"));
    EXPECT_EQ(customer->dic(), QStringLiteral("CZ27074358"));
    // Only the company number and the contact person were typed; the rest came from the register.
    // Here the seat fills the address, while an import in the contacts module puts it in the
    // residence and leaves the address empty.
    EXPECT_EQ(customer->address(), QStringLiteral("Budějovická 778/3a\nMichle\n14000 Praha 4"));
    EXPECT_EQ(customer->contactPerson(), QStringLiteral("Ing. Řehoř"));
    // Compares pointers: the invoice's customer is the address book's one entry itself, not a copy
    // with equal fields. The cast only matches the list's element type.
    EXPECT_EQ(reopened->account()->addressBook()->contacts(), QList<QKContact *> {const_cast<QKContact *>(customer)});
}

TEST_F(AddressBookRoundTrip, TheRegistersCompanyBecomesASelectedContactWithItsSeat)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    auto *contacts = showModule<QKAddressBookModule>(document, QStringLiteral("Contacts"));
    ASSERT_NE(contacts, nullptr);

    {
        // Both the driver and the spy must exist before importFromARES() is called, one to answer
        // its prompt and the other to catch the signal. The block ends their life, so the second
        // lookup starts with no messages and a count of zero.
        ModalDriver answer(QStringLiteral("Search..."), QStringLiteral("27074358"));
        QSignalSpy finished(contacts, &QKAddressBookModule::aresLookupFinished);
        contacts->importFromARES();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, FimboTest::patience));
        // The whole list is compared: a successful lookup shows the prompt and no further message.
        EXPECT_EQ(answer.messages, QStringList {QStringLiteral("Enter personal ID:")});
    }
    QKContact *contact = contacts->selectedEntity();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->name(), QStringLiteral("Asseco Central Europe, a.s."));
    EXPECT_EQ(contact->residence(), QStringLiteral("Budějovická 778/3a\nMichle\n14000 Praha 4"));
    EXPECT_TRUE(contact->address().isEmpty()) << "the seat is not the postal address";
    EXPECT_TRUE(contacts->view()->isEnabled());

    // An unknown number says so and makes nothing.
    {
        // No route ends in 1234567, so the server has only the 400 answer for it.
        ModalDriver answer(QStringLiteral("Search..."), QStringLiteral("1234567"));
        QSignalSpy finished(contacts, &QKAddressBookModule::aresLookupFinished);
        contacts->importFromARES();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, FimboTest::patience));
        // Index 0 is the prompt for the number and index 1 the message that follows it. value()
        // returns an empty string if there was no second message, so the check fails without
        // reading past the end.
        EXPECT_EQ(answer.messages.value(1), QStringLiteral("No such companies."));
    }
    // The one contact is the company from the first lookup; the failed one left no empty entry
    // behind.
    EXPECT_EQ(document->account()->addressBook()->contacts().size(), 1);
    EXPECT_TRUE(contacts->view()->isEnabled());
}

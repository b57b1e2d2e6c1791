/*
 * Tests turning a job offer into an invoice, along with the offer form's date, price, contact and
 * print handling. A module is shown in a real window before each fixture test, and a recording
 * delegate stands where the account window would be. The usual path is to add and select an offer,
 * press the invoice button, answer the numbering sheet attached to the window, and then read the
 * invoice from the offer. Helpers cover these steps and depend on each other: the sheet is found
 * through the window, and the finished invoice through the module's current selection.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboTest.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/controllers/QKComboBoxWindowController.h"
#include "ui/controllers/QKPrintSetupWindowController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKModuleClass.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/offers/QKJobOffersModule.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Notes what the module asks of its window.
class RecordingDelegate : public QKModuleDelegate
{
public:
    // Only records the request and switches nothing, so the offers module stays in place and a
    // test can go on using it.
    void moduleNeedsToSwitchToModuleOfClass(const QKModuleClass &moduleClass, QKObject *item) override
    {
        switches.append({moduleClass.className(), item});
    }
    // Requests are kept in the order they came, so a test can tell the one made by a conversion
    // from one made by a later press.
    QList<std::pair<QString, QKObject *>> switches;
};

class JobOffersModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = std::make_unique<QKJobOffersModule>(fixture.account(), &delegate);
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(module->view());
        window->resize(900, 560);
        window->show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Adds the offer to the account but does not refresh the module's list. An offer added this
    // way can be selected only after the module has reloaded, which the next helper does.
    QKJobOffer *addOffer(const QString &itemID, const QDate &date, const QString &text = QStringLiteral("Roof repair"))
    {
        auto *offer = new QKJobOffer(fixture.account());
        offer->setItemID(itemID);
        offer->setInitialDate(date);
        // The year is stored apart from the date and must be set to match it, since invoice
        // numbers are proposed and refused by year.
        offer->setYear(date.year());
        offer->setText(text);
        fixture.account()->jobOffers()->addJobOffer(offer);
        return offer;
    }

    // Each call adds one more offer numbered 001, even within one test. That does no harm here
    // because the offer is selected by pointer and not by number.
    QKJobOffer *showOffer(const QDate &date)
    {
        QKJobOffer *offer = addOffer(QStringLiteral("001"), date);
        module->reloadItems();
        EXPECT_TRUE(module->selectItem(offer));
        return offer;
    }

    // The result of the wait is dropped on purpose: when no sheet appears in time the pointer is
    // still null, and callers check that.
    QWidget *openSheet()
    {
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, FimboTest::patience);
        return sheet;
    }

    static QComboBox *comboBox(QWidget *sheet) { return sheet->findChild<QComboBox *>(QStringLiteral("comboBox")); }

    static QStringList sheetOptions(QWidget *sheet)
    {
        QStringList options;
        for (int i = 0; i < comboBox(sheet)->count(); ++i)
            options.append(comboBox(sheet)->itemText(i));
        return options;
    }

    // Types `text` and presses Done: whether the sheet took it (a refusal keeps it open with
    // its warning shown).
    bool answer(QWidget *sheet, const QString &text)
    {
        comboBox(sheet)->setEditText(text);
        sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        // The warning is read right after the click, so a refusal has to show it before the click
        // returns. Only an accepted answer needs the wait below for the sheet to go away.
        if (!sheet->findChild<QWidget *>(QStringLiteral("warningView"))->isHidden())
            return false;
        return QTest::qWaitFor(
            [&] { return QKWindowController::attachedSheet(window.get()) != sheet; }, FimboTest::patience);
    }

    // The invoice made for the selected offer through its button and the sheet.
    QKSentInvoice *convert(const QString &number)
    {
        // A real click is used instead of calling the command, so text still being typed in a
        // field is taken over as it would be for a user.
        QTest::mouseClick(module->invoiceButton(), Qt::LeftButton);
        QWidget *sheet = openSheet();
        EXPECT_NE(sheet, nullptr);
        if (!sheet || !answer(sheet, number))
            return nullptr;
        // The invoice is looked up through the selection once the sheet has closed. The offer must
        // therefore stay selected; a test that changes the selection meanwhile has to read the
        // invoice from the offer itself.
        const QKJobOffer *offer = module->selectedJobOffer();
        return offer ? offer->invoice() : nullptr;
    }

    // The account is added without becoming the default, which a test has to set separately.
    QKBankAccount *addBankAccount(const QString &name)
    {
        auto *bankAccount = new QKBankAccount(fixture.account());
        bankAccount->setName(name);
        fixture.account()->bank()->addBankAccount(bankAccount);
        return bankAccount;
    }

    QKToday::Fixed today {QDate(2025, 6, 2)};
    ModuleTestAccount fixture;
    // Declared before the module, and so destroyed after it, because the module is given a pointer
    // to this object.
    RecordingDelegate delegate;
    std::unique_ptr<QKJobOffersModule> module;
    std::unique_ptr<QWidget> window;
};

TEST_F(JobOffersModule, TheSheetProposesOnePastTheGreatestNumberOfTheOffersYear)
{
    // For 2024 the greatest number is 12, so 13 is proposed and padded to 00013. The 30 of 2023
    // must not count, and the text in 2021 is not a number, so that year starts at 00001 like an
    // empty one.
    fixture.addInvoice(QStringLiteral("00007"), 2024);
    fixture.addInvoice(QStringLiteral("00012"), 2024);
    fixture.addInvoice(QStringLiteral("00030"), 2023);
    fixture.addInvoice(QStringLiteral("123456"), 2022);
    fixture.addInvoice(QStringLiteral("not a number"), 2021);
    struct Case
    {
        QDate date;
        const char *proposal;
    };
    const Case cases[] = {
        {QDate(2024, 5, 1), "00013"},
        {QDate(2025, 5, 1), "00001"}, // other years have invoices, this one none
        {QDate(2022, 5, 1), "123457"}, // a wider number keeps its digits
        {QDate(2021, 5, 1), "00001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.proposal);
        QKJobOffer *offer = showOffer(c.date);
        // The proposal is checked twice, once straight from the module and once as the only option
        // the sheet offers.
        EXPECT_EQ(module->proposedInvoiceNumber(offer), QString::fromLatin1(c.proposal));
        module->createOrSelectInvoice();
        QWidget *sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheetOptions(sheet), QStringList {QString::fromLatin1(c.proposal)});
        sheet->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        // The sheet has to be gone before the next case, or that case could find this one still
        // attached to the window.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, FimboTest::patience));
        // Cancelling makes nothing and forgets the sheet.
        EXPECT_EQ(module->comboBoxWindowController(), nullptr);
        EXPECT_EQ(offer->invoice(), nullptr);
    }
    // Five invoices were set up at the start, so the four cancelled sheets added none.
    EXPECT_EQ(fixture.account()->invoices()->sentInvoices().size(), 5);
}

TEST_F(JobOffersModule, ANumberIsRefusedOnlyWhereTheOffersYearHasIt)
{
    fixture.addInvoice(QStringLiteral("00012"), 2024);
    QKJobOffer *offer2024 = showOffer(QDate(2024, 3, 1));
    module->createOrSelectInvoice();
    QWidget *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // All four answers go to the same open sheet. The second is the taken number once its spaces
    // are trimmed, and the last is empty once trimmed, so trimming must come before both checks.
    for (const char *taken : {"00012", " 00012 ", "", "   "}) {
        SCOPED_TRACE(taken);
        EXPECT_FALSE(answer(sheet, QString::fromLatin1(taken)));
        EXPECT_EQ(QKWindowController::attachedSheet(window.get()), sheet) << "the sheet stays open";
    }
    EXPECT_TRUE(answer(sheet, QStringLiteral(" 00013")));
    ASSERT_NE(offer2024->invoice(), nullptr);
    EXPECT_EQ(offer2024->invoice()->itemID(), QStringLiteral("00013")) << "stored trimmed";

    // The number 00012 is taken in 2024 only, so an offer from 2025 may use it.
    QKJobOffer *offer2025 = showOffer(QDate(2025, 3, 1));
    QKSentInvoice *invoice = convert(QStringLiteral("00012"));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(offer2025->invoice(), invoice);
    EXPECT_EQ(invoice->itemID(), QStringLiteral("00012"));
    EXPECT_EQ(invoice->year(), 2025);
}

TEST_F(JobOffersModule, TheInvoiceIsMadeFromTheOfferWithCalendarDayDatesAndOneLine)
{
    // 27 October 2024 turns the clocks back: days, not 24-hour steps, are added.
    fixture.account()->preferences()->setAutomaticPayDueDays(14);
    fixture.account()->preferences()->setAutomaticTaxDueDays(10);
    auto *contact = new QKContact(fixture.account());
    contact->setName(QStringLiteral("Střechy Novák"));
    fixture.account()->addressBook()->addContact(contact);
    QKJobOffer *offer = showOffer(QDate(2024, 10, 20));
    offer->setContact(contact);
    auto *currency = new QKCurrency(fixture.account());
    currency->setAbbreviation(QStringLiteral("EUR"));
    currency->setExchangeRate(QKDecimal::fromString(QStringLiteral("25.125")));
    offer->setCurrency(currency);
    offer->setPreliminaryPrice(QKDecimal::fromString(QStringLiteral("1234.50")));

    // The text is still being typed when the button is pressed: the invoice takes it.
    module->textField()->selectAll();
    // The typed text is not saved by the test. It replaces the offer's text only because pressing
    // the button finishes the editing first, so the invoice must be filled after that.
    QTest::keyClicks(module->textField(), QStringLiteral("Roof and gutters"));
    QKSentInvoice *invoice = convert(QStringLiteral("00001"));
    ASSERT_NE(invoice, nullptr);

    EXPECT_EQ(offer->text(), QStringLiteral("Roof and gutters"));
    EXPECT_EQ(invoice->text(), QStringLiteral("Roof and gutters"));
    EXPECT_EQ(invoice->itemID(), QStringLiteral("00001"));
    EXPECT_EQ(invoice->documentNumber(), QStringLiteral("00001"));
    EXPECT_EQ(invoice->contact(), contact);
    ASSERT_NE(invoice->currency(), nullptr);
    // With an object of its own, the invoice keeps its currency and rate apart from those of the
    // offer.
    EXPECT_NE(invoice->currency(), currency) << "the invoice owns a copy";
    EXPECT_EQ(invoice->currency()->abbreviation(), QStringLiteral("EUR"));
    EXPECT_EQ(invoice->currency()->exchangeRate(), QKDecimal::fromString(QStringLiteral("25.125")));
    EXPECT_FALSE(invoice->paidDate().isValid());
    EXPECT_EQ(invoice->sentDate(), QDate(2024, 10, 20));
    EXPECT_EQ(invoice->payDueDate(), QDate(2024, 11, 3));
    EXPECT_EQ(invoice->dateOfTaxableSupply(), QDate(2024, 10, 30));
    EXPECT_EQ(invoice->year(), 2024);
    // The symbol is the offer's year 2024 followed by the number 00001, although today is pinned
    // to 2025.
    EXPECT_EQ(invoice->variableSymbol(), QStringLiteral("202400001"));
    ASSERT_EQ(invoice->items().size(), 1);
    const QKInvoiceItem *line = invoice->items().first();
    EXPECT_EQ(line->unitCount(), QKDecimal(1));
    EXPECT_EQ(line->text(), QStringLiteral("Roof and gutters"));
    EXPECT_EQ(line->unitPrice(), QKDecimal::fromString(QStringLiteral("1234.50")));
    EXPECT_TRUE(fixture.account()->invoices()->sentInvoices().contains(invoice));
    EXPECT_EQ(offer->invoice(), invoice);
    // One conversion asks for exactly one switch and names the new invoice as the item to show.
    ASSERT_EQ(delegate.switches.size(), 1);
    EXPECT_EQ(delegate.switches.first().first, QStringLiteral("QKSentInvoicesModule"));
    EXPECT_EQ(delegate.switches.first().second, invoice);
}

TEST_F(JobOffersModule, TheInvoiceIsPaidToTheDefaultBankAccountElseTheFirstElseNone)
{
    struct Case
    {
        const char *name;
        int accounts;
        int defaultIndex; // -1: none set
        int expected; // -1: no bank account
    };
    const Case cases[] = {
        {"no bank accounts", 0, -1, -1},
        {"no default: the first", 2, -1, 0},
        {"the default", 2, 1, 1},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The accounts of the previous case are removed first. The loop runs over its own copy of
        // the list, so removing from the bank does not disturb it.
        const QList<QKBankAccount *> existing = fixture.account()->bank()->bankAccounts();
        for (QKBankAccount *bankAccount : existing)
            fixture.account()->bank()->removeBankAccount(bankAccount);
        QList<QKBankAccount *> accounts;
        for (int i = 0; i < c.accounts; ++i)
            accounts.append(addBankAccount(QStringLiteral("Account %1").arg(i)));
        // The default is set in each case, also to null, so no case inherits the one before it. An
        // index is used only when it is not negative, which keeps the lookup inside the list.
        fixture.account()->bank()->setDefaultBankAccount(c.defaultIndex < 0 ? nullptr : accounts.at(c.defaultIndex));
        showOffer(QDate(2025, 4, 1));
        // The counter gives 00001, 00002 and 00003. The numbers must differ because the offers
        // share the year 2025, where a repeated number would be refused.
        QKSentInvoice *invoice = convert(QStringLiteral("%1").arg(++number, 5, 10, QLatin1Char('0')));
        ASSERT_NE(invoice, nullptr);
        EXPECT_EQ(invoice->bankAccount(), c.expected < 0 ? nullptr : accounts.at(c.expected));
    }
}

TEST_F(JobOffersModule, ASecondPressShowsTheSameInvoiceUntilTheInvoiceIsDeleted)
{
    QKJobOffer *other = addOffer(QStringLiteral("002"), QDate(2025, 1, 5));
    QKJobOffer *offer = showOffer(QDate(2025, 1, 6));
    EXPECT_EQ(module->invoiceButton()->text(), QStringLiteral("Create Invoice..."));
    QKSentInvoice *invoice = convert(QStringLiteral("00001"));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(module->invoiceButton()->text(), QStringLiteral("Show Invoice..."));

    QTest::mouseClick(module->invoiceButton(), Qt::LeftButton);
    // Work queued by the press is run first, so a sheet that opens later in the event loop would
    // be caught by the next check.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr) << "no number is asked again";
    // The first request came from making the invoice and the second from this press, which shows
    // the same invoice again.
    ASSERT_EQ(delegate.switches.size(), 2);
    EXPECT_EQ(delegate.switches.last().second, invoice);
    EXPECT_EQ(fixture.account()->invoices()->sentInvoices().size(), 1);

    // The title follows the selected offer: the other one has no invoice, so it offers to create
    // one, and going back brings the first title again.
    ASSERT_TRUE(module->selectItem(other));
    EXPECT_EQ(module->invoiceButton()->text(), QStringLiteral("Create Invoice..."));
    ASSERT_TRUE(module->selectItem(offer));
    EXPECT_EQ(module->invoiceButton()->text(), QStringLiteral("Show Invoice..."));

    // Deleting the invoice lets the offer make a new one.
    ASSERT_TRUE(fixture.account()->invoices()->removeSentInvoice(invoice).isNull());
    EXPECT_EQ(offer->invoice(), nullptr);
    EXPECT_EQ(module->invoiceButton()->text(), QStringLiteral("Create Invoice..."));
    // The number 00001 can be used again because the invoice that held it is no longer in the
    // account.
    QKSentInvoice *second = convert(QStringLiteral("00001"));
    ASSERT_NE(second, nullptr);

    // Removing the offer leaves the invoice made from it.
    module->removeEntity(offer);
    // The offer can still be read after its removal: it is marked as deleted, not freed at once.
    EXPECT_TRUE(offer->isDeleted());
    EXPECT_FALSE(second->isDeleted());
    EXPECT_TRUE(fixture.account()->invoices()->sentInvoices().contains(second));
}

TEST_F(JobOffersModule, TheSheetActsOnTheOfferItWasOpenedFor)
{
    QKJobOffer *other = addOffer(QStringLiteral("002"), QDate(2025, 1, 5), QStringLiteral("Fence"));
    QKJobOffer *offer = showOffer(QDate(2025, 1, 6));
    module->createOrSelectInvoice();
    QWidget *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // The selection moves while the sheet is open. The answer must still go to the first offer, so
    // the result is read from that offer and not through the helper that asks for the selected
    // one.
    ASSERT_TRUE(module->selectItem(other));
    ASSERT_TRUE(answer(sheet, QStringLiteral("00001")));
    ASSERT_NE(offer->invoice(), nullptr);
    EXPECT_EQ(offer->invoice()->text(), QStringLiteral("Roof repair"));
    EXPECT_EQ(other->invoice(), nullptr);
    // The sheet that ended with a number stays until the next conversion replaces it.
    EXPECT_NE(module->comboBoxWindowController(), nullptr);
}

TEST_F(JobOffersModule, TextInThePriceFieldKeepsTheStoredPriceAndMakesNoInvoice)
{
    QKJobOffer *offer = showOffer(QDate(2025, 2, 1));
    offer->setPreliminaryPrice(QKDecimal(500));
    QLineEdit *price = module->preliminaryPriceField();
    // One input has no number at all, one has a number with a letter after it, and one has two
    // decimal points. None may be read in part, for example as 12 or 1.2.
    for (const char *typed : {"abc", "12a", "1.2.3"}) {
        SCOPED_TRACE(typed);
        price->selectAll();
        QTest::keyClicks(price, QString::fromLatin1(typed));
        // The button is clicked directly here because the conversion helper expects a sheet, and
        // none may appear.
        QTest::mouseClick(module->invoiceButton(), Qt::LeftButton);
        ASSERT_TRUE(FimboTest::runQueuedWork());
        EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr);
        EXPECT_TRUE(price->property("qkInvalidValue").toBool());
        EXPECT_EQ(offer->preliminaryPrice(), QKDecimal(500));
        EXPECT_EQ(offer->invoice(), nullptr);
    }
    // A valid number after the wrong ones clears the mark and is taken over: the invoice line gets
    // 750.5 and not the stored 500.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("750.5"));
    QKSentInvoice *invoice = convert(QStringLiteral("00001"));
    ASSERT_NE(invoice, nullptr);
    EXPECT_FALSE(price->property("qkInvalidValue").toBool());
    EXPECT_EQ(invoice->items().first()->unitPrice(), QKDecimal::fromString(QStringLiteral("750.5")));
}

TEST_F(JobOffersModule, WithoutAnOfferOrADelegateOnlyWhatCanBeDoneHappens)
{
    // Nothing selected: the command and the answers do nothing.
    module->createOrSelectInvoice();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr);
    EXPECT_FALSE(module->invoiceButton()->isEnabled());
    QKSelectorButtonItem choice(QVariant::fromValue<QObject *>(nullptr), QString(), QString());
    // With no offer selected there is nothing to set a contact on, so this call only has to return
    // without harm.
    module->contactSelectorButton(nullptr, &choice);

    // No delegate: the invoice is made and linked, only the switch is missing.
    module->setDelegate(nullptr);
    QKJobOffer *offer = showOffer(QDate(2025, 2, 1));
    EXPECT_TRUE(module->invoiceButton()->isEnabled());
    QKSentInvoice *invoice = convert(QStringLiteral("00001"));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(offer->invoice(), invoice);
    // The recording delegate was replaced by null before the conversion, so a request arriving
    // here would mean the module still used the old one.
    EXPECT_TRUE(delegate.switches.isEmpty());

    // A chosen contact is set; a choice that is not a contact clears it.
    auto *contact = new QKContact(fixture.account());
    fixture.account()->addressBook()->addContact(contact);
    QKSelectorButtonItem chosen(QVariant::fromValue<QObject *>(contact), QString(), QString());
    module->contactSelectorButton(nullptr, &chosen);
    EXPECT_EQ(offer->contact(), contact);
    // The invoice is a valid object of the wrong type, so the contact must be cleared because of
    // the type and not only for a null choice.
    QKSelectorButtonItem notAContact(QVariant::fromValue<QObject *>(invoice), QString(), QString());
    module->contactSelectorButton(nullptr, &notAContact);
    EXPECT_EQ(offer->contact(), nullptr);
}

TEST_F(JobOffersModule, TheDateShowsNoDateWithoutAnOfferAndCannotBeErased)
{
    auto *date = module->view()->findChild<QDateEdit *>(QStringLiteral("initialDateField"));
    ASSERT_NE(date, nullptr);
    // A date field always holds some date, so with no offer it shows a dash in place of a date
    // that would look real.
    EXPECT_EQ(date->text(), QStringLiteral("\u2014"));
    EXPECT_FALSE(date->isEnabled());

    QKJobOffer *offer = showOffer(QDate(2025, 2, 1));
    // The field becomes usable through the event loop, so its contents are read only after it is
    // enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->isEnabled(); }, FimboTest::patience));
    EXPECT_EQ(date->date(), QDate(2025, 2, 1));
    // The expected text is built with the field's own locale and format, so the check does not
    // depend on the language of the machine.
    EXPECT_EQ(date->text(), date->locale().toString(QDate(2025, 2, 1), date->displayFormat()));

    // Erased and saved: the offer keeps its date, and the field shows it.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(8, date->height() / 2));
    // Typed over and erased, as a user clears a field.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("1"));
    QTest::keyClick(date, Qt::Key_Backspace);
    // The editing is finished by hand here, as saving would do. The erased text is dropped and the
    // date comes back, but the field stays marked so the user can see the entry was not taken.
    module->commitEditing();
    EXPECT_EQ(offer->initialDate(), QDate(2025, 2, 1));
    EXPECT_EQ(date->date(), QDate(2025, 2, 1));
    EXPECT_TRUE(date->property("qkInvalidValue").toBool());
    EXPECT_EQ(date->text(), date->locale().toString(QDate(2025, 2, 1), date->displayFormat()));
}

TEST_F(JobOffersModule, PrintOpensThePrintSheetForTheSelectedOffer)
{
    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    ASSERT_EQ(items.size(), 1);
    // The print button is already enabled here, before any offer has been added or selected.
    EXPECT_TRUE(items.first()->button()->isEnabled());
    showOffer(QDate(2026, 3, 1));
    module->print(nullptr);
    ASSERT_NE(module->printSetupWindowController(), nullptr);
    EXPECT_EQ(module->printSetupWindowController()->printSetup()->allowedTemplateTypeNumbers(), QList<int> {4});
}

TEST(JobOfferNonNilInvoiceButtonTitleTransformer, NoInvoiceCreatesAnyInvoiceShows)
{
    // Transformers are looked up by name, so they must be registered before the lookup below can
    // find one.
    QKApplicationValueTransformers::registerAll();
    const std::shared_ptr<QKValueTransformer> transformer
        = QKValueTransformer::transformer(QStringLiteral("QKJobOfferNonNilInvoiceButtonTitleTransformer"));
    ASSERT_NE(transformer, nullptr) << "known under its class name";
    ModuleTestAccount fixture;
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00001"), 2025);
    EXPECT_EQ(transformer->transformedValue(QVariant()).toString(), QStringLiteral("Create Invoice..."));
    // This variant holds a typed pointer that is null, unlike the empty variant above. The title
    // must depend on the pointer and not on whether the variant has a value.
    EXPECT_EQ(transformer->transformedValue(QVariant::fromValue<QKSentInvoice *>(nullptr)).toString(),
        QStringLiteral("Create Invoice..."));
    // The invoice is passed as a plain QObject pointer, so the transformer has to accept it
    // without the exact type.
    EXPECT_EQ(transformer->transformedValue(QVariant::fromValue<QObject *>(invoice)).toString(),
        QStringLiteral("Show Invoice..."));
}

TEST_F(JobOffersModule, ScreenshotOfAFilledOffer)
{
    auto *contact = new QKContact(fixture.account());
    contact->setName(QStringLiteral("Dřevo Kovář a syn"));
    fixture.account()->addressBook()->addContact(contact);
    // The second offer is added first because the next helper reloads the list, which then shows
    // both.
    addOffer(QStringLiteral("002"), QDate(2025, 4, 11), QStringLiteral("Garden shed"));
    QKJobOffer *offer = showOffer(QDate(2025, 5, 20));
    offer->setText(QStringLiteral("Roof repair with new gutters"));
    offer->setContact(contact);
    offer->setPreliminaryPrice(QKDecimal::fromString(QStringLiteral("48500")));
    // Changes made after the selection reach the form and are painted through the event loop, so
    // pending events are handled before the picture is taken.
    QApplication::processEvents();
    EXPECT_EQ(module->invoiceButton()->text(), QStringLiteral("Create Invoice..."));
    FimboTest::saveScreenshot(window.get(), QStringLiteral("JobOffersModule.png"));
}

} // namespace

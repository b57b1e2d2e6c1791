/*
 * Exercises printing from the list modules of sent and received invoices: the prompt about missing
 * information, the print setup sheet, the refusal of what has no template, and the single checks
 * of an invoice's values. A shared fixture fixes the date, owns the account and hosts one module
 * at a time in a window, on which sheets are looked up. The usual path is to add an invoice, show
 * a module, select the invoice and call print(), with a ModalDriver in scope where a modal prompt
 * may appear. The last test overrides the interface language to see when the shared QR code cache
 * grows.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/printing/qr/QKSKQRCodeCache.h"
#include "QKCore/QKToday.h"
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include "FimboTest.h"
#include "ModalDriver.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Owns one module and one window at a time. A further show() or host() destroys the previous pair,
// so pointers to an earlier module must not be used afterwards.
class ListModulePrinting : public ::testing::Test
{
protected:
    // The caller has to name the type, as in show<QKSentInvoicesModule>(). A module with other
    // constructor arguments is built by the test and handed to host(), which takes ownership.
    template <typename Module> Module *show() { return host(new Module(fixture.account(), nullptr)); }

    template <typename Module> Module *host(Module *module)
    {
        // The old module is destroyed while its window still exists; the window is replaced after
        // that.
        shown.reset(module);
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(module->view());
        window->resize(1000, 600);
        window->show();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that has a result.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return module;
    }

    // A sent invoice with what `missing` does not name: "text", "items", "contact".
    QKSentInvoice *addInvoice(const QStringList &missing)
    {
        // A missing text is passed as a null QString. The number is the same on each call, so
        // tests that add several invoices tell them apart by pointer.
        QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00012"), 2026,
            missing.contains(QStringLiteral("text")) ? QString() : QStringLiteral("Consulting"));
        if (!missing.contains(QStringLiteral("items"))) {
            auto *line = new QKInvoiceItem(fixture.account());
            line->setText(QStringLiteral("Work"));
            line->setUnitCount(QKDecimal(1));
            line->setUnitPrice(QKDecimal(1000));
            invoice->addInvoiceItem(line);
        }
        if (!missing.contains(QStringLiteral("contact"))) {
            auto *contact = new QKContact(fixture.account());
            contact->setName(QStringLiteral("Alfa s.r.o."));
            fixture.account()->addressBook()->addContact(contact);
            invoice->setContact(contact);
        }
        return invoice;
    }

    QWidget *attachedSheet() const { return QKWindowController::attachedSheet(window.get()); }

    // The fatal assertion leaves this helper only; after a timeout the calling test goes on with
    // its next line.
    void waitUntilNoSheet() const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(attachedSheet() == nullptr); }, FimboTest::patience));
    }

    // Declared first, so that the date is already fixed when the account is built. Destruction
    // runs the other way: the window, the module, the account the module works on, and the date
    // last.
    QKToday::Fixed today {QDate(2026, 3, 10)};
    ModuleTestAccount fixture;
    std::unique_ptr<QKModule> shown;
    std::unique_ptr<QWidget> window;
};

TEST_F(ListModulePrinting, MissingInformationIsListedInTheOrderOfTheChecksAndCancelPrintsNothing)
{
    struct Case
    {
        const char *name;
        QStringList missing;
        QString informative;
    };
    // The first two cases name the contact first, yet the expected lists run Text, Items, Contact,
    // so the order has to come from the module's checks and not from the way the invoice was
    // built.
    const QList<Case> cases {
        {"everything", {QStringLiteral("contact"), QStringLiteral("text"), QStringLiteral("items")},
            QStringLiteral("\u2022 Text\n\u2022 Items\n\u2022 Contact")},
        {"the text and the contact", {QStringLiteral("contact"), QStringLiteral("text")},
            QStringLiteral("\u2022 Text\n\u2022 Contact")},
        {"the lines", {QStringLiteral("items")}, QStringLiteral("\u2022 Items")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKSentInvoice *invoice = addInvoice(c.missing);
        auto *module = show<QKSentInvoicesModule>();
        ASSERT_TRUE(module->selectItem(invoice));
        {
            // The driver has to exist before print(), because the prompt is answered while print()
            // is still running; its records are read directly afterwards.
            ModalDriver responder(QStringLiteral("Cancel"));
            module->print(nullptr);
            EXPECT_EQ(responder.messages,
                QStringList {QStringLiteral(
                    "This document seems to be missing the following information. Do you want to proceed?")});
            EXPECT_EQ(responder.informativeTexts, QStringList {c.informative});
        }
        // A sheet opened by queued work would not be there yet, so the queue is run before its
        // absence is checked.
        ASSERT_TRUE(FimboTest::runQueuedWork());
        EXPECT_EQ(module->printSetupWindowController(), nullptr);
        EXPECT_EQ(attachedSheet(), nullptr);

        // "Continue" goes on to the sheet.
        {
            ModalDriver responder(QStringLiteral("Continue"));
            module->print(nullptr);
            EXPECT_EQ(responder.messages.size(), 1);
        }
        // The sheet is left open here; the next round's show() replaces both the module and the
        // window that carry it.
        ASSERT_TRUE(module->printSetupWindowController());
        EXPECT_EQ(attachedSheet(), module->printSetupWindowController()->window());
    }
}

TEST_F(ListModulePrinting, ACompleteInvoiceGoesStraightToTheSheetWhichCancelDismisses)
{
    QKSentInvoice *invoice = addInvoice({});
    auto *module = show<QKSentInvoicesModule>();
    ASSERT_TRUE(module->selectItem(invoice));
    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.constFirst()->button()->isEnabled());
    {
        ModalDriver responder;
        // Clicking the first toolbar item has to lead to the sheet just as print() does. With
        // nothing missing, the driver must not record a message.
        QTest::mouseClick(items.constFirst()->button(), Qt::LeftButton);
        EXPECT_TRUE(responder.messages.isEmpty());
    }
    auto *controller = qobject_cast<QKBasicDocumentPrintSetupWindowController *>(module->printSetupWindowController());
    ASSERT_TRUE(controller) << "the basic sheet is every list module's default";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return bool((attachedSheet()) == (controller->window())); }, FimboTest::patience));

    // A second print replaces the kept sheet: one sheet per module.
    QPointer<QKPrintSetupWindowController> first = controller;
    module->print(nullptr);
    // The QPointer turns null when the replaced controller is destroyed. That may come later than
    // the return of print(), hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(first.isNull()); }, FimboTest::patience));
    ASSERT_TRUE(module->printSetupWindowController());

    QPointer<QKPrintSetupWindowController> second = module->printSetupWindowController();
    QTest::mouseClick(second->window()->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    // The module lets go of the controller at once, while the sheet and the controller object may
    // take longer to disappear, so those two are waited for.
    EXPECT_EQ(module->printSetupWindowController(), nullptr);
    waitUntilNoSheet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(second.isNull()); }, FimboTest::patience));
}

TEST_F(ListModulePrinting, WhatCannotPrintBeepsOrIsRefusedWithAnAlert)
{
    // Nothing selected: a beep, no alert, no sheet.
    auto *sent = show<QKSentInvoicesModule>();
    {
        ModalDriver responder;
        sent->print(nullptr);
        EXPECT_TRUE(responder.messages.isEmpty());
    }
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(attachedSheet(), nullptr);

    // A received invoice paid by transfer has no template type.
    auto *invoice = new QKReceivedInvoice(fixture.account());
    // The invoice gets a text, a line and a contact, so that a prompt about missing information
    // cannot stand in for the refusal tested here.
    invoice->setItemID(QStringLiteral("00001"));
    invoice->setYear(2026);
    invoice->setText(QStringLiteral("Rent"));
    auto *contact = new QKContact(fixture.account());
    fixture.account()->addressBook()->addContact(contact);
    invoice->setContact(contact);
    auto *line = new QKInvoiceItem(fixture.account());
    line->setText(QStringLiteral("March"));
    invoice->addInvoiceItem(line);
    fixture.account()->invoices()->addReceivedInvoice(invoice);
    // This destroys the module behind `sent`, which must not be used from here on.
    auto *received = show<QKReceivedInvoicesModule>();
    ASSERT_TRUE(received->selectItem(invoice));
    received->print(nullptr);
    QMessageBox *alert = nullptr;
    // The cast is part of the condition, so a sheet of another kind does not end the wait. On
    // success `alert` is set for the checks that follow.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bool((alert = qobject_cast<QMessageBox *>(attachedSheet())) != nullptr); }, FimboTest::patience));
    EXPECT_EQ(alert->text(), QStringLiteral("This type of print is not supported."));
    EXPECT_EQ(received->printSetupWindowController(), nullptr);
    alert->buttons().constFirst()->click();
    waitUntilNoSheet();

    // Paid in cash it prints as a cash receipt.
    invoice->setPaymentType(1);
    // The same invoice is still selected, so the payment type is the one difference from the
    // refused print.
    received->print(nullptr);
    auto *controller
        = qobject_cast<QKBasicDocumentPrintSetupWindowController *>(received->printSetupWindowController());
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->typesPopUpButton()->itemArray().size(), 1);
    EXPECT_EQ(controller->selectedTemplateType(), QKPrintTemplateType::CashReceipt);
}

// Runs the check objects directly on an invoice, without a module or a window. Each is built from
// a title and the name of the property it looks at.
TEST_F(ListModulePrinting, TheChecksOfTextsListsAndValues)
{
    using Module = QKListBasedModule;
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00001"), 2026);
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        std::shared_ptr<const Module::ValidationKeyPath> check;
        bool passes;
    };
    // Returns the change as a function instead of making it, so that it happens in the loop, right
    // before the check it belongs to.
    const auto text = [invoice](const QString &value) { return [invoice, value] { invoice->setText(value); }; };
    const auto string
        = std::make_shared<Module::StringValidationKeyPath>(QStringLiteral("Text"), QStringLiteral("text"));
    const auto optionalString
        = std::make_shared<Module::OptionalStringValidationKeyPath>(QStringLiteral("Text"), QStringLiteral("text"));
    const auto items
        = std::make_shared<Module::CollectionValidationKeyPath>(QStringLiteral("Items"), QStringLiteral("items"));
    const auto contact
        = std::make_shared<Module::OptionalValidationKeyPath>(QStringLiteral("Contact"), QStringLiteral("contact"));
    // The cases share one invoice and depend on their order: "no lines" has to run before "a line"
    // adds one, and "no contact" before "a contact" sets one. Blanks are not trimmed, so two
    // spaces pass where an empty string fails.
    const QList<Case> cases {
        {"blanks are a text", text(QStringLiteral("  ")), string, true},
        {"an empty text is none", text(QStringLiteral("")), string, false},
        {"an empty optional text fails", text(QStringLiteral("")), optionalString, false},
        {"a missing optional text fails", text(QString()), optionalString, false},
        {"an optional text", text(QStringLiteral("x")), optionalString, true},
        {"no lines", [] {}, items, false},
        {"a line", [this, invoice] { invoice->addInvoiceItem(new QKInvoiceItem(fixture.account())); }, items, true},
        {"no contact", [] {}, contact, false},
        {"a contact",
            [this, invoice] {
                auto *someone = new QKContact(fixture.account());
                fixture.account()->addressBook()->addContact(someone);
                invoice->setContact(someone);
            },
            contact, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        EXPECT_EQ(c.check->validate(invoice), c.passes);
    }
}

// The sent invoices under an interface language of the test's choice: this launch's is fixed.
class InterfaceLanguageSentInvoicesModule : public QKSentInvoicesModule
{
public:
    InterfaceLanguageSentInvoicesModule(QKAccount *account, QString identifier)
        : QKSentInvoicesModule(account, nullptr)
        , m_identifier(std::move(identifier))
    { }

protected:
    // Hands back the identifier exactly as the test gave it, which allows values such as "skx".
    QString interfaceLocalizationIdentifier() const override { return m_identifier; }

private:
    QString m_identifier;
};

TEST_F(ListModulePrinting, OnlyASlovakInterfaceFeedsTheSlovakCodeCacheBeforeItsSheet)
{
    QKSentInvoice *invoice = addInvoice({});
    // The invoice gets a bank account with an IBAN, so that the cases differ only in language,
    // payment type and selection.
    auto *bankAccount = new QKBankAccount(fixture.account());
    bankAccount->setIban(QStringLiteral("SK3112000000198742637541"));
    fixture.account()->bank()->addBankAccount(bankAccount);
    invoice->setBankAccount(bankAccount);
    // The cache is shared and may already hold codes from elsewhere, so the cases compare its
    // count before and after printing instead of expecting fixed numbers.
    QKSKQRCodeCache &cache = QKSKQRCodeCache::shared();
    struct Case
    {
        const char *name;
        const char *identifier;
        bool selected;
        int paymentType;
        bool feeds;
    };
    // The first five cases vary the language alone, and just the exact identifier "sk" feeds the
    // cache. The last two keep "sk" and show that payment type 1 or a missing selection still
    // prevents it.
    const Case cases[] = {
        {"a Slovak interface", "sk", true, 0, true},
        {"one that merely starts with sk", "sk_SK", true, 0, false},
        {"another", "skx", true, 0, false},
        {"Czech", "cs", true, 0, false},
        {"English", "en", true, 0, false},
        {"a cash invoice has no code", "sk", true, 1, false},
        {"nothing selected", "sk", false, 0, false},
    };
    // Incremented before use: the first case gets 202600101 and the seventh 202600107.
    int symbol = 202600100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A symbol of its own, so that a code fed now is a new one.
        invoice->setVariableSymbol(QString::number(++symbol));
        invoice->setPaymentType(c.paymentType);
        auto *module
            = host(new InterfaceLanguageSentInvoicesModule(fixture.account(), QString::fromLatin1(c.identifier)));
        if (c.selected) {
            ASSERT_TRUE(module->selectItem(invoice));
        }
        // Taken after the selection, so that only what print() adds is counted.
        const int before = cache.count();
        {
            ModalDriver responder;
            module->print(nullptr);
            EXPECT_TRUE(responder.messages.isEmpty());
        }
        EXPECT_EQ(cache.count(), before + (c.feeds ? 1 : 0));
        // The list module's print goes on as always: the sheet for a selected invoice.
        EXPECT_EQ(module->printSetupWindowController() != nullptr, c.selected);
        // An open sheet is dismissed before the next round replaces the module and window it
        // belongs to. Without a selection there is none to dismiss.
        if (QKPrintSetupWindowController *sheet = module->printSetupWindowController()) {
            QTest::mouseClick(
                sheet->window()->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
            waitUntilNoSheet();
        }
    }
}

} // namespace

/*
 * Checks the detail pane of a sent invoice: the choice of the bank account, the dates and symbol
 * that derive from the sent date, and the agreement between the pane's total and the list. New
 * invoices are made through the number sheet, so the module's own defaults apply, while others are
 * put straight into the account. Tests show the module, select an invoice, act on a widget and
 * then compare the model with what is displayed. Switching between invoices shows that the pane
 * leaves nothing behind from the previous one.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboTest.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Taken once at the start and used for the invoices added directly to the account.
const int ThisYear = QKToday::date().year();

// show() must run before the helpers that read the pane or create an invoice, as they go through
// the module and its window; adding bank accounts needs only the account.
class SentInvoicePane : public ::testing::Test
{
protected:
    // Sheets are attached to this window, which is why createInvoice() asks it for them.
    void show()
    {
        module = std::make_unique<QKSentInvoicesModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(1000, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The order of the calls matters: without a default, new invoices are expected to use the
    // account that was added first.
    QKBankAccount *addBankAccount(const QString &name)
    {
        auto *bankAccount = new QKBankAccount(fixture.account());
        bankAccount->setName(name);
        fixture.account()->bank()->addBankAccount(bankAccount);
        return bankAccount;
    }

    QKBankAccountsPopUpButton *bankAccountButton() const
    {
        return module->view()->findChild<QKBankAccountsPopUpButton *>(QStringLiteral("bankAccountPopUpButton"));
    }

    // Gives an empty text when no item is selected at all, which differs from the item "None" that
    // stands for an invoice without a bank account.
    QString shownBankAccount() const
    {
        QAction *item = bankAccountButton()->selectedItem();
        return item ? item->text() : QString();
    }

    // Through the number sheet, as the user makes one.
    QKSentInvoice *createInvoice(const QString &itemID)
    {
        // Only opens the sheet; the invoice exists once the sheet has been confirmed.
        module->createListItem();
        QWidget *sheet = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, 15000))
            return nullptr;
        sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(itemID);
        sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        // Waits for this sheet to go, not for there to be none, so another sheet taking its place
        // also ends the wait.
        if (!QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window.get()) != sheet; }, 15000))
            return nullptr;
        // Relies on the module selecting the invoice it has just made. Null means that a sheet did
        // not appear or close in time, or that no sent invoice is selected.
        return qobject_cast<QKSentInvoice *>(module->selectedItem());
    }

    // The account has to outlive the module, so it is declared before it and destroyed after it.
    ModuleTestAccount fixture;
    std::unique_ptr<QKSentInvoicesModule> module;
    std::unique_ptr<QWidget> window;
};

} // namespace

// Goes through the three cases on one account: no bank account, two without a default, and two
// with one. Both the invoice and the pop-up are checked each time.
TEST_F(SentInvoicePane, NewInvoiceIsPaidToTheDefaultElseTheFirstBankAccount)
{
    show();
    QKSentInvoice *none = createInvoice(QStringLiteral("00001"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->bankAccount(), nullptr);
    EXPECT_EQ(shownBankAccount(), QStringLiteral("None"));

    QKBankAccount *first = addBankAccount(QStringLiteral("Current"));
    QKBankAccount *savings = addBankAccount(QStringLiteral("Savings"));
    QKSentInvoice *toFirst = createInvoice(QStringLiteral("00002"));
    ASSERT_NE(toFirst, nullptr);
    EXPECT_EQ(toFirst->bankAccount(), first);
    EXPECT_EQ(shownBankAccount(), QStringLiteral("Current"));

    // The second account is made the default, so the result cannot be confused with the fallback
    // to the first.
    fixture.account()->bank()->setDefaultBankAccount(savings);
    QKSentInvoice *toDefault = createInvoice(QStringLiteral("00003"));
    ASSERT_NE(toDefault, nullptr);
    EXPECT_EQ(toDefault->bankAccount(), savings);
    EXPECT_EQ(shownBankAccount(), QStringLiteral("Savings"));
}

// Two invoices, one with a bank account and one without, are selected in turn to see that reading
// and writing stay with the selected one.
TEST_F(SentInvoicePane, BankAccountPopUpFollowsTheSelectedInvoiceAndWritesTheChoice)
{
    QKBankAccount *current = addBankAccount(QStringLiteral("Current"));
    QKBankAccount *savings = addBankAccount(QStringLiteral("Savings"));
    QKSentInvoice *paid = fixture.addInvoice(QStringLiteral("00001"), ThisYear, QStringLiteral("Paid"));
    paid->setBankAccount(savings);
    QKSentInvoice *unset = fixture.addInvoice(QStringLiteral("00002"), ThisYear, QStringLiteral("Unset"));
    show();

    ASSERT_TRUE(module->selectItem(paid));
    EXPECT_EQ(shownBankAccount(), QStringLiteral("Savings"));
    // An invoice without one must not show the previous invoice's account.
    ASSERT_TRUE(module->selectItem(unset));
    EXPECT_EQ(shownBankAccount(), QStringLiteral("None"));

    // Triggering the item has the effect of choosing it from the menu, without opening it.
    for (QAction *item : bankAccountButton()->itemArray()) {
        if (item->text() == QStringLiteral("Current"))
            item->trigger();
    }
    EXPECT_EQ(unset->bankAccount(), current);
    // The choice was made for the other invoice; this one must keep its own account, also when it
    // is shown again.
    EXPECT_EQ(paid->bankAccount(), savings);
    ASSERT_TRUE(module->selectItem(paid));
    EXPECT_EQ(shownBankAccount(), QStringLiteral("Savings"));

    for (QAction *item : bankAccountButton()->itemArray()) {
        if (item->text() == QStringLiteral("None"))
            item->trigger();
    }
    // "None" is a real choice that clears the account on the invoice, not just a label for an
    // empty state.
    EXPECT_EQ(paid->bankAccount(), nullptr);

    EXPECT_TRUE(bankAccountButton()->isEnabled());
    // Takes the invoice away from the controller directly, and the button has to react to that
    // alone.
    module->objectController()->setContent(nullptr);
    EXPECT_FALSE(bankAccountButton()->isEnabled()) << "no invoice, nothing to choose for";
    ASSERT_TRUE(module->selectItem(paid));
    EXPECT_TRUE(bankAccountButton()->isEnabled());
}

// The dates and the symbol are set when the invoice is made. Changing the sent date in the pane
// later must not derive them again, as they may have been agreed or printed by then.
TEST_F(SentInvoicePane, EditingTheSentDateKeepsTheDerivedDatesAndVariableSymbol)
{
    show();
    QKSentInvoice *invoice = createInvoice(QStringLiteral("00007"));
    ASSERT_NE(invoice, nullptr);
    const QDate due = invoice->payDueDate();
    const QDate supply = invoice->dateOfTaxableSupply();
    const QString variableSymbol = invoice->variableSymbol();
    // Without these two, the comparisons at the end could pass on empty values and prove nothing.
    ASSERT_TRUE(due.isValid());
    ASSERT_FALSE(variableSymbol.isEmpty());

    // Forty days back is always another month, so dates derived again would differ from the ones
    // kept.
    const QDate moved = invoice->sentDate().addDays(-40);
    module->view()->findChild<QDateEdit *>(QStringLiteral("sentDateField"))->setDate(moved);
    ASSERT_TRUE(module->commitEditing());
    EXPECT_EQ(invoice->sentDate(), moved);
    EXPECT_EQ(invoice->payDueDate(), due);
    EXPECT_EQ(invoice->dateOfTaxableSupply(), supply);
    EXPECT_EQ(invoice->variableSymbol(), variableSymbol);
}

TEST_F(SentInvoicePane, ListShowsTheTotalAsThePaneDoes)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale saved;
    // Set before the module is built, so both texts are formatted with the separators expected
    // below.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00001"), ThisYear, QStringLiteral("Consulting"));
    auto *line = new QKInvoiceItem(fixture.account());
    line->setUnitCount(QKDecimal(1));
    line->setUnitPrice(QKDecimal::fromString(QStringLiteral("4378")));
    // With type 1 the price already includes VAT, so one piece at 4378 gives a total of 4,378.00
    // without any rate being set.
    line->setUnitPriceType(1);
    invoice->addInvoiceItem(line);
    show();
    ASSERT_TRUE(module->selectItem(invoice));

    const QString pane = module->view()->findChild<QLineEdit *>(QStringLiteral("totalVATInclusiveField"))->text();
    EXPECT_EQ(pane, QStringLiteral("4,378.00"));
    QAbstractItemModel *list = module->tableView()->model();
    // Stays empty if no row holds the invoice, and the comparison below then fails instead of
    // passing unnoticed.
    QString subtitle;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QModelIndex index = list->index(row, 0);
        // The row is found by the object it stands for, not by its position, so other rows in the
        // list do not matter.
        if (index.data(QKListBasedModuleTableViewDataSource::ObjectRole).value<QObject *>() == invoice)
            subtitle = index.data(QKListBasedModuleTableViewDataSource::SubtitleRole).toString();
    }
    EXPECT_EQ(subtitle, pane);
    QLocale::setDefault(saved);
}

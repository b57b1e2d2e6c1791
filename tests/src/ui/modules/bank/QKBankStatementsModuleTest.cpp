/*
 * Checks the bank statements module against model objects built by hand: what it lists, what its
 * commands do with and without a bank account, how its two popovers open and close, how items are
 * edited and removed, and how a bad import file is turned away. A test usually fills the fixture
 * account first and then calls show(), which builds the module and puts its view into an exposed
 * window. From there the test calls the module directly and reads the outcome back from the module
 * or the model. Questions to the user block the call that asks them, so a ModalDriver is created
 * before such a call.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/bankfiles/QKGPCFile.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboTest.h"
#include "ModalDriver.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKBalanceViewController.h"
#include "ui/controllers/QKCashMovementViewController.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/modules/bank/QKBankStatementsModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The helpers add to one shared account, so the order of their calls is the order in which the
// module finds the data. No module exists until show() has run.
class BankStatementsModule : public ::testing::Test
{
protected:
    QKBankAccount *addBankAccount(const QString &name)
    {
        auto *bankAccount = new QKBankAccount(fixture.account());
        bankAccount->setName(name);
        fixture.account()->bank()->addBankAccount(bankAccount);
        return bankAccount;
    }

    QKBankStatement *addStatement(QKBankAccount *bankAccount, const char *number, const QDate &date)
    {
        auto *statement = new QKBankStatement(fixture.account());
        bankAccount->addBankStatement(statement);
        // The number is read as Latin-1, which is enough for digits, while item texts below go
        // through UTF-8 because they hold Czech letters.
        statement->setItemID(QLatin1String(number));
        statement->setDate(date);
        return statement;
    }

    // Price and rate are whole numbers here, so 12100 with rate 21 means a price of 12100 at 21
    // percent VAT. Left out, the last two arguments give an item that is not invested and has no
    // VAT.
    QKBankStatementItem *addItem(
        QKBankStatement *statement, const char *text, int price, bool expense, bool invested = false, int rate = 0)
    {
        auto *item = new QKBankStatementItem(fixture.account());
        item->setText(QString::fromUtf8(text));
        item->setPrice(QKDecimal(price));
        item->setItemType(expense ? QKBankStatementItem::Expense : QKBankStatementItem::Income);
        item->setIsInvestment(invested);
        item->setVATPercentage(QKDecimal(rate));
        statement->addItem(item);
        return item;
    }

    void show()
    {
        // The module reads the account from here on. A second call would replace the module and
        // the window of the first.
        module = std::make_unique<QKBankStatementsModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        // The commands that open a popover take a widget as their sender. This button fills that
        // role and, as a child of the window, is deleted with it.
        sender = new QPushButton(window.get());
        layout->addWidget(sender);
        window->resize(1100, 620);
        window->show();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Keeps the order of the module's own list, so a comparison with it checks sorting as well as
    // content.
    QStringList listedNumbers() const
    {
        QStringList numbers;
        for (QKObject *item : module->allItems())
            numbers << item->itemID();
        return numbers;
    }

    // Members are destroyed in reverse order: the window first, then the module, and the account
    // they work on last.
    ModuleTestAccount fixture;
    std::unique_ptr<QKBankStatementsModule> module;
    std::unique_ptr<QWidget> window;
    QPushButton *sender = nullptr;
};

} // namespace

TEST_F(BankStatementsModule, ListsTheStatementsOfTheChosenBankAccount)
{
    const int year = QKToday::date().year();
    QKBankAccount *current = addBankAccount(QStringLiteral("Běžný"));
    QKBankAccount *savings = addBankAccount(QStringLiteral("Spořicí"));
    // Both accounts get a statement 00001, but only the first has 00002. After the switch to the
    // second account, the missing 00002 proves that the list was filled anew.
    addStatement(current, "00001", QDate(year, 1, 31));
    addStatement(current, "00002", QDate(year, 2, 28));
    addStatement(savings, "00001", QDate(year, 1, 31));
    show();
    // Nobody has chosen an account yet: the module starts with the one added first.
    EXPECT_EQ(module->selectedBankAccount(), current);
    EXPECT_EQ(listedNumbers(), (QStringList {QStringLiteral("00001"), QStringLiteral("00002")}));
    // With 00001 and 00002 taken, the first suggestion is 00003, again five digits wide. value(0)
    // gives an empty string if there is no suggestion, so the check fails without reading past the
    // end.
    EXPECT_EQ(module->suggestedNumbersForNewItem().value(0), QStringLiteral("00003"));

    module->bankAccountsPopUpButton()->setSelectedBankAccount(savings);
    EXPECT_EQ(listedNumbers(), QStringList {QStringLiteral("00001")});
    // The switch also moves the selection, here to the only statement of the new account.
    EXPECT_EQ(module->selectedEntity(), savings->bankStatements().first());

    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    QStringList titles;
    // A title is optional. A missing one becomes an empty string, which makes the comparison below
    // fail and show its position.
    for (const auto &item : items)
        titles << item->title().value_or(QString());
    EXPECT_EQ(titles,
        (QStringList {
            QStringLiteral("State"), QStringLiteral("Cash Movements"), QStringLiteral("Add to Investments...")}));
}

TEST_F(BankStatementsModule, WithoutABankAccountTheCommandsChangeNothing)
{
    // The account has no bank account at this point, so each command below has to return without a
    // target to work on.
    show();
    EXPECT_EQ(module->selectedBankAccount(), nullptr);
    EXPECT_TRUE(module->allItems().isEmpty());
    module->calculateState(sender);
    module->showCashMovements(sender);
    module->createBankStatementItem();
    module->invest(sender);
    // No open panel: the import needs an account to make its statement in.
    module->importGPCFile();
    EXPECT_FALSE(module->bankBalancePopover()->isShown());
    EXPECT_FALSE(module->cashMovementsPopover()->isShown());
    // Shows that none of the calls above left a question or a file panel open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A new statement would belong to no account: the list's "+" and the imports wait for one.
    EXPECT_FALSE(module->view()->findChild<QWidget *>(QStringLiteral("addButton"))->isEnabled());
    EXPECT_FALSE(module->view()->findChild<QWidget *>(QStringLiteral("importBankStatementButton"))->isEnabled());

    // This account arrives while the module is already on screen. The module takes it up through
    // the event loop, hence the wait, and then enables the button for new statements.
    auto *bankAccount = new QKBankAccount(fixture.account());
    fixture.account()->bank()->addBankAccount(bankAccount);
    EXPECT_TRUE(QTest::qWaitFor([&] { return module->selectedBankAccount() == bankAccount; }, FimboTest::patience));
    EXPECT_TRUE(module->view()->findChild<QWidget *>(QStringLiteral("addButton"))->isEnabled());
}

TEST_F(BankStatementsModule, StateAndCashMovementsToggleTheirPopovers)
{
    addBankAccount(QStringLiteral("Běžný"));
    show();
    module->calculateState(sender);
    // The popover may need a turn of the event loop to appear, so opening is waited for, while
    // closing is checked straight after the second call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->bankBalancePopover()->isShown(); }, FimboTest::patience));
    EXPECT_TRUE(qobject_cast<QKBalanceViewController *>(module->bankBalancePopover()->contentViewController()));
    module->calculateState(sender);
    EXPECT_FALSE(module->bankBalancePopover()->isShown());

    module->showCashMovements(sender);
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->cashMovementsPopover()->isShown(); }, FimboTest::patience));
    EXPECT_TRUE(qobject_cast<QKCashMovementViewController *>(module->cashMovementsPopover()->contentViewController()));
    module->showCashMovements(sender);
    EXPECT_FALSE(module->cashMovementsPopover()->isShown());
    // Closing this popover also drops its content controller.
    EXPECT_EQ(module->cashMovementsPopover()->contentViewController(), nullptr);
}

TEST_F(BankStatementsModule, ItemsAreAddedAskedBeforeRemovalAndKeepTheirRateInThePriceEditor)
{
    QKBankAccount *bankAccount = addBankAccount(QStringLiteral("Běžný"));
    QKBankStatement *statement = addStatement(bankAccount, "00001", QDate(2025, 3, 31));
    // The price includes VAT: 12100 at 21 percent is 10000 plus 2100 of tax.
    QKBankStatementItem *rent = addItem(statement, "Nájem", 12100, true, false, 21);
    show();
    // The item calls below work on the selected statement, so the test stops if it cannot be
    // selected.
    ASSERT_TRUE(module->selectItem(statement));

    module->itemsArrayController()->setSelectedObjects({rent});
    const QKPrice price = module->originalPriceForPriceEditorButton(nullptr);
    EXPECT_EQ(price.vatPercentage(), QKDecimal(21));
    EXPECT_EQ(price.VATInclusive(), QKDecimal(12100));
    // Hands back the very price that was read, as when the editor is closed untouched. A rate lost
    // on the way would show up in the item afterwards.
    module->priceEditorButton(nullptr, price);
    EXPECT_EQ(rent->VATPercentage(), QKDecimal(21)) << "opening and closing the editor changes nothing";
    EXPECT_EQ(rent->price(), QKDecimal(12100));
    // The answer follows the selected item: the rent is an expense, while the item created next
    // starts as income and gives false.
    EXPECT_TRUE(module->incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(nullptr));

    module->createBankStatementItem();
    ASSERT_EQ(statement->items().size(), 2);
    EXPECT_EQ(module->selectedStatementItem(), statement->items().last());
    EXPECT_FALSE(module->incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(nullptr));

    // Creating the item moved the selection to it. The rent has to be selected again, or the
    // question would name the new item.
    module->itemsArrayController()->setSelectedObjects({rent});
    {
        // The driver lives only in this block, so its Cancel cannot answer the question that the
        // next block expects to confirm.
        ModalDriver responder(QStringLiteral("Cancel"));
        module->removeBankStatementItem();
        EXPECT_EQ(responder.messages,
            QStringList {QStringLiteral("Do you really want to remove bank statement item 'Nájem'?")});
    }
    EXPECT_EQ(statement->items().size(), 2);
    {
        ModalDriver responder(QStringLiteral("Remove"));
        module->removeBankStatementItem();
    }
    ASSERT_EQ(statement->items().size(), 1);
    // Compares addresses only, so the removed item is not read.
    EXPECT_NE(statement->items().first(), rent);
}

TEST_F(BankStatementsModule, ARefusedFileMakesNoStatementAndSaysWhy)
{
    QKBankAccount *bankAccount = addBankAccount(QStringLiteral("Běžný"));
    show();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("broken.gpc"));
    {
        // The inner block closes the file, which writes its buffered bytes to disk before the
        // import opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("075short\r\n");
    }
    QString message;
    {
        // Without an answer waiting, the message would block the call below.
        ModalDriver responder(QStringLiteral("OK"));
        // The reader is passed as a function together with the path, so no file panel takes part.
        module->importStatementFile(path, &QKGPCFile::fromFile);
        message = responder.messages.value(0);
    }
    EXPECT_EQ(message, QStringLiteral("The bank statement “broken.gpc” cannot be imported."));
    EXPECT_TRUE(bankAccount->bankStatements().isEmpty());
    // The refusal comes before the import window is set up, so there is no controller left to
    // close.
    EXPECT_EQ(module->bankStatementFileImportWindowController(), nullptr);
}

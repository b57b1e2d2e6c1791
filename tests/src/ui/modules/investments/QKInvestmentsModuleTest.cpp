/*
 * Checks that investments come only from bank statement lines, show up in the module with their
 * write-off, and release those lines when removed. addLines() puts two expenses in the account,
 * invest() runs the investment maker over them, and show() opens the module on the same account.
 * Lines and investment share state: an invested line is flagged and no longer counts towards the
 * available value until its investment is removed. The investment can be made before or after
 * show(), and the tests use both orders.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestmentValue.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "KeyTyping.h"
#include "ModalDriver.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKInvestmentMakerViewController.h"
#include "ui/controllers/_QKInvoiceItemMakerItem.h"
#include "ui/modules/investments/QKInvestmentsModule.h"
#include "ui/views/QKDeepDisablingView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Holds an account, the module over it and a window for the module's view. Tests can prepare lines
// and investments without opening the window.
class InvestmentsModule : public ::testing::Test
{
protected:
    // Two expense items of a bank statement, not invested yet.
    QList<QKPotentialInvestmentItem *> addLines()
    {
        auto *bankAccount = new QKBankAccount(fixture.account());
        bankAccount->setName(QStringLiteral("Běžný"));
        fixture.account()->bank()->addBankAccount(bankAccount);
        auto *statement = new QKBankStatement(fixture.account());
        bankAccount->addBankStatement(statement);
        statement->setItemID(QStringLiteral("00001"));
        QList<QKPotentialInvestmentItem *> lines;
        // The two prices add up to 55000, the figure the price, remaining value and write-off
        // checks below are built on.
        for (int price : {30000, 25000}) {
            auto *item = new QKBankStatementItem(fixture.account());
            item->setText(QStringLiteral("Soustruh"));
            item->setPrice(QKDecimal(price));
            item->setItemType(QKBankStatementItem::Expense);
            statement->addItem(item);
            lines.append(item);
        }
        // The items belong to the statement by now; the list only gives callers access to them in
        // the order they were added.
        return lines;
    }

    // What the investment maker makes of every line, as the user confirms it.
    QKInvestmentItem *invest(const QList<QKPotentialInvestmentItem *> &lines)
    {
        // The maker lives only for this call, so what callers get back is the item in the
        // account's investments, not something the maker holds.
        QKInvestmentMakerViewController maker(fixture.account(), lines, QDate(2025, 3, 5), QStringLiteral("Soustruh"));
        // Each row is switched on, so that both lines go into a single investment.
        for (_QKInvoiceItemMakerItem *row : maker.items())
            row->setIsEnabled(true);
        // Has to exist before addInvestmentItem(), which may ask for confirmation; it answers with
        // the button "Add".
        ModalDriver responder(QStringLiteral("Add"));
        // The count tells whether an investment was made. If it did not grow, the result is null
        // rather than an older item, so callers check it.
        const qsizetype before = fixture.account()->investments()->items().size();
        maker.addInvestmentItem();
        const QList<QKInvestmentItem *> &items = fixture.account()->investments()->items();
        return items.size() > before ? items.last() : nullptr;
    }

    // Being void lets it use ASSERT_TRUE; a failure leaves only this method, not the calling test.
    void show()
    {
        module = std::make_unique<QKInvestmentsModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(900, 520);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Declared first and so destroyed last, after the window and the module that was built on its
    // account.
    ModuleTestAccount fixture;
    std::unique_ptr<QKInvestmentsModule> module;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(InvestmentsModule, WithoutInvestmentsItSaysWhereTheyComeFromAndOffersNoWayToMakeOne)
{
    show();
    auto *cover = module->view()->findChild<QKDeepDisablingView *>(QStringLiteral("detailView"));
    ASSERT_NE(cover, nullptr);
    // With nothing to show, the detail view is disabled and carries the two hint lines instead.
    EXPECT_FALSE(cover->isEnabled());
    EXPECT_EQ(
        cover->hintLines(), (QStringList {QStringLiteral("Add items"), QStringLiteral("through other modules.")}));
    FimboTest::saveScreenshot(window.get(), QStringLiteral("investments-module-empty.png"));

    EXPECT_TRUE(module->toolbarItemsForToolbarView(nullptr).isEmpty());
    // isHidden() asks whether the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(module->view()->findChild<QPushButton *>(QStringLiteral("addButton"))->isHidden());
    // Commands are compared by object name, so the check does not depend on the wording of the
    // menu. Removing has to remain available.
    QStringList commands;
    for (QAction *item : module->view()->findChild<QMenu *>(QStringLiteral("itemMenu"))->actions())
        commands << item->objectName();
    EXPECT_FALSE(commands.contains(QStringLiteral("createListItem")));
    EXPECT_FALSE(commands.contains(QStringLiteral("duplicate")));
    EXPECT_FALSE(commands.contains(QStringLiteral("importItem")));
    EXPECT_TRUE(commands.contains(QStringLiteral("removeSelectedItem")));

    // Reached some other way, they change nothing.
    module->createListItem();
    invest(addLines());
    // The list has to take in the new investment before it can be selected below.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    ASSERT_TRUE(module->selectItem(fixture.account()->investments()->items().first()));
    module->duplicate();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    // The one investment is the one from invest(): createListItem() before it and duplicate()
    // after it added nothing.
    EXPECT_EQ(fixture.account()->investments()->items().size(), 1);
    EXPECT_EQ(module->allItems().size(), 1);
}

TEST_F(InvestmentsModule, AnInvestmentTheMakerAddsShowsAtOnceWithItsWriteOff)
{
    const QList<QKPotentialInvestmentItem *> lines = addLines();
    show();
    QKInvestmentItem *investment = invest(lines);
    ASSERT_NE(investment, nullptr);
    // Listed without a reload: the table takes it from the context's change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->selectItem(investment); }, FimboTest::patience));
    auto *cover = module->view()->findChild<QKDeepDisablingView *>(QStringLiteral("detailView"));
    EXPECT_TRUE(cover->isEnabled());
    // Reads a label or, if there is none of that name, a line edit, so the name must belong to one
    // of the two. The widget is read anew on every call, which lets the wait below poll it.
    auto text = [&](const char *name) {
        if (auto *label = module->view()->findChild<QLabel *>(QLatin1String(name)))
            return label->text();
        return module->view()->findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    EXPECT_EQ(text("textField"), QStringLiteral("Soustruh"));
    // 30000 + 25000 = 55000, the price of both lines together.
    EXPECT_EQ(text("priceField"), QStringLiteral("55,000.00"));
    EXPECT_EQ(text("numberOfYearsField"), QStringLiteral("2"));
    EXPECT_EQ(text("writtenOffLabel"), QStringLiteral("0.00"));
    EXPECT_EQ(text("remainingValueLabel"), QStringLiteral("55,000.00"));
    // The price spread over two years: 55000 / 2 = 27500. Nothing is written off yet, so the
    // remaining value is still the full price.
    EXPECT_EQ(text("currentWriteOffAmountLabel"), QStringLiteral("27,500.00"));

    // A text that is no year count keeps the stored one and marks the field; a number is taken.
    auto *years = module->view()->findChild<QLineEdit *>(QStringLiteral("numberOfYearsField"));
    years->setFocus();
    years->selectAll();
    // The Czech word for five: a number written as a word is refused too, and the stored 2 stays.
    FimboTest::typeText(years, QStringLiteral("pět"));
    EXPECT_FALSE(module->commitEditing());
    EXPECT_EQ(investment->numberOfYears(), 2);
    EXPECT_TRUE(years->property("qkInvalidValue").toBool());
    years->selectAll();
    QTest::keyClicks(years, QStringLiteral("5"));
    EXPECT_TRUE(module->commitEditing());
    EXPECT_EQ(investment->numberOfYears(), 5);
    // 55000 / 5 = 11000. The label may refresh after the commit has returned, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return text("currentWriteOffAmountLabel") == QStringLiteral("11,000.00"); }, FimboTest::patience));
    FimboTest::saveScreenshot(window.get(), QStringLiteral("investments-module.png"));
}

TEST_F(InvestmentsModule, RemovingAnInvestmentFreesItsLinesForAnother)
{
    const QList<QKPotentialInvestmentItem *> lines = addLines();
    QKInvestmentItem *investment = invest(lines);
    ASSERT_NE(investment, nullptr);
    for (QKPotentialInvestmentItem *line : lines)
        EXPECT_TRUE(line->isInvestment_Temp());
    // Invested lines count for nothing here; once the investment is removed, the same call gives
    // 55000.
    EXPECT_EQ(QKInvestmentValue::valueOfItems(lines, false), QKDecimal());
    // Saved before the removal, so the save at the end has both the deletion and the new
    // investment to deal with.
    ASSERT_FALSE(fixture.context()->save());
    show();
    ASSERT_TRUE(module->selectItem(investment));

    // The question first; Cancel keeps it.
    QWidget *sheet = nullptr;
    // Runs one removal up to the answer: ask, wait for the sheet, check its question, click the
    // titled button and wait until no sheet is attached. An ASSERT that fails inside leaves only
    // the lambda.
    auto answer = [&](const QString &title) {
        module->removeSelectedItem();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, FimboTest::patience));
        EXPECT_EQ(qobject_cast<QMessageBox *>(sheet)->text(), QStringLiteral("Do you really want to delete 00001?"));
        for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
            if (button->text() == title)
                button->click();
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, FimboTest::patience));
    };
    answer(QStringLiteral("Cancel"));
    // Cancel must leave the investment in place, as the second call needs it to ask again.
    EXPECT_EQ(fixture.account()->investments()->items().size(), 1);
    answer(QStringLiteral("Remove"));
    EXPECT_TRUE(fixture.account()->investments()->items().isEmpty());
    EXPECT_TRUE(module->allItems().isEmpty());
    // Removing the investment also has to clear the flag on its lines, otherwise they could not be
    // offered again.
    for (QKPotentialInvestmentItem *line : lines)
        EXPECT_FALSE(line->isInvestment_Temp());

    // Offered again, they make a new investment.
    EXPECT_EQ(QKInvestmentValue::valueOfItems(lines, false), QKDecimal(55000));
    QKInvestmentItem *again = invest(lines);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->price(), QKDecimal(55000));
    // Both lines are sources of the new investment, just as they were of the removed one.
    EXPECT_EQ(again->sourceItems().size(), 2);
    EXPECT_FALSE(fixture.context()->save());
}

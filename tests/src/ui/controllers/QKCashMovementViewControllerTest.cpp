/*
 * Checks a view that lists the cash movements of one bank account, comparing what it shows and
 * selects with what the model stores. A test fills the accounts first, then calls show(), and only
 * then acts through the pop-up, the named fields or the controller's create and remove methods.
 * Dialogs are answered by a ModalDriver, which has to exist before the call that raises them and
 * which keeps the texts it met.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierBalance.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "ModalDriver.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKCashMovementViewController.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// Starts with two bank accounts and no controller. listed(), choose() and field() go through the
// controller, so they may be called only after show().
class CashMovements : public ::testing::Test
{
protected:
    CashMovements()
    {
        main = addBankAccount(QStringLiteral("Main"));
        savings = addBankAccount(QStringLiteral("Savings"));
    }

    QKBankAccount *addBankAccount(const QString &name)
    {
        auto *bankAccount = new QKBankAccount(fixture.account());
        bankAccount->setName(name);
        fixture.account()->bank()->addBankAccount(bankAccount);
        return bankAccount;
    }

    // The movement joins its account through setBankAccount() alone, with no separate add call.
    // Direction 0 is the default; the other value used here, 1, is counted by the balance as money
    // going out.
    QKCashMovement *addMovement(QKBankAccount *bankAccount, const QDate &date, const char *amount, int direction = 0)
    {
        auto *movement = new QKCashMovement(fixture.account());
        movement->setBankAccount(bankAccount);
        movement->setDate(date);
        movement->setAmount(dec(amount));
        movement->setDirection(direction);
        return movement;
    }

    // Returns void because ASSERT_TRUE leaves by a plain return. A failure ends this helper, not
    // the test that called it.
    void show(QKBankAccount *bankAccount)
    {
        controller = std::make_unique<QKCashMovementViewController>(bankAccount);
        controller->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->view()));
    }

    QList<QKCashMovement *> listed() const
    {
        return controller->arrayController()->arrangedObjectsOf<QKCashMovement>();
    }

    // Chooses the pop-up's item titled `title` as the user does.
    void choose(const QString &title)
    {
        // Triggering the action emits the signal a click would, so the controller's handling runs
        // too. The search stops at the first match, so titles have to be unique.
        for (QAction *item : controller->bankAccountPopUpButton()->itemArray()) {
            if (item->text() == title) {
                item->trigger();
                return;
            }
        }
        FAIL() << "no item " << title.toStdString();
    }

    template <typename T> T *field(const char *name) const
    {
        return controller->view()->findChild<T *>(QString::fromLatin1(name));
    }

    ModuleTestAccount fixture;
    QKBankAccount *main = nullptr;
    QKBankAccount *savings = nullptr;
    // Declared last and so destroyed first, while the account it works on still exists.
    std::unique_ptr<QKCashMovementViewController> controller;
};

TEST_F(CashMovements, TheListIsNewestFirstAndANewMovementStandsOnTopWhateverItsDate)
{
    QKCashMovement *january = addMovement(main, QDate(2024, 1, 5), "100");
    QKCashMovement *march = addMovement(main, QDate(2024, 3, 1), "300");
    // Dated 2031 so that sorting by date alone would put a movement dated today second, not on
    // top.
    QKCashMovement *later = addMovement(main, QDate(2031, 1, 1), "900");
    // Lies between the other dates but belongs to Savings, so it must be absent from the three
    // listed below.
    addMovement(savings, QDate(2024, 2, 1), "7");
    show(main);
    EXPECT_EQ(controller->bankAccountPopUpButton()->selectedBankAccount(), main);
    EXPECT_EQ(listed(), (QList<QKCashMovement *> {later, march, january}));
    EXPECT_EQ(controller->selectedCashMovement(), later);

    controller->_createCashMovement();
    ASSERT_EQ(listed().size(), 4);
    QKCashMovement *fresh = listed().first();
    EXPECT_EQ(fresh->bankAccount(), main);
    EXPECT_EQ(fresh->date(), QKToday::date());
    EXPECT_EQ(controller->selectedCashMovement(), fresh);
    EXPECT_EQ(listed().mid(1), (QList<QKCashMovement *> {later, march, january}));
}

TEST_F(CashMovements, AnotherAccountListsItsOwnMovementsAndNoneChangesNothing)
{
    addMovement(main, QDate(2024, 1, 5), "100");
    QKCashMovement *older = addMovement(savings, QDate(2023, 6, 1), "50");
    QKCashMovement *newer = addMovement(savings, QDate(2024, 6, 1), "60");
    QKBankAccount *empty = addBankAccount(QStringLiteral("Empty"));
    show(main);

    choose(QStringLiteral("Savings"));
    EXPECT_EQ(controller->selectedBankAccount(), savings);
    EXPECT_EQ(listed(), (QList<QKCashMovement *> {newer, older}));
    EXPECT_EQ(controller->selectedCashMovement(), newer);

    // "None" stands for no account. Choosing it is ignored: Savings stays selected and its two
    // movements stay listed.
    choose(QStringLiteral("None"));
    EXPECT_EQ(controller->selectedBankAccount(), savings);
    EXPECT_EQ(listed(), (QList<QKCashMovement *> {newer, older}));

    choose(QStringLiteral("Empty"));
    EXPECT_EQ(controller->selectedBankAccount(), empty);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(controller->selectedCashMovement(), nullptr);
    // Nothing selected: removing only beeps.
    ModalDriver responder(QStringLiteral("Remove"));
    controller->_removeCashMovement();
    // Queued work runs before the messages are checked, so a confirmation posted for later would
    // be noticed as well.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(responder.messages.isEmpty());
}

TEST_F(CashMovements, RemovalActsOnTheMovementItsConfirmationAskedAbout)
{
    QKCashMovement *kept = addMovement(main, QDate(2024, 1, 5), "100");
    QKCashMovement *removed = addMovement(main, QDate(2024, 3, 1), "300");
    show(main);
    ASSERT_EQ(controller->selectedCashMovement(), removed);
    {
        ModalDriver responder(QStringLiteral("Cancel"));
        controller->_removeCashMovement();
        EXPECT_EQ(responder.messages,
            QStringList {QStringLiteral("Do you really want to remove the selected cash movement?")});
    }
    EXPECT_FALSE(removed->isDeleted());
    EXPECT_EQ(listed().size(), 2);
    {
        ModalDriver responder(QStringLiteral("Remove"));
        controller->_removeCashMovement();
    }
    EXPECT_TRUE(removed->isDeleted());
    // Removal also detaches the movement from its bank account, so the view's list and the model's
    // list agree.
    EXPECT_EQ(removed->bankAccount(), nullptr);
    EXPECT_EQ(listed(), QList<QKCashMovement *> {kept});
    EXPECT_EQ(main->cashMovements(), QList<QKCashMovement *> {kept});
}

TEST_F(CashMovements, TextInTheAmountLeavesTheStoredAmountAndMarksTheField)
{
    QKCashMovement *movement = addMovement(main, QDate(2024, 1, 5), "100", 0);
    show(main);
    auto *amount = field<QLineEdit>("amountField");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), QStringLiteral("100.00"));
    amount->selectAll();
    // The third character is the letter O, not a zero, so the text is no number. Typing over the
    // selection replaces "100.00", and Return commits it.
    QTest::keyClicks(amount, QStringLiteral("12O0"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(movement->amount(), dec("100"));
    EXPECT_TRUE(amount->property("qkInvalidValue").toBool());
    // A new movement is not made while the field holds what cannot be stored.
    controller->_createCashMovement();
    EXPECT_EQ(listed().size(), 1);

    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("1200.50"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(movement->amount(), dec("1200.50"));
    EXPECT_FALSE(amount->property("qkInvalidValue").toBool());
    // The direction field writes the sign convention the balance counts by.
    auto *direction = field<QComboBox>("directionField");
    // The Down key moves from item 0 to item 1, stored as direction 1. The movement is dated 5
    // January 2024, so the 2024 balance reports its 1200.50 as out.
    QTest::keyClick(direction, Qt::Key_Down);
    EXPECT_EQ(movement->direction(), 1);
    EXPECT_EQ(QKCashierBalance(fixture.account(), 2024).cashMovementsOut(), dec("1200.50"));
}

TEST_F(CashMovements, AMovementWithoutABankAccountIsRefusedWithAMessage)
{
    addMovement(main, QDate(2024, 1, 5), "100");
    show(main);
    // The listed account goes while the popover is open.
    ASSERT_FALSE(fixture.context()->deleteObject(main));
    ASSERT_TRUE(main->isDeleted());
    // Counted over the whole context and after the deletion, so a movement left over from the
    // refused creation would show even if no list held it.
    const qsizetype before = fixture.context()->fetchObjects<QKCashMovement>().size();
    {
        ModalDriver responder(QStringLiteral("OK"));
        controller->_createCashMovement();
        EXPECT_EQ(responder.messages, QStringList {QStringLiteral("The cash movement cannot be added.")});
    }
    EXPECT_EQ(fixture.context()->fetchObjects<QKCashMovement>().size(), before);
}

} // namespace

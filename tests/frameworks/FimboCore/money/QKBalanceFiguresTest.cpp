/*
 * Checks how income, expenses and cash movements add up to a closing balance for a cash register
 * and for a bank account. Both ledgers are fed the same calls, so differences in their movement
 * totals come from the ledger kind alone. Expected figures are compared as normalised text.
 */
#include "FimboCore/money/QKBalanceFigures.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKBalanceFigures, SignsIncomeExpenseAndMovementsPerLedger)
{
    // The same withdrawal of 2000 and deposit of 1500 seen from both sides.
    QKBalanceFigures cash(QKBalanceFigures::Ledger::CashRegister, dec("1000"));
    QKBalanceFigures bank(QKBalanceFigures::Ledger::BankAccount, dec("50000.10"));
    for (QKBalanceFigures *figures : {&cash, &bank}) {
        figures->addIncome(dec("500"));
        // The flag picks the side: false adds to income (500 + 250.50 = 750.5), true to expense
        // (300 + 0.01 = 300.01).
        figures->addEntry(dec("250.50"), false);
        figures->addExpense(dec("300"));
        figures->addEntry(dec("0.01"), true);
        figures->addCashMovement(dec("2000"), QKCashMovementDirection::BankToCash);
        figures->addCashMovement(dec("1500"), QKCashMovementDirection::CashToBank);
    }
    EXPECT_EQ(txt(cash.income), "750.5");
    EXPECT_EQ(txt(cash.expense), "300.01");
    EXPECT_EQ(txt(cash.cashMovementsIn), "2000");
    EXPECT_EQ(txt(cash.cashMovementsOut), "1500");
    // 1000 + 750.5 - 300.01 + 2000 - 1500 = 1950.49.
    EXPECT_EQ(txt(cash.closingBalance()), "1950.49");

    EXPECT_EQ(txt(bank.cashMovementsIn), "1500");
    EXPECT_EQ(txt(bank.cashMovementsOut), "2000");
    EXPECT_EQ(txt(bank.closingBalance()), "49950.59");

    EXPECT_EQ(QKBalanceFigures::cashMovementDirectionFromInt(1), QKCashMovementDirection::CashToBank);
    // An unknown number gives an empty optional, not a default direction.
    EXPECT_FALSE(QKBalanceFigures::cashMovementDirectionFromInt(2).has_value());
}

TEST(QKBalanceFigures, NegativeMovementCountsOnTheSideItsSignSays)
{
    QKBalanceFigures cash(QKBalanceFigures::Ledger::CashRegister);
    // Minus 200 into the cash register is booked as 200 out of it, so both movement totals stay
    // non-negative.
    cash.addCashMovement(dec("-200"), QKCashMovementDirection::BankToCash);
    EXPECT_EQ(txt(cash.cashMovementsIn), "0");
    EXPECT_EQ(txt(cash.cashMovementsOut), "200");
    EXPECT_EQ(txt(cash.closingBalance()), "-200");
}

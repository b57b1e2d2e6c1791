/*
 * Adds up a ledger's income, expense and cash movements and works out its closing balance. Entries
 * go to income or expense by a flag, while a cash movement is first turned into its signed effect
 * on this ledger and then booked as in or out. The closing balance is computed from the sums on
 * each call.
 */
#include "FimboCore/money/QKBalanceFigures.h"

#include "FimboCore/money/QKMoneyRounding.h"

QKBalanceFigures::QKBalanceFigures(Ledger ledger, const QKDecimal &openingBalance)
    : ledger(ledger)
    , openingBalance(openingBalance)
{ }

void QKBalanceFigures::addIncome(const QKDecimal &amount)
{
    // The sign is kept: 500 and then -200 leave an income of 300.
    income = income.adding(amount, QKMoneyRounding::exact());
}

void QKBalanceFigures::addExpense(const QKDecimal &amount)
{
    expense = expense.adding(amount, QKMoneyRounding::exact());
}

void QKBalanceFigures::addEntry(const QKDecimal &amount, bool isExpense)
{
    if (isExpense)
        addExpense(amount);
    else
        addIncome(amount);
}

void QKBalanceFigures::addCashMovement(const QKDecimal &amount, QKCashMovementDirection direction)
{
    const QKDecimal effect = cashMovementEffect(amount, direction, ledger);
    // A movement counts by the way the money goes, so a negative amount typed into a
    // withdrawal still lands on the side its sign says.
    if (effect.isNegative())
        cashMovementsOut = cashMovementsOut.subtracting(effect, QKMoneyRounding::exact());
    else
        cashMovementsIn = cashMovementsIn.adding(effect, QKMoneyRounding::exact());
}

QKDecimal QKBalanceFigures::closingBalance() const
{
    const auto exact = QKMoneyRounding::exact();
    return openingBalance.adding(income, exact)
        .subtracting(expense, exact)
        .adding(cashMovementsIn, exact)
        .subtracting(cashMovementsOut, exact);
}

QKDecimal QKBalanceFigures::cashMovementEffect(
    const QKDecimal &amount, QKCashMovementDirection direction, Ledger ledger)
{
    const bool intoCash = direction == QKCashMovementDirection::BankToCash;
    // The same movement has opposite signs in the two ledgers: a withdrawal of 500 gives +500 in
    // the cash register and -500 in the bank account.
    const bool intoLedger = ledger == Ledger::CashRegister ? intoCash : !intoCash;
    return intoLedger ? amount : amount.negated();
}

std::optional<QKCashMovementDirection> QKBalanceFigures::cashMovementDirectionFromInt(int value)
{
    // Matched case by case instead of cast, so a stored 2 gives nothing rather than an enum value
    // without a name.
    switch (value) {
    case int(QKCashMovementDirection::BankToCash):
        return QKCashMovementDirection::BankToCash;
    case int(QKCashMovementDirection::CashToBank):
        return QKCashMovementDirection::CashToBank;
    default:
        return std::nullopt;
    }
}

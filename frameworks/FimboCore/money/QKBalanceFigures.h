#pragma once

#include "QKCore/QKDecimal.h"

#include <optional>

// The stored values of `QKCashMovement.direction`.
enum class QKCashMovementDirection : int {
    BankToCash = 0, // a withdrawal: into the cash register, out of the bank account
    CashToBank = 1, // a deposit: out of the cash register, into the bank account
};

// The figures of a balance over a year: the opening balance, income and expense (amounts as
// the documents give them), cash movements in and out, and the closing balance. All sums are
// exact.
struct QKBalanceFigures
{
    enum class Ledger {
        CashRegister,
        BankAccount,
    };

    Ledger ledger = Ledger::CashRegister;
    QKDecimal openingBalance;
    QKDecimal income;
    QKDecimal expense;
    QKDecimal cashMovementsIn;
    QKDecimal cashMovementsOut;

    QKBalanceFigures() = default;
    explicit QKBalanceFigures(Ledger ledger, const QKDecimal &openingBalance = {});

    void addIncome(const QKDecimal &amount);
    void addExpense(const QKDecimal &amount);
    void addEntry(const QKDecimal &amount, bool isExpense);
    void addCashMovement(const QKDecimal &amount, QKCashMovementDirection direction);

    // opening + income − expense + movements in − movements out.
    QKDecimal closingBalance() const;

    // What a cash movement adds to `ledger` (negative when money leaves it).
    static QKDecimal cashMovementEffect(const QKDecimal &amount, QKCashMovementDirection direction, Ledger ledger);
    // The stored direction, or nothing for a value that is neither 0 nor 1.
    static std::optional<QKCashMovementDirection> cashMovementDirectionFromInt(int value);
};

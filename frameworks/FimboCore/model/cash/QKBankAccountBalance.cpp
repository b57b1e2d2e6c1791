/*
 * Sorts an account's statements and cash movements into figures by year, then derives the asked
 * year's balance from them.
 */
#include "FimboCore/model/cash/QKBankAccountBalance.h"

#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/money/QKBalanceYears.h"

QKBankAccountBalance::QKBankAccountBalance(QKBankAccount *bankAccount, int year, QObject *parent)
    : QKBalance(year, QKBalanceFigures::Ledger::BankAccount, parent)
{
    // The base constructor's figures then stand.
    if (!bankAccount)
        return;
    QKBalanceYears years(QKBalanceFigures::Ledger::BankAccount);
    for (const QKBankStatement *statement : bankAccount->bankStatements()) {
        // Earlier years form the opening balance: for 2024, a 2023 statement counts and a 2025 one
        // does not.
        if (statement->year() > year)
            continue;
        QKBalanceFigures &figures = years.figuresOfYear(statement->year());
        figures.addIncome(statement->income());
        figures.addExpense(statement->expense());
    }
    for (const QKCashMovement *movement : bankAccount->cashMovements()) {
        const std::optional<QKCashMovementDirection> direction
            = QKBalanceFigures::cashMovementDirectionFromInt(movement->direction());
        // Movements have no year of their own, so the date decides.
        if (direction && movement->date().year() <= year)
            years.figuresOfYear(movement->date().year()).addCashMovement(movement->amount(), *direction);
    }
    m_figures = years.balanceOfYear(year);
}

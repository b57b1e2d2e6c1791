#include "FimboCore/model/cash/QKBankAccountBalance.h"

#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/cash/QKCashMovement.h"

QKBankAccountBalance::QKBankAccountBalance(QKBankAccount *bankAccount, int year, QObject *parent)
    : QKBalance(year, QKBalanceFigures::Ledger::BankAccount, parent)
{
    if (!bankAccount)
        return;
    QKBalanceFigures earlier(QKBalanceFigures::Ledger::BankAccount);
    for (const QKBankStatement *statement : bankAccount->bankStatements()) {
        QKBalanceFigures *figures = statement->year() < year ? &earlier
            : statement->year() == year                      ? &m_figures
                                                             : nullptr;
        if (!figures)
            continue;
        figures->addIncome(statement->income());
        figures->addExpense(statement->expense());
    }
    for (const QKCashMovement *movement : bankAccount->cashMovements()) {
        const std::optional<QKCashMovementDirection> direction
            = QKBalanceFigures::cashMovementDirectionFromInt(movement->direction());
        if (!direction)
            continue;
        if (movement->date().year() < year)
            earlier.addCashMovement(movement->amount(), *direction);
        else if (movement->date().year() == year)
            m_figures.addCashMovement(movement->amount(), *direction);
    }
    m_figures.openingBalance = earlier.closingBalance();
}

/*
 * Takes the figures from the cashier's shared cache; without an account or cashier, those of the
 * base constructor stand.
 */
#include "FimboCore/model/cash/QKCashierBalance.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierBalanceCache.h"

QKCashierBalance::QKCashierBalance(QKAccount *account, int year, QObject *parent)
    : QKBalance(year, QKBalanceFigures::Ledger::CashRegister, parent)
{
    if (QKCashier *cashier = account ? account->cashier() : nullptr)
        m_figures = cashier->balanceCache()->balanceOfYear(year);
}

#pragma once

#include "FimboCore/money/QKBalanceFigures.h"

#include <map>

// A ledger's own figures year by year (each year opening at zero), and from them the balance
// of a year: its opening balance is what all earlier years left, their closing balances
// chained from zero. The cash register and the bank accounts carry a year over by this one
// rule.
class QKBalanceYears
{
public:
    explicit QKBalanceYears(QKBalanceFigures::Ledger ledger = QKBalanceFigures::Ledger::CashRegister);

    QKBalanceFigures::Ledger ledger() const { return m_ledger; }
    // The year's own figures, empty until something is added.
    QKBalanceFigures &figuresOfYear(int year);
    void clearYear(int year) { m_years.erase(year); }
    void clear() { m_years.clear(); }

    // What the years before `year` leave to it: Σ of their closing balances.
    QKDecimal carriedInto(int year) const;
    // The year's figures with the opening balance carried from the earlier years.
    QKBalanceFigures balanceOfYear(int year) const;

private:
    QKBalanceFigures::Ledger m_ledger;
    std::map<int, QKBalanceFigures> m_years;
};

/*
 * Keeps one set of figures per year and derives each opening balance from the years before.
 */
#include "FimboCore/money/QKBalanceYears.h"

#include "FimboCore/money/QKMoneyRounding.h"

QKBalanceYears::QKBalanceYears(QKBalanceFigures::Ledger ledger)
    : m_ledger(ledger)
{ }

QKBalanceFigures &QKBalanceYears::figuresOfYear(int year)
{
    return m_years.try_emplace(year, m_ledger).first->second;
}

QKDecimal QKBalanceYears::carriedInto(int year) const
{
    QKDecimal carried;
    // The map is sorted by year, so the loop can stop at the first later one. Closings of 100 and
    // -30 carry 70 forward.
    for (auto it = m_years.cbegin(); it != m_years.cend() && it->first < year; ++it)
        carried = carried.adding(it->second.closingBalance(), QKMoneyRounding::exact());
    return carried;
}

QKBalanceFigures QKBalanceYears::balanceOfYear(int year) const
{
    const auto found = m_years.find(year);
    // Works on a copy, so the stored year keeps its zero opening and nothing is counted twice.
    QKBalanceFigures figures = found != m_years.cend() ? found->second : QKBalanceFigures(m_ledger);
    figures.openingBalance = carriedInto(year);
    return figures;
}

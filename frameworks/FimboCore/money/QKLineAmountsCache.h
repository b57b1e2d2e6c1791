#pragma once

#include "FimboCore/money/QKLineAmounts.h"

#include <QDate>

// A line's amounts kept between reads, with the base date and payer setting they were computed
// at (neither tells the line when it changes, so every read compares them).
//
// Why it exists: a document list reads the totals of thousands of invoices at once, and the
// totals are summed over these kept amounts where they lie; computing each line afresh on every
// read would cost most of a list's time.
class QKLineAmountsCache
{
public:
    // The kept amounts when they were computed at `baseDate` and `paysVAT`, else nullptr.
    const QKLineAmounts *find(const QDate &baseDate, bool paysVAT) const
    {
        return m_valid && m_baseDate == baseDate && m_paysVAT == paysVAT ? &m_amounts : nullptr;
    }
    const QKLineAmounts &store(const QKLineAmounts &amounts, const QDate &baseDate, bool paysVAT)
    {
        m_amounts = amounts;
        m_baseDate = baseDate;
        m_paysVAT = paysVAT;
        m_valid = true;
        return m_amounts;
    }
    // Recomputed at the next read.
    void invalidate() { m_valid = false; }

private:
    bool m_valid = false;
    bool m_paysVAT = true;
    QDate m_baseDate;
    QKLineAmounts m_amounts;
};

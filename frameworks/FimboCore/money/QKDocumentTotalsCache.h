#pragma once

#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include <span>

// A document's totals kept between reads, with what they were computed under: the rounded-sum
// rule and the payer setting, neither of which tells the document when it changes.
//
// Why it exists: a document list reads the totals of thousands of invoices at once. Kept totals
// are answered as they are; a recompute sums the lines' own cached amounts where they lie, into
// the kept totals, whose summary list keeps its buffer, so it copies no line and allocates
// nothing.
class QKDocumentTotalsCache
{
public:
    // The kept totals when they were computed under `rule` and `paysVAT`, else nullptr.
    const QKDocumentTotals *find(const QKRoundingRule &rule, bool paysVAT) const
    {
        return m_valid && m_rule == rule && m_paysVAT == paysVAT ? &m_totals : nullptr;
    }
    // The totals over `lines`, kept under `rule` and `paysVAT`.
    const QKDocumentTotals &store(
        std::span<const QKLineAmounts *const> lines, const QKRoundingRule &rule, bool paysVAT);
    // Recomputed at the next read.
    void invalidate() { m_valid = false; }

private:
    QKDocumentTotals m_totals;
    QKRoundingRule m_rule;
    bool m_paysVAT = true;
    bool m_valid = false;
};

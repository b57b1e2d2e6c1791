/*
 * Refills the kept totals in place and records the conditions find() compares; the returned
 * reference shows the next store() too.
 */
#include "FimboCore/money/QKDocumentTotalsCache.h"

const QKDocumentTotals &QKDocumentTotalsCache::store(
    std::span<const QKLineAmounts *const> lines, const QKRoundingRule &rule, bool paysVAT)
{
    m_totals.recompute(lines, rule);
    m_rule = rule;
    m_paysVAT = paysVAT;
    m_valid = true;
    return m_totals;
}

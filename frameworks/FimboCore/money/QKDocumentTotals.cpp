#include "FimboCore/money/QKDocumentTotals.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Lines are summed per rate and the rates then into the totals: a document has a handful of
// rates, so a linear search beats any map, and each line is added once. The sums stay on the
// stack until the result is built.
// Fills `totals` afresh; its summary list keeps its buffer when nobody shares it, so a cached
// figure recomputed in place allocates nothing.
template <typename LineAt>
void computeTotals(QKDocumentTotals &totals, qsizetype count, LineAt lineAt, const QKRoundingRule &roundedSumRule)
{
    const auto exact = QKMoneyRounding::exact();
    QVarLengthArray<QKVATRateSummary, 4> sums;
    for (qsizetype i = 0; i < count; ++i) {
        const QKLineAmounts &line = lineAt(i);
        QKVATRateSummary *entry = nullptr;
        for (QKVATRateSummary &summary : sums) {
            if (summary.vatPercentage == line.vatPercentage) {
                entry = &summary;
                break;
            }
        }
        if (!entry) {
            sums.append({line.vatPercentage, {}, {}, {}, 0});
            entry = &sums.back();
        }
        entry->VATExclusive = entry->VATExclusive.adding(line.VATExclusive, exact);
        entry->VAT = entry->VAT.adding(line.VAT, exact);
        entry->VATInclusive = entry->VATInclusive.adding(line.VATInclusive, exact);
        ++entry->lineCount;
    }
    std::sort(sums.begin(), sums.end(),
              [](const QKVATRateSummary &a, const QKVATRateSummary &b) { return a.vatPercentage > b.vatPercentage; });
    QKDecimal exclusive, vat, inclusive;
    for (const QKVATRateSummary &summary : std::as_const(sums)) {
        exclusive = exclusive.adding(summary.VATExclusive, exact);
        vat = vat.adding(summary.VAT, exact);
        inclusive = inclusive.adding(summary.VATInclusive, exact);
    }
    totals.VATExclusive = exclusive;
    totals.VAT = vat;
    totals.VATInclusive = inclusive;
    totals.vatSummary.clear();
    totals.vatSummary.reserve(sums.size());
    for (const QKVATRateSummary &summary : std::as_const(sums))
        totals.vatSummary.append(summary);
    totals.lineCount = int(count);
    if (count > 0) {
        totals.roundedSum = QKMoneyRounding::roundedSum(inclusive, roundedSumRule);
        totals.roundingDifference = totals.roundedSum->subtracting(inclusive, exact);
    } else {
        totals.roundedSum.reset();
        totals.roundingDifference = QKDecimal();
    }
}

} // namespace

QKDocumentTotals QKDocumentTotals::compute(const QList<QKLineAmounts> &lines, const QKRoundingRule &roundedSumRule)
{
    QKDocumentTotals totals;
    computeTotals(
        totals, lines.size(), [&lines](qsizetype i) -> const QKLineAmounts & { return lines[i]; }, roundedSumRule);
    return totals;
}

QKDocumentTotals QKDocumentTotals::computeOverLines(const QList<const QKLineAmounts *> &lines,
                                                    const QKRoundingRule &roundedSumRule)
{
    QKDocumentTotals totals;
    totals.recomputeOverLines(lines, roundedSumRule);
    return totals;
}

void QKDocumentTotals::recomputeOverLines(const QList<const QKLineAmounts *> &lines,
                                          const QKRoundingRule &roundedSumRule)
{
    computeTotals(
        *this, lines.size(), [&lines](qsizetype i) -> const QKLineAmounts & { return *lines[i]; }, roundedSumRule);
}

void QKDocumentTotals::recomputeOverLines(const QKLineAmounts *const *lines, qsizetype count,
                                          const QKRoundingRule &roundedSumRule)
{
    computeTotals(
        *this, count, [lines](qsizetype i) -> const QKLineAmounts & { return *lines[i]; }, roundedSumRule);
}

const QKVATRateSummary *QKDocumentTotals::summaryForRate(const QKDecimal &vatPercentage) const
{
    for (const QKVATRateSummary &summary : vatSummary) {
        if (summary.vatPercentage == vatPercentage)
            return &summary;
    }
    return nullptr;
}

QKDecimal QKDocumentTotals::combinedValue(const QList<QKAdvanceBillAmount> &bills)
{
    QKDecimal sum;
    for (const QKAdvanceBillAmount &bill : bills)
        sum = sum.adding(bill.value, QKMoneyRounding::exact());
    return sum;
}

QKDecimal QKDocumentTotals::paidValue(const QList<QKAdvanceBillAmount> &bills)
{
    QKDecimal sum;
    for (const QKAdvanceBillAmount &bill : bills) {
        if (bill.isPaid)
            sum = sum.adding(bill.value, QKMoneyRounding::exact());
    }
    return sum;
}

QKDecimal QKDocumentTotals::remainingToPay(const QKDecimal &roundedSum, const QList<QKAdvanceBillAmount> &bills)
{
    return roundedSum.subtracting(paidValue(bills), QKMoneyRounding::exact());
}

QKDecimal QKDocumentTotals::proposedAdvanceBillValue(const QKDecimal &roundedSum, const QKDecimal &combinedValue)
{
    if (combinedValue.isZero())
        return roundedSum.multiplying(QKDecimal(5, 1), QKMoneyRounding::exact());
    return roundedSum.subtracting(combinedValue, QKMoneyRounding::exact());
}

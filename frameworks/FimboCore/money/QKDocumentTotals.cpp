#include "FimboCore/money/QKDocumentTotals.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Lines are summed per rate and the rates then into the totals: a document has a handful of
// rates, so a linear search beats any map, and each line is added once. The sums stay on the
// stack until the result is built.
template <typename LineAt>
QKDocumentTotals computeTotals(qsizetype count, LineAt lineAt, const QKRoundingRule &roundedSumRule)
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
    QKDocumentTotals totals;
    for (const QKVATRateSummary &summary : std::as_const(sums)) {
        totals.VATExclusive = totals.VATExclusive.adding(summary.VATExclusive, exact);
        totals.VAT = totals.VAT.adding(summary.VAT, exact);
        totals.VATInclusive = totals.VATInclusive.adding(summary.VATInclusive, exact);
    }
    totals.vatSummary = QList<QKVATRateSummary>(sums.cbegin(), sums.cend());
    totals.lineCount = int(count);
    if (count > 0) {
        totals.roundedSum = QKMoneyRounding::roundedSum(totals.VATInclusive, roundedSumRule);
        totals.roundingDifference = totals.roundedSum->subtracting(totals.VATInclusive, exact);
    }
    return totals;
}

} // namespace

QKDocumentTotals QKDocumentTotals::compute(const QList<QKLineAmounts> &lines, const QKRoundingRule &roundedSumRule)
{
    return computeTotals(
        lines.size(), [&lines](qsizetype i) -> const QKLineAmounts & { return lines[i]; }, roundedSumRule);
}

QKDocumentTotals QKDocumentTotals::computeOverLines(const QList<const QKLineAmounts *> &lines,
                                                    const QKRoundingRule &roundedSumRule)
{
    return computeTotals(
        lines.size(), [&lines](qsizetype i) -> const QKLineAmounts & { return *lines[i]; }, roundedSumRule);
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

/*
 * Adds up line amounts that are already rounded into sums per rate and document totals, and works
 * out what advance bills leave to pay. compute() fills a fresh object through recompute(), which
 * also refills an existing one and overwrites all its fields, so nothing of earlier totals
 * survives. Rounding happens only for the amount to pay and for the half proposed as a first bill;
 * the other sums are exact. The bill helpers keep no state and take the rounded sum from the
 * caller.
 */
#include "FimboCore/money/QKDocumentTotals.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

QKDecimal paidValue(const QList<QKAdvanceBillAmount> &bills)
{
    QKDecimal sum;
    for (const QKAdvanceBillAmount &bill : bills) {
        if (bill.isPaid)
            sum = sum.adding(bill.value, QKMoneyRounding::exact());
    }
    return sum;
}

} // namespace

QKDocumentTotals QKDocumentTotals::compute(
    std::span<const QKLineAmounts *const> lines, const QKRoundingRule &roundedSumRule)
{
    QKDocumentTotals totals;
    totals.recompute(lines, roundedSumRule);
    return totals;
}

// Lines are summed per rate and the rates then into the totals: a document has a handful of
// rates, so a linear search beats any map, and each line is added once. The sums stay on the
// stack until the result is built; the summary list keeps its buffer when nobody shares it.
void QKDocumentTotals::recompute(std::span<const QKLineAmounts *const> lines, const QKRoundingRule &roundedSumRule)
{
    const auto exact = QKMoneyRounding::exact();
    QVarLengthArray<QKVATRateSummary, 4> sums;
    for (const QKLineAmounts *line : lines) {
        QKVATRateSummary *entry = nullptr;
        for (QKVATRateSummary &summary : sums) {
            if (summary.vatPercentage == line->vatPercentage) {
                entry = &summary;
                break;
            }
        }
        if (!entry) {
            sums.append({line->vatPercentage, {}, {}, {}, 0});
            // Taken after the append, because a fifth rate moves the array from the stack to the
            // heap; the pointer is not kept beyond this line's pass.
            entry = &sums.back();
        }
        entry->VATExclusive = entry->VATExclusive.adding(line->VATExclusive, exact);
        entry->VAT = entry->VAT.adding(line->VAT, exact);
        entry->VATInclusive = entry->VATInclusive.adding(line->VATInclusive, exact);
        ++entry->lineCount;
    }
    // Lines of one rate are merged by now, so an unstable sort has no ties to reorder.
    std::sort(sums.begin(), sums.end(),
        [](const QKVATRateSummary &a, const QKVATRateSummary &b) { return a.vatPercentage > b.vatPercentage; });
    QKDecimal exclusive, vat, inclusive;
    for (const QKVATRateSummary &summary : std::as_const(sums)) {
        exclusive = exclusive.adding(summary.VATExclusive, exact);
        vat = vat.adding(summary.VAT, exact);
        inclusive = inclusive.adding(summary.VATInclusive, exact);
    }
    VATExclusive = exclusive;
    VAT = vat;
    VATInclusive = inclusive;
    vatSummary.clear();
    vatSummary.reserve(sums.size());
    for (const QKVATRateSummary &summary : std::as_const(sums))
        vatSummary.append(summary);
    lineCount = int(lines.size());
    // A document whose lines add up to zero still gets a rounded sum of 0; only one without lines
    // gets none.
    if (!lines.empty()) {
        // An inclusive total of 1234.56 in whole units gives 1235 and a difference of 0.44.
        roundedSum = QKMoneyRounding::roundedSum(inclusive, roundedSumRule);
        roundingDifference = roundedSum->subtracting(inclusive, exact);
    } else {
        roundedSum.reset();
        roundingDifference = QKDecimal();
    }
}

QKDecimal QKDocumentTotals::combinedValue(const QList<QKAdvanceBillAmount> &bills)
{
    QKDecimal sum;
    for (const QKAdvanceBillAmount &bill : bills)
        sum = sum.adding(bill.value, QKMoneyRounding::exact());
    return sum;
}

QKDecimal QKDocumentTotals::remainingToPay(const QKDecimal &roundedSum, const QList<QKAdvanceBillAmount> &bills)
{
    // With 1000 to pay, a paid bill of 300 and an unpaid one of 200 leave 700.
    return roundedSum.subtracting(paidValue(bills), QKMoneyRounding::exact());
}

QKDecimal QKDocumentTotals::proposedAdvanceBillValue(const QKDecimal &roundedSum, const QKDecimal &combinedValue)
{
    // A combined value of zero is read as "no bills yet", so bills of zero value also lead here.
    // Half of 999.99 is 499.995, proposed as 500.00.
    if (combinedValue.isZero())
        return QKMoneyRounding::total(roundedSum.multiplying(QKDecimal(5, 1), QKMoneyRounding::exact()));
    // With 1000 to pay, bills of 600 leave 400 to propose, while bills of 1200 give 0 instead of
    // −200.
    const QKDecimal uncovered = roundedSum.subtracting(combinedValue, QKMoneyRounding::exact());
    return uncovered.isNegative() ? QKDecimal() : uncovered;
}

#include "FimboCore/money/QKDocumentTotals.h"

#include <algorithm>

QKDocumentTotals QKDocumentTotals::compute(const QList<QKLineAmounts> &lines, const QKRoundingRule &roundedSumRule)
{
    const auto exact = QKMoneyRounding::exact();
    QKDocumentTotals totals;
    totals.vatSummary.reserve(4);
    // Lines are summed per rate and the rates then into the totals: a document has a handful
    // of rates, so a linear search beats any map, and each line is added once.
    for (const QKLineAmounts &line : lines) {
        QKVATRateSummary *entry = nullptr;
        for (QKVATRateSummary &summary : totals.vatSummary) {
            if (summary.vatPercentage == line.vatPercentage) {
                entry = &summary;
                break;
            }
        }
        if (!entry) {
            totals.vatSummary.append({line.vatPercentage, {}, {}, {}, 0});
            entry = &totals.vatSummary.last();
        }
        entry->VATExclusive = entry->VATExclusive.adding(line.VATExclusive, exact);
        entry->VAT = entry->VAT.adding(line.VAT, exact);
        entry->VATInclusive = entry->VATInclusive.adding(line.VATInclusive, exact);
        ++entry->lineCount;
    }
    std::sort(totals.vatSummary.begin(), totals.vatSummary.end(),
              [](const QKVATRateSummary &a, const QKVATRateSummary &b) { return a.vatPercentage > b.vatPercentage; });
    for (const QKVATRateSummary &summary : std::as_const(totals.vatSummary)) {
        totals.VATExclusive = totals.VATExclusive.adding(summary.VATExclusive, exact);
        totals.VAT = totals.VAT.adding(summary.VAT, exact);
        totals.VATInclusive = totals.VATInclusive.adding(summary.VATInclusive, exact);
    }
    totals.lineCount = int(lines.size());
    if (!lines.isEmpty()) {
        totals.roundedSum = QKMoneyRounding::roundedSum(totals.VATInclusive, roundedSumRule);
        totals.roundingDifference = totals.roundedSum->subtracting(totals.VATInclusive, exact);
    }
    return totals;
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

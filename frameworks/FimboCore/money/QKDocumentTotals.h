#pragma once

#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include "QKCore/QKDecimal.h"

#include <QList>

#include <optional>
#include <span>

// The bases and VAT of one rate in a document.
struct QKVATRateSummary
{
    QKDecimal vatPercentage;
    QKDecimal VATExclusive;
    QKDecimal VAT;
    QKDecimal VATInclusive;
    int lineCount = 0;
};

// An advance bill as the totals see it.
struct QKAdvanceBillAmount
{
    QKDecimal value;
    bool isPaid = false;
};

// A document's totals over its lines.
//
// The totals are rounded per line: each line's VAT-exclusive amount and VAT are rounded to 0.01
// (QKLineAmounts) and every total here is an exact sum of those, so the printed lines always
// add up to the printed totals and the VAT summary. Rounding the base of each rate once per
// document instead can differ by a few hundredths (QKMoneyRounding::vatPerRate gives that
// figure for summaries over whole periods).
struct QKDocumentTotals
{
    QKDecimal VATExclusive;
    QKDecimal VAT;
    QKDecimal VATInclusive;
    // One entry per rate that occurs, highest rate first.
    QList<QKVATRateSummary> vatSummary;
    // The amount to pay: VATInclusive rounded by the document's rule; nothing for a document
    // without lines.
    std::optional<QKDecimal> roundedSum;
    // roundedSum − VATInclusive (0 without lines).
    QKDecimal roundingDifference;
    int lineCount = 0;

    // The totals over the lines' amounts, each held where it is (a document's cached ones).
    static QKDocumentTotals compute(std::span<const QKLineAmounts *const> lines, const QKRoundingRule &roundedSumRule);

    // Σ value of all bills, paid or not.
    static QKDecimal combinedValue(const QList<QKAdvanceBillAmount> &bills);
    // What is left to pay of `roundedSum` after the paid advance bills (negative when they
    // paid more than the document's amount).
    static QKDecimal remainingToPay(const QKDecimal &roundedSum, const QList<QKAdvanceBillAmount> &bills);
    // The value proposed for a new advance bill: half the rounded sum (to 0.01) for the first
    // bill, then what the bills do not cover yet; never below zero, as bills that already cover
    // the document leave nothing to ask for.
    static QKDecimal proposedAdvanceBillValue(const QKDecimal &roundedSum, const QKDecimal &combinedValue);

private:
    friend class QKDocumentTotalsCache;
    // compute() into these totals, reusing their summary list's buffer.
    void recompute(std::span<const QKLineAmounts *const> lines, const QKRoundingRule &roundedSumRule);
};

#pragma once

#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include "QKCore/QKDecimal.h"

#include <QList>

#include <optional>

// The bases and VAT of one rate in a document.
struct QKVATRateSummary {
    QKDecimal vatPercentage;
    QKDecimal VATExclusive;
    QKDecimal VAT;
    QKDecimal VATInclusive;
    int lineCount = 0;
};

// An advance bill as the totals see it.
struct QKAdvanceBillAmount {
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
struct QKDocumentTotals {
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

    static QKDocumentTotals compute(const QList<QKLineAmounts> &lines, const QKRoundingRule &roundedSumRule);
    // The same over lines held elsewhere (a document's cached line amounts), without copying them.
    static QKDocumentTotals computeOverLines(const QList<const QKLineAmounts *> &lines,
                                             const QKRoundingRule &roundedSumRule);
    // The same into these totals, reusing their summary list's buffer: a document recomputing
    // its cached totals allocates nothing for them.
    void recomputeOverLines(const QList<const QKLineAmounts *> &lines, const QKRoundingRule &roundedSumRule);
    // The same over `count` lines at `lines` (a caller's stack buffer: no list to allocate).
    void recomputeOverLines(const QKLineAmounts *const *lines, qsizetype count, const QKRoundingRule &roundedSumRule);

    // The entry of `vatPercentage`, or nullptr.
    const QKVATRateSummary *summaryForRate(const QKDecimal &vatPercentage) const;

    // Σ value of all bills, paid or not.
    static QKDecimal combinedValue(const QList<QKAdvanceBillAmount> &bills);
    // Σ value of the paid bills.
    static QKDecimal paidValue(const QList<QKAdvanceBillAmount> &bills);
    // What is left to pay of `roundedSum` after the paid advance bills (negative when they
    // paid more than the document's amount).
    static QKDecimal remainingToPay(const QKDecimal &roundedSum, const QList<QKAdvanceBillAmount> &bills);
    // The value proposed for a new advance bill: half the rounded sum for the first bill,
    // then what the bills do not cover yet.
    static QKDecimal proposedAdvanceBillValue(const QKDecimal &roundedSum, const QKDecimal &combinedValue);
};

/*
 * Checks how line amounts become document totals: sums, a summary per VAT rate, the rounded sum to
 * pay, and the advance bill figures derived from a sum. Lines are computed first by line(), then
 * summed by totalsOf() under a rounding rule. Since the lines are already rounded, the totals only
 * add them up; the rounding rule affects the sum to pay and the difference it leaves.
 */
#include "FimboCore/money/QKDocumentTotals.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

namespace {

// Builds one computed line from texts, without a discount. The default date lies after the 2019
// change in how VAT is taken out of inclusive prices, so the exact fraction applies unless a test
// passes an earlier date.
QKLineAmounts line(const char *count, const char *price, QKUnitPriceType type, const char *percentage,
    const char *baseDate = "2023-06-01", bool paysVAT = true)
{
    QKLineInput input;
    input.unitCount = dec(count);
    input.unitPrice = dec(price);
    input.unitPriceType = type;
    input.vatPercentage = dec(percentage);
    input.baseDate = day(baseDate);
    input.paysVAT = paysVAT;
    return QKLineAmounts::compute(input);
}

constexpr auto Excl = QKUnitPriceType::VATExclusive;
constexpr auto Incl = QKUnitPriceType::VATInclusive;
// Automatic rounding for crowns gives whole units; the same setting with EUR keeps cents, as the
// second test shows.
const QKRoundingRule crowns = QKMoneyRounding::roundedSumRule(QKRoundedSumRounding::Automatic, u"CZK");

} // namespace

TEST(QKDocumentTotals, SumRoundedLinesNotTheRoundedBase)
{
    // Ten lines of 0.10 at 21 %: each line's VAT 0.021 rounds to 0.02, so the document's VAT
    // is 0.20, while 21 % of the base 1.00 rounded once would be 0.21. The totals follow the
    // lines, so the printed lines add up to the printed totals.
    QList<QKLineAmounts> lines;
    for (int i = 0; i < 10; ++i)
        lines.append(line("1", "0.10", Excl, "21"));
    const QKDocumentTotals totals = totalsOf(lines, crowns);
    EXPECT_EQ(txt(totals.VATExclusive), "1");
    EXPECT_EQ(txt(totals.VAT), "0.2");
    EXPECT_EQ(txt(totals.VATInclusive), "1.2");
    // The other way of computing, done here only to prove that these lines tell the two apart:
    // 1.00 × 0.21 = 0.21 against the summed 0.20.
    const QKDecimal perDocument = QKMoneyRounding::vatPerRate(totals.VATExclusive * dec("0.21"));
    EXPECT_EQ(txt(perDocument), "0.21");
    EXPECT_NE(perDocument, totals.VAT);
    // Checked with ASSERT because at(0) below needs an entry to exist.
    ASSERT_EQ(totals.vatSummary.size(), 1);
    EXPECT_EQ(txt(totals.vatSummary.at(0).VAT), "0.2");
}

TEST(QKDocumentTotals, SummariseEveryRateAndRoundTheSumToPay)
{
    const QList<QKLineAmounts> lines = {
        line("1", "1000", Excl, "21"), // 1000 + 210
        line("2", "12.50", Excl, "21"), // 25 + 5.25
        line("1", "100", Incl, "15"), // 86.96 + 13.04
        line("1", "0.05", Excl, "10"), // 0.05 + 0.01
        line("1", "99.99", Excl, "0"), // 99.99
        line("1", "-100", Incl, "15"), // credit: -86.96 - 13.04
    };
    const QKDocumentTotals totals = totalsOf(lines, crowns);
    EXPECT_EQ(totals.lineCount, 6);
    // 1000 + 25 + 86.96 + 0.05 + 99.99 - 86.96 = 1125.04.
    EXPECT_EQ(txt(totals.VATExclusive), "1125.04");
    EXPECT_EQ(txt(totals.VAT), "215.26");
    EXPECT_EQ(txt(totals.VATInclusive), "1340.3");
    ASSERT_TRUE(totals.roundedSum.has_value());
    EXPECT_EQ(txt(*totals.roundedSum), "1340");
    // The difference is the rounded sum minus the exact one, 1340 - 1340.30, so it is negative
    // when the customer pays less.
    EXPECT_EQ(txt(totals.roundingDifference), "-0.3");

    ASSERT_EQ(totals.vatSummary.size(), 4);
    // One row per rate, highest rate first: percentage, base, VAT, total. The two 21 % lines merge
    // into 1000 + 25 and 210 + 5.25.
    const char *expected[][4] = {
        {"21", "1025", "215.25", "1240.25"},
        {"15", "0", "0", "0"},
        {"10", "0.05", "0.01", "0.06"},
        {"0", "99.99", "0", "99.99"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i][0]);
        const QKVATRateSummary &s = totals.vatSummary.at(i);
        EXPECT_EQ(txt(s.vatPercentage), expected[i][0]);
        EXPECT_EQ(txt(s.VATExclusive), expected[i][1]);
        EXPECT_EQ(txt(s.VAT), expected[i][2]);
        EXPECT_EQ(txt(s.VATInclusive), expected[i][3]);
    }
    // The 15 % lines cancel out to zero, yet their row stays and still counts both of them.
    EXPECT_EQ(totals.vatSummary.at(1).lineCount, 2);

    // The same lines in euros keep their cents.
    const QKDocumentTotals euros
        = totalsOf(lines, QKMoneyRounding::roundedSumRule(QKRoundedSumRounding::Automatic, u"EUR"));
    EXPECT_EQ(txt(*euros.roundedSum), "1340.3");
}

TEST(QKDocumentTotals, NonPayerAndEmptyDocuments)
{
    const QList<QKLineAmounts> lines = {
        line("1", "1000", Excl, "21", "2024-02-01", false),
        line("1", "500.50", Incl, "12", "2024-02-01", false),
    };
    // For a non-payer the rates given on the lines are dropped, so the 21 % and 12 % lines fall
    // into a single row at 0 %.
    const QKDocumentTotals totals = totalsOf(lines, crowns);
    EXPECT_EQ(txt(totals.VAT), "0");
    EXPECT_EQ(txt(totals.VATInclusive), "1500.5");
    // 1500.50 lies halfway between two crowns and rounds up.
    EXPECT_EQ(txt(*totals.roundedSum), "1501");
    ASSERT_EQ(totals.vatSummary.size(), 1);
    EXPECT_EQ(txt(totals.vatSummary.at(0).vatPercentage), "0");

    // A document without lines has no amount to pay, so bank matching never pairs it.
    const QKDocumentTotals empty = totalsOf({}, crowns);
    EXPECT_FALSE(empty.roundedSum.has_value());
    EXPECT_TRUE(empty.vatSummary.isEmpty());
    EXPECT_TRUE(empty.VATInclusive.isZero());
}

TEST(QKDocumentTotals, AdvanceBillsAndWhatRemainsToPay)
{
    const QKDecimal sum = dec("10000");
    // The proposal is half of the sum, limited to what earlier advance bills leave over. With 7000
    // of 10000 already billed, half would be 5000 but only 3000 is left, so 3000 is proposed.
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(sum, dec("0"))), "5000");
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(sum, dec("5000"))), "5000");
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(sum, dec("10000"))), "0");
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(sum, dec("7000"))), "3000");
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(dec("10001"), dec("0"))), "5000.5");
    // Half of 0.03 is 0.015, which rounds up to 0.02.
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(dec("0.03"), dec("0"))), "0.02") << "money, to 0.01";
    EXPECT_EQ(txt(QKDocumentTotals::proposedAdvanceBillValue(sum, dec("12000"))), "0") << "never below zero";

    const QList<QKAdvanceBillAmount> bills = {{dec("3000"), true}, {dec("4000"), false}, {dec("500.50"), true}};
    // The combined value counts every bill whatever its flag: 3000 + 4000 + 500.50.
    EXPECT_EQ(txt(QKDocumentTotals::combinedValue(bills)), "7500.5");
    // Only bills flagged true reduce what remains: 10000 - 3000 - 500.50 = 6499.5.
    EXPECT_EQ(txt(QKDocumentTotals::remainingToPay(sum, bills)), "6499.5");
    // Unlike the proposal, the remainder may go below zero: 3000 - 3500.50 = -500.5 shows an
    // overpayment.
    EXPECT_EQ(txt(QKDocumentTotals::remainingToPay(dec("3000"), bills)), "-500.5");
    EXPECT_EQ(txt(QKDocumentTotals::remainingToPay(sum, {})), "10000");
}

#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKDocumentTotalsCache.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace MoneyTest;

namespace {

void expectSameTotals(const QKDocumentTotals &a, const QKDocumentTotals &b)
{
    EXPECT_EQ(txt(a.VATExclusive), txt(b.VATExclusive));
    EXPECT_EQ(txt(a.VAT), txt(b.VAT));
    EXPECT_EQ(txt(a.VATInclusive), txt(b.VATInclusive));
    EXPECT_EQ(a.roundedSum.has_value(), b.roundedSum.has_value());
    if (a.roundedSum && b.roundedSum) {
        EXPECT_EQ(txt(*a.roundedSum), txt(*b.roundedSum));
    }
    EXPECT_EQ(txt(a.roundingDifference), txt(b.roundingDifference));
    EXPECT_EQ(a.lineCount, b.lineCount);
    ASSERT_EQ(a.vatSummary.size(), b.vatSummary.size());
    for (qsizetype i = 0; i < a.vatSummary.size(); ++i) {
        EXPECT_EQ(txt(a.vatSummary[i].vatPercentage), txt(b.vatSummary[i].vatPercentage));
        EXPECT_EQ(txt(a.vatSummary[i].VATExclusive), txt(b.vatSummary[i].VATExclusive));
        EXPECT_EQ(txt(a.vatSummary[i].VAT), txt(b.vatSummary[i].VAT));
        EXPECT_EQ(txt(a.vatSummary[i].VATInclusive), txt(b.vatSummary[i].VATInclusive));
        EXPECT_EQ(a.vatSummary[i].lineCount, b.vatSummary[i].lineCount);
    }
}

// Lines over seven rates and both unit price types, some discounted, on both sides of the 2019
// change of how VAT is taken out of a VAT-inclusive price.
QList<QKLineAmounts> randomLines()
{
    const QKDecimal rates[] = {dec("21"), dec("15"), dec("12"), dec("10"), dec("0"), dec("5"), dec("19.5")};
    std::mt19937 random(3);
    QList<QKLineAmounts> lines;
    for (int i = 0; i < 60; ++i) {
        QKLineInput input;
        input.unitCount = QKDecimal(1 + static_cast<long long>(random() % 5000), int(random() % 3));
        input.unitPrice = QKDecimal(static_cast<long long>(random() % 2'000'000) - 200'000, 2);
        input.unitPriceType = random() % 2 ? QKUnitPriceType::VATInclusive : QKUnitPriceType::VATExclusive;
        input.vatPercentage = rates[random() % 7];
        input.baseDate = day(random() % 2 ? "2019-03-31" : "2024-06-01");
        if (random() % 4 == 0)
            input.discount = QKLineDiscount::byPercentage(QKDecimal(1 + int(random() % 40)));
        lines.append(QKLineAmounts::compute(input));
    }
    return lines;
}

} // namespace

// More rates than the sums kept on the stack, in rate order, each total the exact sum of the
// lines' amounts.
TEST(QKDocumentTotals, ManyRatesInRateOrder)
{
    const QList<QKLineAmounts> lines = randomLines();
    const QKDocumentTotals totals = totalsOf(lines, QKMoneyRounding::wholeUnits());
    ASSERT_EQ(totals.vatSummary.size(), 7);
    for (qsizetype i = 1; i < totals.vatSummary.size(); ++i)
        EXPECT_GT(totals.vatSummary[i - 1].vatPercentage, totals.vatSummary[i].vatPercentage);
    QKDecimal base;
    for (const QKLineAmounts &line : lines)
        base = base.adding(line.VATExclusive, QKMoneyRounding::exact());
    EXPECT_EQ(txt(totals.VATExclusive), txt(base));
}

// Kept totals are answered only under the rule and payer setting they were computed under; a
// recompute over fewer lines and rates, then over none, leaves nothing of the earlier figures,
// and a copy handed out before keeps what it had.
TEST(QKDocumentTotalsCache, RecomputesInPlaceWithoutStaleFigures)
{
    const QList<QKLineAmounts> lines = randomLines();
    QList<const QKLineAmounts *> pointers;
    for (const QKLineAmounts &line : lines)
        pointers.append(&line);
    const QKRoundingRule crowns = QKMoneyRounding::wholeUnits();
    const QKRoundingRule cents = QKMoneyRounding::hundredths();

    QKDocumentTotalsCache cache;
    EXPECT_EQ(cache.find(crowns, true), nullptr);
    const QKDocumentTotals handedOut = cache.store(pointers, crowns, true);
    expectSameTotals(handedOut, QKDocumentTotals::compute(pointers, crowns));
    ASSERT_NE(cache.find(crowns, true), nullptr);
    EXPECT_EQ(cache.find(cents, true), nullptr);
    EXPECT_EQ(cache.find(crowns, false), nullptr);

    const QList<const QKLineAmounts *> firstTwo = pointers.mid(0, 2);
    expectSameTotals(cache.store(firstTwo, cents, false), QKDocumentTotals::compute(firstTwo, cents));
    EXPECT_EQ(cache.find(crowns, true), nullptr);
    expectSameTotals(handedOut, QKDocumentTotals::compute(pointers, crowns));

    cache.invalidate();
    EXPECT_EQ(cache.find(cents, false), nullptr);
    expectSameTotals(cache.store({}, crowns, true), totalsOf({}, crowns));
    EXPECT_FALSE(cache.find(crowns, true)->roundedSum.has_value());
}

// Every spelling of the crown's code, with and without surrounding space, and what is not it.
TEST(QKMoneyRounding, AutomaticRoundingKnowsTheCrownInAnySpelling)
{
    struct Case
    {
        const char16_t *abbreviation;
        bool crowns;
    };
    const Case cases[] = {
        {u"CZK", true},
        {u"czk", true},
        {u"cZk", true},
        {u" CZK", true},
        {u"CZK\t", true},
        {u"  czk  ", true},
        {u"CZk ", true},
        {u"CZ", false},
        {u"CZKK", false},
        {u"EUR", false},
        {u"", false},
        {u"C K", false},
        {u"\u010CZK", false},
        // The Kelvin sign folds to "k", as the case-insensitive comparison has always had it.
        {u"CZ\u212A", true},
    };
    for (const Case &c : cases) {
        const QKRoundingRule rule = QKMoneyRounding::roundedSumRule(QKRoundedSumRounding::Automatic, c.abbreviation);
        EXPECT_EQ(rule == QKMoneyRounding::wholeUnits(), c.crowns) << QString::fromUtf16(c.abbreviation).toStdString();
    }
}

/*
 * Checks how one document line turns into base, VAT and total. A table of cases goes through
 * inputOf() and expectCase(), which computes each line and compares it with the expected texts.
 * The table is run once as it stands and twice more under altered process-wide decimal defaults,
 * to prove that the results do not depend on them. Separate tests cover discount reporting, the
 * shortcut for inclusive prices, and the numbers accepted as unit price types.
 */
#include "FimboCore/money/QKLineAmounts.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace MoneyTest;

namespace {

// One row of the table: the name and inputs come first, the three expected amounts last. Numbers
// are kept as texts so that they reach QKDecimal exactly, without passing through binary floating
// point.
struct LineCase
{
    const char *name;
    const char *unitCount;
    const char *unitPrice;
    QKUnitPriceType type;
    const char *vatPercentage;
    const char *baseDate;
    // Empty means that the line has no discount.
    std::optional<QKLineDiscount> discount;
    bool paysVAT;
    const char *VATExclusive;
    const char *VAT;
    const char *VATInclusive;
};

constexpr auto Excl = QKUnitPriceType::VATExclusive;
constexpr auto Incl = QKUnitPriceType::VATInclusive;

const LineCase lineCases[] = {
    {"exclusive 21", "1", "1000", Excl, "21", "2024-05-01", {}, true, "1000", "210", "1210"},
    {"inclusive 21 exact", "1", "1210", Incl, "21", "2024-05-01", {}, true, "1000", "210", "1210"},
    // The coefficient 0.1736 until 31 March 2019, the exact fraction 21/121 from 1 April.
    {"inclusive 21 last coefficient day", "1", "1000", Incl, "21", "2019-03-31", {}, true, "826.40", "173.60", "1000"},
    {"inclusive 21 first exact day", "1", "1000", Incl, "21", "2019-04-01", {}, true, "826.45", "173.55", "1000"},
    {"inclusive 15 coefficient", "1", "1000", Incl, "15", "2018-12-31", {}, true, "869.60", "130.40", "1000"},
    {"inclusive 15 exact", "1", "1000", Incl, "15", "2023-06-01", {}, true, "869.57", "130.43", "1000"},
    {"inclusive 15 small", "1", "100", Incl, "15", "2023-06-01", {}, true, "86.96", "13.04", "100"},
    {"inclusive 10", "1", "1000", Incl, "10", "2023-12-31", {}, true, "909.09", "90.91", "1000"},
    // 6.25 × 0.1736 = 1.085 exactly: the half goes up; 6.25 × 21/121 = 1.0847...
    {"half of the coefficient", "1", "6.25", Incl, "21", "2018-06-01", {}, true, "5.16", "1.09", "6.25"},
    {"same price exact", "1", "6.25", Incl, "21", "2024-06-01", {}, true, "5.17", "1.08", "6.25"},
    // 3.78 × 12/112 = 0.405 exactly: half away from zero gives 0.41 (half to even 0.40).
    {"half of the exact fraction 12", "1", "3.78", Incl, "12", "2024-06-01", {}, true, "3.37", "0.41", "3.78"},
    // VAT 2.625 and 0.005: halves go away from zero, not to even.
    {"half of exclusive VAT", "1", "12.50", Excl, "21", "2024-06-01", {}, true, "12.50", "2.63", "15.13"},
    {"half cent of VAT", "1", "0.05", Excl, "10", "2023-06-01", {}, true, "0.05", "0.01", "0.06"},
    {"credit line", "-1", "12.50", Excl, "21", "2024-06-01", {}, true, "-12.50", "-2.63", "-15.13"},
    // 3 × 0.335 = 1.005: the line's amount rounds before its VAT is taken.
    {"half cent of the line", "3", "0.335", Excl, "21", "2024-06-01", {}, true, "1.01", "0.21", "1.22"},
    {"zero rate", "2", "500", Excl, "0", "2024-06-01", {}, true, "1000", "0", "1000"},
    {"percentage discount", "2", "99.90", Excl, "15", "2023-06-01", QKLineDiscount::byPercentage(dec("10")), true,
        "179.82", "26.97", "206.79"},
    {"fractional percentage discount", "3", "33.33", Excl, "21", "2024-06-01",
        QKLineDiscount::byPercentage(dec("12.5")), true, "87.49", "18.37", "105.86"},
    {"amount discount on inclusive line", "1", "1000", Incl, "21", "2024-06-01", QKLineDiscount::byAmount(dec("100")),
        true, "743.80", "156.20", "900"},
    {"half price at 12", "1", "250", Incl, "12", "2024-06-01", QKLineDiscount::byPercentage(dec("50")), true, "111.61",
        "13.39", "125"},
    {"non-payer exclusive", "1", "1000", Excl, "21", "2024-06-01", {}, false, "1000", "0", "1000"},
    {"non-payer inclusive", "3", "0.335", Incl, "21", "2024-06-01", {}, false, "1.01", "0", "1.01"},
};

QKLineInput inputOf(const LineCase &c)
{
    QKLineInput input;
    input.unitCount = dec(c.unitCount);
    input.unitPrice = dec(c.unitPrice);
    input.unitPriceType = c.type;
    input.vatPercentage = dec(c.vatPercentage);
    input.baseDate = day(c.baseDate);
    input.discount = c.discount;
    input.paysVAT = c.paysVAT;
    return input;
}

// Uses only non-fatal checks, so one wrong case does not keep the remaining rows from running; the
// trace names the row in any failure message.
void expectCase(const LineCase &c)
{
    SCOPED_TRACE(c.name);
    const QKLineAmounts line = QKLineAmounts::compute(inputOf(c));
    // The expected text is parsed and printed again so that both sides are normalised: "826.40" in
    // the table becomes "826.4".
    EXPECT_EQ(txt(line.VATExclusive), txt(dec(c.VATExclusive)));
    EXPECT_EQ(txt(line.VAT), txt(dec(c.VAT)));
    EXPECT_EQ(txt(line.VATInclusive), txt(dec(c.VATInclusive)));
    // Base plus VAT must give the total exactly. The addition names its own behaviour because the
    // process default may be truncating to whole units while this runs.
    EXPECT_EQ(
        line.VATExclusive.adding(line.VAT, {QKDecimal::RoundingMode::Plain, QKDecimal::NoScale}), line.VATInclusive);
    // A non-payer's line reports a rate of zero, whatever rate was entered.
    EXPECT_EQ(line.vatPercentage, c.paysVAT ? dec(c.vatPercentage) : QKDecimal());
}

} // namespace

TEST(QKLineAmounts, CzechVATAndRoundingTable)
{
    for (const LineCase &c : lineCases)
        expectCase(c);
}

TEST(QKLineAmounts, IgnoreTheProcessDefaultBehaviour)
{
    // Amounts must not depend on what the application sets at start-up: a default that
    // truncates to whole units would show through any operation that names no behaviour.
    const QKDecimal::Behavior saved = QKDecimal::defaultBehavior();
    // With this default, an operation that named no behaviour would turn 173.60 into 173.
    QKDecimal::setDefaultBehavior({QKDecimal::RoundingMode::Down, 0});
    for (const LineCase &c : lineCases)
        expectCase(c);
    // The second default differs in how it treats halves, which the half-cent rows of the table
    // would reveal.
    QKDecimal::setDefaultBehavior({QKDecimal::RoundingMode::Bankers, 8});
    for (const LineCase &c : lineCases)
        expectCase(c);
    // The default is shared by the whole process, so it has to be put back before other tests run.
    QKDecimal::setDefaultBehavior(saved);
}

TEST(QKLineAmounts, ReportTheDiscountAndTheCashLineShortcut)
{
    QKLineInput input;
    input.unitCount = dec("2");
    input.unitPrice = dec("99.90");
    input.vatPercentage = dec("15");
    input.baseDate = day("2023-06-01");
    input.discount = QKLineDiscount::byPercentage(dec("10"));
    const QKLineAmounts line = QKLineAmounts::compute(input);
    // The gross amount is the line before its discount: 2 × 99.90 = 199.8, of which 10 % is 19.98.
    EXPECT_EQ(txt(line.grossAmount), "199.8");
    EXPECT_EQ(txt(line.discountAmount), "19.98");

    // A cash-register line is one VAT-inclusive price.
    const QKLineAmounts cash = QKLineAmounts::fromVATInclusivePrice(dec("1000"), dec("21"), day("2019-03-31"));
    // The date is the last day of the coefficient, so VAT is 1000 × 0.1736 = 173.6; the exact
    // fraction would give 173.55.
    EXPECT_EQ(txt(cash.VAT), "173.6");
    EXPECT_EQ(txt(cash.VATExclusive), "826.4");
}

TEST(QKLineAmounts, KnowOnlyTheTwoUnitPriceTypes)
{
    EXPECT_EQ(QKLineAmounts::unitPriceTypeFromInt(0), QKUnitPriceType::VATExclusive);
    EXPECT_EQ(QKLineAmounts::unitPriceTypeFromInt(1), QKUnitPriceType::VATInclusive);
    // Numbers on either side of the valid 0 and 1 give an empty optional, so the caller has to
    // handle an unknown type itself.
    EXPECT_FALSE(QKLineAmounts::unitPriceTypeFromInt(2).has_value());
    EXPECT_FALSE(QKLineAmounts::unitPriceTypeFromInt(-1).has_value());
}

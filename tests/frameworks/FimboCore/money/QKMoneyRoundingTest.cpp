/*
 * Checks that line amounts, VAT per rate and totals are rounded to two decimals with halves going
 * away from zero, and that the sum to pay is rounded by a setting and a currency together.
 * Expected values go through dec and txt just as results do, so trailing zeros play no part.
 */
#include "FimboCore/money/QKMoneyRounding.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKMoneyRounding, RoundsMoneyHalfAwayFromZero)
{
    // 2.6249999 must be rounded once from its full value: going through 2.625 first would give
    // 2.63.
    const struct
    {
        const char *value;
        const char *rounded;
    } cases[] = {
        {"0.005", "0.01"},
        {"0.015", "0.02"},
        {"0.025", "0.03"},
        {"-0.005", "-0.01"},
        {"2.625", "2.63"},
        {"2.6249999", "2.62"},
        {"1.999", "2"},
        {"0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(txt(QKMoneyRounding::lineAmount(dec(c.value))), txt(dec(c.rounded)));
        EXPECT_EQ(txt(QKMoneyRounding::vatPerRate(dec(c.value))), txt(dec(c.rounded)));
        EXPECT_EQ(txt(QKMoneyRounding::total(dec(c.value))), txt(dec(c.rounded)));
    }
    EXPECT_TRUE(QKMoneyRounding::total(QKDecimal::notANumber()).isNaN());
}

TEST(QKMoneyRounding, RoundsTheSumToPayByCurrencyAndSetting)
{
    using R = QKRoundedSumRounding;
    // Automatic follows the currency in either letter case, whole units for CZK and hundredths for
    // EUR; the other two settings override it.
    const struct
    {
        R setting;
        const char *currency;
        const char *total;
        const char *roundedSum;
    } cases[] = {
        {R::Automatic, "CZK", "1210.50", "1211"},
        {R::Automatic, "CZK", "1210.49", "1210"},
        {R::Automatic, "czk", "-1210.50", "-1211"},
        {R::Automatic, "EUR", "1210.505", "1210.51"},
        {R::Automatic, "EUR", "1210.50", "1210.5"},
        {R::WholeUnits, "EUR", "99.50", "100"},
        {R::Hundredths, "CZK", "1210.50", "1210.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.total);
        EXPECT_EQ(txt(QKMoneyRounding::roundedSum(dec(c.total), c.setting, QString::fromLatin1(c.currency))),
            txt(dec(c.roundedSum)));
    }
    EXPECT_EQ(QKMoneyRounding::roundedSumRoundingFromInt(1), R::WholeUnits);
    EXPECT_EQ(QKMoneyRounding::roundedSumRoundingFromInt(2), R::Hundredths);
    // A number that stands for no setting falls back to Automatic.
    EXPECT_EQ(QKMoneyRounding::roundedSumRoundingFromInt(7), R::Automatic);
}

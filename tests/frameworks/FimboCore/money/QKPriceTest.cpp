#include "FimboCore/money/QKPrice.h"

#include "MoneyTestSupport.h"
#include "QKCore/QKToday.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKPrice, DerivesTheOtherAmountAndAlwaysAddsUp)
{
    struct Case
    {
        bool inclusive;
        const char *amount;
        const char *percentage;
        const char *baseDate;
        const char *VATExclusive;
        const char *VATInclusive;
    };
    const Case cases[] = {
        {false, "100", "21", "2024-01-10", "100", "121"},
        {true, "100", "21", "2024-01-10", "82.64", "100"},
        {true, "1000", "21", "2019-03-31", "826.40", "1000"},
        {true, "1000", "21", "2019-04-01", "826.45", "1000"},
        {true, "1000", "12", "2024-01-01", "892.86", "1000"},
        {false, "0.05", "10", "2023-12-31", "0.05", "0.06"},
        // A held amount with more decimals stays as given; the VAT is rounded, so the
        // derived amount keeps the held one's decimals and the price still adds up.
        {false, "10.125", "21", "2024-01-10", "10.125", "12.255"},
        {true, "100", "0", "2024-01-10", "100", "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + c.percentage + " on " + c.baseDate);
        const QKPrice price = c.inclusive
            ? QKPrice::fromVATInclusive(dec(c.amount), dec(c.percentage), day(c.baseDate))
            : QKPrice::fromVATExclusive(dec(c.amount), dec(c.percentage), day(c.baseDate));
        EXPECT_EQ(price.isHeldVATInclusive(), c.inclusive);
        EXPECT_EQ(txt(price.VATExclusive()), txt(dec(c.VATExclusive)));
        EXPECT_EQ(txt(price.VATInclusive()), txt(dec(c.VATInclusive)));
        EXPECT_EQ(price.VATExclusive() + price.VAT(), price.VATInclusive());
    }
}

TEST(QKPrice, FollowsTheEditorsOrderOfWrites)
{
    // The price editor writes the percentage first and then the amount, and reads the other
    // amount right away; a change of percentage alone derives again from the held amount.
    QKPrice price(dec("21"), day("2024-03-01"));
    EXPECT_FALSE(price.isHeldVATInclusive());
    price.setVATExclusive(dec("100"));
    EXPECT_EQ(txt(price.VATInclusive()), "121");

    price.setVATInclusive(dec("100"));
    EXPECT_TRUE(price.isHeldVATInclusive());
    EXPECT_EQ(txt(price.VATInclusive()), "100");
    EXPECT_EQ(txt(price.VATExclusive()), "82.64");

    price.setVatPercentage(dec("12"));
    EXPECT_EQ(txt(price.VATInclusive()), "100");
    EXPECT_EQ(txt(price.VATExclusive()), "89.29");

    // A base date before April 2019 takes the VAT out by the coefficient.
    price.setVATInclusive(dec("1000"));
    price.setVatPercentage(dec("21"));
    EXPECT_EQ(txt(price.VATExclusive()), "826.45");
    EXPECT_EQ(txt(QKPrice::fromVATInclusive(dec("1000"), dec("21"), day("2019-01-15")).VATExclusive()), "826.4");

    price.setSecondDecimalValue(dec("15"));
    price.setVATExclusive(dec("10"));
    EXPECT_EQ(txt(price.secondDecimalValue()), "15");
}

TEST(QKPrice, PropagatesInvalidAmounts)
{
    const QKPrice price = QKPrice::fromVATInclusive(QKDecimal::notANumber(), dec("21"), day("2024-01-01"));
    EXPECT_TRUE(price.VATExclusive().isNaN());
    EXPECT_TRUE(QKPrice::fromVATInclusive(dec("100"), dec("-100"), day("2024-01-01")).VATExclusive().isNaN());
}

TEST(QKPrice, AnUndatedPriceTakesTheVATRuleOfTodayOnTheClock)
{
    // The coefficient rule ends on 31 March 2019: a price without a base date follows the day
    // the clock gives, so a test can pin either side of the change.
    {
        const QKToday::Fixed lastDayOfCoefficients(QDate(2019, 3, 31));
        EXPECT_EQ(txt(QKPrice::fromVATInclusive(dec("1000"), dec("21"), QDate()).VATExclusive()), "826.4");
    }
    {
        const QKToday::Fixed firstDayOfFractions(QDate(2019, 4, 1));
        EXPECT_EQ(txt(QKPrice::fromVATInclusive(dec("1000"), dec("21"), QDate()).VATExclusive()), "826.45");
    }
}

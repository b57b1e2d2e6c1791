/*
 * Checks conversion of foreign amounts to the home currency, computed as value × rate / amount,
 * where the amount is how many foreign units the rate is quoted for. Results stay unrounded, and a
 * rate that cannot be used gives NaN.
 */
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKCurrencyConversion, ConvertsExactlyByRateAndAmount)
{
    const struct
    {
        const char *value;
        const char *rate;
        const char *amount;
        const char *home;
    } cases[] = {
        {"1234", "6.50", "100", "80.21"}, // 100 HUF = 6.50 CZK
        {"10.10", "25.125", "1", "253.7625"}, // not rounded: whoever shows it rounds
        {"-99.99", "24.5", "1", "-2449.755"},
        {"1", "1", "3", "0.33333333333333333333333333333333333333"},
        {"500", "0", "1", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " at " + c.rate + "/" + c.amount);
        EXPECT_EQ(txt(QKCurrencyConversion {dec(c.rate), dec(c.amount)}.toHomeCurrency(dec(c.value))), c.home);
    }
    // With the amount left out the rate counts for one unit: 253.7625, which total() then rounds
    // to 253.76.
    EXPECT_EQ(txt(QKMoneyRounding::total(QKCurrencyConversion {dec("25.125")}.toHomeCurrency(dec("10.10")))), "253.76");
}

TEST(QKCurrencyConversion, RefusesRatesThatCannotConvert)
{
    // The extra parentheses are needed because the macro would otherwise split its argument at the
    // comma inside the braces.
    EXPECT_TRUE((QKCurrencyConversion {dec("25"), dec("0")}.toHomeCurrency(dec("10")).isNaN()));
    EXPECT_TRUE((QKCurrencyConversion {dec("25"), dec("-1")}.toHomeCurrency(dec("10")).isNaN()));
    // A negative rate is refused, whereas a zero rate in the table above converts to 0.
    EXPECT_TRUE(QKCurrencyConversion {dec("-25")}.toHomeCurrency(dec("10")).isNaN());
    EXPECT_TRUE(QKCurrencyConversion {QKDecimal::notANumber()}.toHomeCurrency(dec("10")).isNaN());
}

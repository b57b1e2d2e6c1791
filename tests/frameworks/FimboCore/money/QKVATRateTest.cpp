/*
 * Checks the lookup between VAT percentages and levels in both directions, each for a given day.
 * The cases sit on either side of 1 January 2024, when the reduced rates change, and an invalid
 * date is answered for the day the clock gives.
 */
#include "FimboCore/money/QKVATRate.h"

#include "MoneyTestSupport.h"
#include "QKCore/QKToday.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKVATRate, MapsRatesToLevelsByDateOfTaxableSupply)
{
    using L = QKVATRate::Level;
    // FirstReduced is 15 % up to the end of 2023 and 12 % from the next day, so a percentage has a
    // level only together with a date. 21.00 matches 21 because the value counts, not its written
    // form.
    const struct
    {
        const char *percentage;
        const char *date;
        std::optional<L> level;
    } cases[] = {
        {"21", "2023-12-31", L::Basic},
        {"21", "2024-01-01", L::Basic},
        {"15", "2023-12-31", L::FirstReduced},
        {"15", "2024-01-01", std::nullopt},
        {"12", "2023-12-31", std::nullopt},
        {"12", "2024-01-01", L::FirstReduced},
        {"10", "2023-12-31", L::SecondReduced},
        {"10", "2024-01-01", std::nullopt},
        {"0", "2024-06-01", L::Zero},
        {"21.00", "2024-06-01", L::Basic},
        {"19", "2020-01-01", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.percentage) + " % on " + c.date);
        EXPECT_EQ(QKVATRate::level(dec(c.percentage), day(c.date)), c.level);
    }
    EXPECT_FALSE(QKVATRate::level(QKDecimal::notANumber(), day("2024-01-01")).has_value());
}

TEST(QKVATRate, RatesOfALevelOnADay)
{
    EXPECT_EQ(QKVATRate::percentage(QKVATRate::Level::FirstReduced, day("2024-01-01")), QKDecimal(12));
    // The level itself has no rate from 2024 on, which is told apart from a rate of zero.
    EXPECT_FALSE(QKVATRate::percentage(QKVATRate::Level::SecondReduced, day("2024-01-01")).has_value());
}

TEST(QKVATRate, AnUndatedQuestionIsAnsweredForTodayOnTheClock)
{
    using L = QKVATRate::Level;
    {
        const QKToday::Fixed lastDayOf2023(QDate(2023, 12, 31));
        EXPECT_EQ(QKVATRate::percentage(L::FirstReduced, QDate()), std::optional<QKDecimal>(dec("15")));
        EXPECT_EQ(QKVATRate::level(dec("10"), QDate()), std::optional<L>(L::SecondReduced));
    }
    {
        const QKToday::Fixed firstDayOf2024(QDate(2024, 1, 1));
        EXPECT_EQ(QKVATRate::percentage(L::FirstReduced, QDate()), std::optional<QKDecimal>(dec("12")));
        EXPECT_FALSE(QKVATRate::level(dec("10"), QDate()).has_value());
    }
}

#include "FimboCore/money/QKVATRate.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKVATRate, MapsRatesToLevelsByDateOfTaxableSupply)
{
    using L = QKVATRate::Level;
    const struct {
        const char *percentage;
        const char *date;
        std::optional<L> level;
    } cases[] = {
        {"21", "2023-12-31", L::Basic},         {"21", "2024-01-01", L::Basic},
        {"15", "2023-12-31", L::FirstReduced},  {"15", "2024-01-01", std::nullopt},
        {"12", "2023-12-31", std::nullopt},     {"12", "2024-01-01", L::FirstReduced},
        {"10", "2023-12-31", L::SecondReduced}, {"10", "2024-01-01", std::nullopt},
        {"0", "2024-06-01", L::Zero},           {"21.00", "2024-06-01", L::Basic},
        {"19", "2020-01-01", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.percentage) + " % on " + c.date);
        EXPECT_EQ(QKVATRate::level(dec(c.percentage), day(c.date)), c.level);
    }
    EXPECT_FALSE(QKVATRate::level(QKDecimal::notANumber(), day("2024-01-01")).has_value());
}

TEST(QKVATRate, ListsTheRatesInForce)
{
    const auto texts = [](const QList<QKDecimal> &rates) {
        QStringList list;
        for (const QKDecimal &rate : rates)
            list << rate.toString();
        return list.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(texts(QKVATRate::percentagesInForce(day("2023-06-01"))), "21 15 10 0");
    EXPECT_EQ(texts(QKVATRate::percentagesInForce(day("2024-06-01"))), "21 12 0");
    EXPECT_EQ(QKVATRate::percentage(QKVATRate::Level::FirstReduced, day("2024-01-01")), QKDecimal(12));
    EXPECT_FALSE(QKVATRate::percentage(QKVATRate::Level::SecondReduced, day("2024-01-01")).has_value());
}

#include "FimboCore/money/QKVariableSymbol.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKVariableSymbol, BuildsSymbolsFromFormats)
{
    const struct
    {
        const char *format;
        const char *invoiceID;
        const char *date;
        int year;
        const char *symbol;
    } cases[] = {
        {"YYYYNNNNN", "1", "2024-03-05", 2024, "202400001"},
        {"YYYYNNNNN", "00012", "2024-03-05", 2024, "202400012"},
        {"", "12", "2024-03-05", 2024, "202400012"},
        {"YYMMNNNN", "12", "2024-03-05", 2024, "24030012"},
        {"FV-YYYY/NNN", "7", "2024-03-05", 2024, "2024007"},
        {"NNN", "123456", "2024-03-05", 2024, "123456"},
        {"9YYNN", "5", "2024-03-05", 2024, "92405"},
        // The document's year, not the date's: an invoice of 2023 numbered in January.
        {"YYYYNNNN", "31", "2024-01-02", 2023, "20230031"},
        {"YYYYNNNN", "31", "2024-01-02", 0, "20240031"},
        // An ID that already begins with its year gets it once; one that fits its run is a plain number.
        {"YYYYNNNNN", "00001", "2026-01-24", 2026, "202600001"},
        {"YYYYNNNNN", "202600002", "2026-01-24", 2026, "202600002"},
        {"YYYYNNNNN", "2026001", "2026-01-24", 2026, "2026001"},
        {"YYYYNNNNN", "20260", "2026-01-24", 2026, "202620260"},
        {"YYNNN", "265", "2026-01-24", 2026, "26265"},
        {"YYNNN", "260015", "2026-01-24", 2026, "260015"},
        // Too long for a bank: never cut from the left; the year gives way first.
        {"YYYYMMNNNNN", "42", "2024-03-05", 2024, "240300042"},
        {"YYYYNNNNN", "123456789", "2026-01-24", 2026, "123456789"},
        // No ID counts as 1; an ID's integer value is its leading number.
        {"YYYYNNNNN", "", "2024-03-05", 2024, "202400001"},
        {"YYYYNNNNN", "12/2024", "2024-03-05", 2024, "202400012"},
        {"YYYYNNNNN", " -12", "2024-03-05", 2024, "202400012"},
        {"YYYYNNNNN", "FV12", "2024-03-05", 2024, "202400000"},
        {"ABC", "5", "2024-03-05", 2024, ""},
        {"YYYNM", "5", "2024-03-05", 2024, "245"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.invoiceID);
        EXPECT_EQ(QKVariableSymbol::variableSymbolWithFormat(
                      QString::fromLatin1(c.format), QString::fromLatin1(c.invoiceID), day(c.date), c.year)
                      .toStdString(),
            c.symbol);
    }
}

TEST(QKVariableSymbol, ReadsTheIntegerValueOfAnID)
{
    EXPECT_EQ(QKVariableSymbol::integerValue(u"00012"), 12);
    EXPECT_EQ(QKVariableSymbol::integerValue(u"  +7x"), 7);
    EXPECT_EQ(QKVariableSymbol::integerValue(u"-3"), -3);
    EXPECT_EQ(QKVariableSymbol::integerValue(u"abc"), 0);
    EXPECT_EQ(QKVariableSymbol::integerValue(u"99999999999999999999999"), std::numeric_limits<long long>::max());
    // An ID too long for a bank gets no symbol rather than the digits of some other number.
    EXPECT_EQ(QKVariableSymbol::variableSymbolWithFormat(
                  QStringLiteral("NNNNN"), QStringLiteral("99999999999999999999999"), day("2024-01-01"), 2024),
        QString());
}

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
        // Eleven digits: the last ten stay.
        {"YYYYMMNNNNN", "42", "2024-03-05", 2024, "0240300042"},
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
    // An ID too long for a number still gives a symbol of at most ten digits.
    EXPECT_EQ(QKVariableSymbol::variableSymbolWithFormat(
                  QStringLiteral("NNNNN"), QStringLiteral("99999999999999999999999"), day("2024-01-01"), 2024)
                  .size(),
        10);
}

#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Variable symbols (the payment reference of Czech bank transfers) from the account's format.
//
// Format tokens: "YYYY" the year, "YY" its last two digits, "MM" the month of the date, and a
// run of "N" the integer value of the invoice ID zero-padded to the run's length (a longer
// number keeps all its digits). Other characters are literal; the result keeps digits only.
//
// An ID that already carries its year (its digits begin with the year as the format writes it
// and are more than the run of "N" holds, as "2026001" or "202600002" for "YYYYNNNNN" in 2026)
// stands for itself: the year is not written twice. A bank carries at most ten digits; a longer
// symbol is never cut from the left, since its last digits may then belong to another invoice:
// the year is shortened to two digits, then left out, and an ID that alone is longer than ten
// digits gets no symbol.
//
//   YYYYNNNNN, 2026: "00001" -> 202600001, "202600002" -> 202600002, "2026001" -> 2026001
class QKVariableSymbol
{
public:
    static constexpr int MaximumLength = 10;

    static QString defaultFormat() { return QStringLiteral("YYYYNNNNN"); }

    // `year` is the document's year (the date's year when 0); `date` gives the month. An empty
    // format means the default one; an invoice without an ID counts as number 1.
    static QString variableSymbolWithFormat(
        const QString &format, const QString &invoiceID, const QDate &date, int year);

    // The integer an ID starts with, as a number reads it: white space, an optional sign, then
    // digits; "00012" is 12, "12/2024" is 12, "A12" is 0.
    static long long integerValue(QStringView text);
};

#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// Variable symbols (the payment reference of Czech bank transfers) from the account's format.
//
// Format tokens: "YYYY" the year, "YY" its last two digits, "MM" the month of the date, and a
// run of "N" the integer value of the invoice ID zero-padded to the run's length (a longer
// number keeps all its digits). Other characters are literal. The result keeps digits only, and
// at most the last 10 of them, the length a bank carries.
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

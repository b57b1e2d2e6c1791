/*
 * Builds the digits of a payment reference from a pattern, an invoice ID, a date and a year.
 * variableSymbolWithFormat first replaces missing input with defaults and reduces the ID to a
 * non-negative number, then puts the values in a Filling. carriesYear decides whether that Filling
 * is rendered once without its year, or in shorter and shorter year styles until one fits. Both it
 * and Filling::digits split the pattern into runs with runLength, so they have to agree on which
 * runs count as a year.
 */
#include "FimboCore/money/QKVariableSymbol.h"

#include "QKCore/QKToday.h"

#include <algorithm>
#include <limits>

namespace {

// Callers pass the character at `from` itself, so they get at least 1; their loops step by this
// result and would not end on 0.
int runLength(QStringView text, qsizetype from, QChar c)
{
    qsizetype end = from;
    while (end < text.size() && text.at(end) == c)
        ++end;
    return int(end - from);
}

// The width is a minimum: 7 in width 2 gives "07", 12345 in width 3 stays "12345".
QString padded(long long value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// How the year's run is written: as the pattern says, in two digits, or left out.
enum class YearStyle { Full, Short, None };

// The pattern with the document's values in it.
struct Filling
{
    // Only a view: the string behind it must outlive the Filling.
    QStringView pattern;
    QDate day;
    int year;
    long long number;

    // The pattern filled in and kept to its digits.
    QString digits(YearStyle yearStyle) const
    {
        QString text;
        for (qsizetype i = 0; i < pattern.size();) {
            const QChar c = pattern.at(i);
            const int run = runLength(pattern, i, c);
            if (c == QLatin1Char('Y') && run >= 2) {
                // A run of three takes two; the "Y" left over goes through the literal branch and
                // is dropped with the other non-digits.
                const int width = run >= 4 ? 4 : 2;
                const QString written = width == 4 ? padded(year, 4) : padded(year % 100, 2);
                if (yearStyle == YearStyle::Full)
                    text += written;
                else if (yearStyle == YearStyle::Short)
                    text += padded(year % 100, 2);
                // The step is taken even when the style writes nothing, or the loop would stay on
                // this run.
                i += width;
            } else if (c == QLatin1Char('M') && run >= 2) {
                text += padded(day.month(), 2);
                i += 2;
            } else if (c == QLatin1Char('N')) {
                text += padded(number, run);
                i += run;
            } else {
                text += c;
                ++i;
            }
        }
        // Digits that are literals in the pattern survive: "9YYNN" with number 5 in 2026 gives
        // "92605".
        QString digits;
        for (const QChar c : std::as_const(text)) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        }
        return digits;
    }
};

// Does the ID already carry its year? Only a number longer than its run can: "26015" in a
// run of five is invoice 26015, not invoice 15 of 2026.
bool carriesYear(QStringView pattern, const QString &numberDigits, int year)
{
    int numberRun = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const int run = runLength(pattern, i, pattern.at(i));
        if (pattern.at(i) == QLatin1Char('N'))
            numberRun = std::max(numberRun, run);
        i += run;
    }
    // Without an "N" the ID never reaches the symbol, so its digits must not suppress the year.
    if (numberRun == 0 || numberDigits.size() <= numberRun)
        return false;
    bool carries = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const int run = runLength(pattern, i, pattern.at(i));
        if (pattern.at(i) == QLatin1Char('Y') && run >= 2) {
            const QString written = run >= 4 ? padded(year, 4) : padded(year % 100, 2);
            if (numberDigits.startsWith(written))
                carries = true;
        }
        i += run;
    }
    return carries;
}

} // namespace

long long QKVariableSymbol::integerValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, because signed overflow is undefined. A number too large
        // stops at the limit of its sign.
        if (value > (std::numeric_limits<long long>::max() - digit) / 10)
            return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString QKVariableSymbol::variableSymbolWithFormat(
    const QString &format, const QString &invoiceID, const QDate &date, int year)
{
    const QString pattern = format.trimmed().isEmpty() ? defaultFormat() : format;
    const QDate day = date.isValid() ? date : QKToday::date();
    const int documentYear = year > 0 ? year : day.year();
    // A negative ID keeps its digits; the sign is no digit and would be dropped anyway.
    long long number = invoiceID.trimmed().isEmpty() ? 1 : integerValue(invoiceID);
    // The minimum has no positive counterpart, so negating it would overflow.
    if (number < 0)
        number = number == std::numeric_limits<long long>::min() ? std::numeric_limits<long long>::max() : -number;
    const Filling filling {pattern, day, documentYear, number};

    if (carriesYear(pattern, QString::number(number), documentYear)) {
        const QString symbol = filling.digits(YearStyle::None);
        return symbol.size() > MaximumLength ? QString() : symbol;
    }
    // "YYYYMMNNNNN" with number 42 in May 2026 gives 11 digits in full, one too many; the short
    // year gives "260500042", which fits.
    for (const YearStyle style : {YearStyle::Full, YearStyle::Short, YearStyle::None}) {
        const QString symbol = filling.digits(style);
        if (symbol.size() <= MaximumLength)
            return symbol;
    }
    return {};
}

#include "FimboCore/money/QKVariableSymbol.h"

#include "QKCore/QKToday.h"

#include <algorithm>
#include <limits>

namespace {

int runLength(QStringView text, qsizetype from, QChar c)
{
    qsizetype end = from;
    while (end < text.size() && text.at(end) == c)
        ++end;
    return int(end - from);
}

QString padded(long long value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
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
    if (number < 0)
        number = number == std::numeric_limits<long long>::min() ? std::numeric_limits<long long>::max() : -number;
    const QString numberDigits = QString::number(number);

    enum class Year { Full, Short, None };
    const auto build = [&](Year yearStyle) {
        QString text;
        const QStringView view(pattern);
        for (qsizetype i = 0; i < view.size();) {
            const QChar c = view.at(i);
            const int run = runLength(view, i, c);
            if (c == QLatin1Char('Y') && run >= 2) {
                const int width = run >= 4 ? 4 : 2;
                const QString written = width == 4 ? padded(documentYear, 4) : padded(documentYear % 100, 2);
                if (yearStyle == Year::Full)
                    text += written;
                else if (yearStyle == Year::Short)
                    text += padded(documentYear % 100, 2);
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
        QString digits;
        for (const QChar c : std::as_const(text)) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        }
        return digits;
    };

    // Does the ID already carry its year? Only a number longer than its run can: "26015" in a
    // run of five is invoice 26015, not invoice 15 of 2026.
    const QStringView view(pattern);
    bool carriesYear = false;
    int numberRun = 0;
    for (qsizetype i = 0; i < view.size();) {
        const int run = runLength(view, i, view.at(i));
        if (view.at(i) == QLatin1Char('N'))
            numberRun = std::max(numberRun, run);
        i += run;
    }
    if (numberRun > 0 && numberDigits.size() > numberRun) {
        for (qsizetype i = 0; i < view.size();) {
            const int run = runLength(view, i, view.at(i));
            if (view.at(i) == QLatin1Char('Y') && run >= 2) {
                const QString written = run >= 4 ? padded(documentYear, 4) : padded(documentYear % 100, 2);
                if (numberDigits.startsWith(written))
                    carriesYear = true;
            }
            i += run;
        }
    }

    if (carriesYear) {
        const QString symbol = build(Year::None);
        return symbol.size() > MaximumLength ? QString() : symbol;
    }
    for (const Year style : {Year::Full, Year::Short, Year::None}) {
        const QString symbol = build(style);
        if (symbol.size() <= MaximumLength)
            return symbol;
    }
    return {};
}

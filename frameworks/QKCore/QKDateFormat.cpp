/*
 * Takes the locale's own short pattern, widens the year in it with withFullYear, and formats valid
 * dates and moments with the result. The order of day, month and year stays the locale's.
 */
#include "QKCore/QKDateFormat.h"

QString QKDateFormat::shortDateFormat(const QLocale &locale)
{
    return withFullYear(locale.dateFormat(QLocale::ShortFormat));
}

QString QKDateFormat::shortDateTimeFormat(const QLocale &locale)
{
    return withFullYear(locale.dateTimeFormat(QLocale::ShortFormat));
}

QString QKDateFormat::shortText(const QDate &date, const QLocale &locale)
{
    return date.isValid() ? locale.toString(date, shortDateFormat(locale)) : QString();
}

QString QKDateFormat::shortText(const QDateTime &moment, const QLocale &locale)
{
    return moment.isValid() ? locale.toString(moment, shortDateTimeFormat(locale)) : QString();
}

QString QKDateFormat::withFullYear(const QString &format)
{
    QString result;
    result.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype index = 0; index < format.size();) {
        const QChar character = format.at(index);
        // The quotes are copied too. A doubled quote flips the flag twice and so leaves it as it
        // was.
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
            result += character;
            ++index;
            continue;
        }
        if (quoted || character != QLatin1Char('y')) {
            result += character;
            ++index;
            continue;
        }
        // Takes the whole run of y at once: in "d.M.yy" the run from 4 to 6 has length 2 and
        // becomes "yyyy".
        qsizetype end = index;
        while (end < format.size() && format.at(end) == QLatin1Char('y'))
            ++end;
        result += end - index < 4 ? QStringLiteral("yyyy") : format.mid(index, end - index);
        index = end;
    }
    return result;
}

#pragma once

#include <QDate>
#include <QDateTime>

// Date offsets of documents (due dates, dates of taxable supply) as calendar days in local
// time. Adding days × 24 hours would move the time of day across a daylight-saving change and,
// near midnight, land on the wrong day.
class QKDateArithmetic
{
public:
    // The same wall-clock time `days` calendar days later (earlier when negative) in local
    // time. A time that does not exist on that day (the hour skipped in spring) moves forward
    // by the skipped amount. An invalid moment stays invalid.
    static QDateTime addingCalendarDays(const QDateTime &moment, int days);

    // The calendar day of `moment` in local time; a null date for an invalid moment.
    static QDate localDate(const QDateTime &moment);

    // The local calendar days from `from` to `to` (negative when `to` is earlier).
    static qint64 calendarDaysBetween(const QDateTime &from, const QDateTime &to);

    // A sent invoice's `payDueDate` and `dateOfTaxableSupply` from its sent date and the
    // account's `automaticPayDueDays` and `automaticTaxDueDays`.
    static QDateTime payDueDate(const QDateTime &sentDate, int automaticPayDueDays)
    {
        return addingCalendarDays(sentDate, automaticPayDueDays);
    }
    static QDateTime dateOfTaxableSupply(const QDateTime &sentDate, int automaticTaxDueDays)
    {
        return addingCalendarDays(sentDate, automaticTaxDueDays);
    }
};

#include "FimboCore/money/QKDateArithmetic.h"

#include <QTime>
#include <QTimeZone>

QDateTime QKDateArithmetic::addingCalendarDays(const QDateTime &moment, int days)
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const QDate day = local.date().addDays(days);
    const QTime time = local.time();
    // The wall clock is placed through the zone database rather than mktime(), whose guess of
    // daylight saving carries over between calls and can put the time an hour off.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QDateTime result(day, time, zone);
    if (!result.isValid() || result.time() != time) {
        // The wall-clock time falls into a gap: count the time of day from the day's first
        // moment, which steps over the gap.
        result = day.startOfDay(zone).addMSecs(QTime(0, 0).msecsTo(time));
    }
    return result.toLocalTime();
}

QDate QKDateArithmetic::localDate(const QDateTime &moment)
{
    return moment.isValid() ? moment.toLocalTime().date() : QDate();
}

qint64 QKDateArithmetic::calendarDaysBetween(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return localDate(from).daysTo(localDate(to));
}

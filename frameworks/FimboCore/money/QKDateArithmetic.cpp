#include "FimboCore/money/QKDateArithmetic.h"

#include <QTime>

QDateTime QKDateArithmetic::addingCalendarDays(const QDateTime &moment, int days)
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const QDate day = local.date().addDays(days);
    const QTime time = local.time();
    QDateTime result(day, time, Qt::LocalTime);
    if (result.isValid() && result.time() == time)
        return result;
    // The wall-clock time falls into a gap: count the time of day from the day's first moment,
    // which steps over the gap.
    return day.startOfDay(Qt::LocalTime).addMSecs(QTime(0, 0).msecsTo(time));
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

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// An all-day event with one alarm, as the due-date alarm makes it.
struct QKCalendarEvent
{
    QString title;
    // The day of the event; an event without a day cannot be stored.
    QDate date;
    QDateTime alarm;
    // The name of the sound the alarm plays, as calendar programs name their sounds.
    QString alarmSoundName;
};

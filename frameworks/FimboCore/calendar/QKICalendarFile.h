#pragma once

#include "FimboCore/calendar/QKCalendar.h"
#include "FimboCore/calendar/QKCalendarEvent.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>

// Reads what an iCalendar file says of its calendar, and adds an event to one.
//
// Adding keeps every byte of the file as it was and puts the new event just before the closing
// "END:VCALENDAR": events of other programs are never rewritten. The file is replaced whole
// through a save file, so a failure leaves it as it was.
class QKICalendarFile
{
public:
    // Files larger than this are not calendars of a small business; they are not read.
    static constexpr qint64 MaximumSize = 16 * 1024 * 1024;
    // iCalendar folds lines at 75 octets; a much longer one is no calendar program's.
    static constexpr qint64 MaximumLineLength = 64 * 1024;
    static const QString ErrorDomain; // "QKCalendarErrorDomain"

    // The calendar the file at `path` describes; an error when it is not a readable calendar.
    static QKResult<QKCalendar> readCalendar(const QString &path, const QString &sourceIdentifier);
    // The calendar described by `bytes` (for the file at `path`).
    static QKResult<QKCalendar> calendarFromBytes(
        const QByteArray &bytes, const QString &path, const QString &sourceIdentifier);

    // The VEVENT text of `event` (with its VALARM), in the line ending `lineEnding`.
    static QKResult<QByteArray> eventText(const QKCalendarEvent &event, const QByteArray &lineEnding);
    // `bytes` with `event` added before its closing line.
    static QKResult<QByteArray> bytesAddingEvent(const QByteArray &bytes, const QKCalendarEvent &event);
    // Adds `event` to the calendar file at `path`.
    static QKError addEvent(const QString &path, const QKCalendarEvent &event);
};

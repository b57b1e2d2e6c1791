#pragma once

#include <QColor>
#include <QString>

// One calendar: an iCalendar (.ics) file in a source's folder.
//
// What the file says of itself, in the properties calendar programs write: the title from
// "X-WR-CALNAME" (or RFC 7986 "NAME"), else the file's name; the identifier from
// "X-WR-RELCALID", else the file's name, so it survives a change of title; the colour from RFC
// 7986 "COLOR" or "X-APPLE-CALENDAR-COLOR". A calendar of birthdays says so with
// "X-FIMBO-CALENDAR-TYPE:BIRTHDAYS" and takes no events of ours; a file (or folder) we may not
// write is read-only.
struct QKCalendar
{
    QString identifier;
    QString title;
    QColor color;
    QString path;
    QString sourceIdentifier;
    bool isBirthdayCalendar = false;
    bool isWritable = false;

    // An event of ours may go into it.
    bool isUsable() const { return isWritable && !isBirthdayCalendar; }
};

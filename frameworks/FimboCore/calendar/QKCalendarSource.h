#pragma once

#include <QString>

// One source of calendars: a folder directly inside the calendar folder. Its identifier is the
// folder's name, which stays the same from one launch to the next.
struct QKCalendarSource
{
    QString identifier;
    QString title;
    QString path;

    bool operator==(const QKCalendarSource &) const = default;
};

#pragma once

#include "FimboCore/calendar/QKCalendar.h"
#include "FimboCore/calendar/QKCalendarEvent.h"
#include "FimboCore/calendar/QKCalendarSource.h"
#include "QKCore/QKError.h"

#include <QList>
#include <QString>

// The calendars the program can put events into: a folder of sources, each a folder of
// iCalendar files. Point it at the folder a calendar program reads and the events appear there.
//
// The folder is a setting ("QKCalendarFolder"); by default it is Fimbo/Calendars in the user's
// data folder, made on first use with one calendar "Invoices" that a calendar program can
// subscribe to.
class QKCalendarStore
{
public:
    static const QString FolderKey; // "QKCalendarFolder"

    explicit QKCalendarStore(QString folder);
    // The store of the folder the setting names, made with its first calendar when it is the default one.
    static QKCalendarStore userStore();
    static QString defaultFolder();

    QString folder() const { return m_folder; }

    // The source folders, by name. Symbolic links are not followed.
    QList<QKCalendarSource> sources() const;
    // The calendars of `source`, by title. Files that are not readable calendars are skipped
    // with a log line and left as they are.
    QList<QKCalendar> calendarsOfSource(const QKCalendarSource &source) const;
    // Those of them an event may go into.
    QList<QKCalendar> usableCalendarsOfSource(const QKCalendarSource &source) const;

    // Stores `event` in `calendar`.
    QKError saveEvent(const QKCalendarEvent &event, const QKCalendar &calendar) const;

    // Makes the folder with the source "Fimbo" holding the calendar "Invoices" when the folder
    // has no sources yet.
    QKError makeFirstCalendarIfEmpty() const;

private:
    QString m_folder;
};

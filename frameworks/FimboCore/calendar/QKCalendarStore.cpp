/*
 * Finds calendars on two levels of the disk, sources as folders and calendars as .ics files in
 * them, and leaves reading and changing a file to QKICalendarFile. Nothing is cached: each call
 * lists and parses again, so it sees what other programs have changed meanwhile. A caller goes
 * from sources to the calendars of one source and hands one of those to saveEvent.
 */
#include "FimboCore/calendar/QKCalendarStore.h"

#include "FimboCore/calendar/QKICalendarFile.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

const QString QKCalendarStore::FolderKey = QKSettings::CalendarFolder.name();

QKCalendarStore::QKCalendarStore(QString folder)
    : m_folder(std::move(folder))
{ }

QString QKCalendarStore::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Fimbo/Calendars"));
}

QKCalendarStore QKCalendarStore::userStore()
{
    const QString chosen = QKPreferences::shared().string(FolderKey);
    if (!chosen.isEmpty())
        return QKCalendarStore(chosen);
    QKCalendarStore store(defaultFolder());
    // A failure is only logged and the store is still returned; with no folder there, sources() is
    // simply empty.
    if (const QKError error = store.makeFirstCalendarIfEmpty())
        QK_LOG(QStringLiteral("The calendar folder %1 cannot be made: %2")
                   .arg(store.folder(), error.localizedDescription()));
    return store;
}

QList<QKCalendarSource> QKCalendarStore::sources() const
{
    QList<QKCalendarSource> sources;
    const QDir folder(m_folder);
    const QFileInfoList entries
        = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        sources.append({entry.fileName(), entry.fileName(), entry.absoluteFilePath()});
    }
    return sources;
}

QList<QKCalendar> QKCalendarStore::calendarsOfSource(const QKCalendarSource &source) const
{
    QList<QKCalendar> calendars;
    const QDir folder(source.path);
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")}, QDir::Files);
    for (const QFileInfo &file : files) {
        QKResult<QKCalendar> calendar = QKICalendarFile::readCalendar(file.absoluteFilePath(), source.identifier);
        if (!calendar) {
            QK_LOG(QStringLiteral("The calendar file %1 is skipped: %2")
                       .arg(file.absoluteFilePath(), calendar.error().localizedFailureReason()));
            continue;
        }
        calendars.append(calendar.value());
    }
    // Titles that differ only in case, such as "Work" and "work", compare equal; the stable sort
    // keeps them in the order of the directory listing.
    std::stable_sort(calendars.begin(), calendars.end(),
        [](const QKCalendar &a, const QKCalendar &b) { return a.title.compare(b.title, Qt::CaseInsensitive) < 0; });
    return calendars;
}

QList<QKCalendar> QKCalendarStore::usableCalendarsOfSource(const QKCalendarSource &source) const
{
    QList<QKCalendar> usable;
    for (const QKCalendar &calendar : calendarsOfSource(source)) {
        if (calendar.isUsable())
            usable.append(calendar);
    }
    return usable;
}

QKError QKCalendarStore::saveEvent(const QKCalendarEvent &event, const QKCalendar &calendar) const
{
    // Only the path is used; whether the calendar may be written is decided again from the file.
    return QKICalendarFile::addEvent(calendar.path, event);
}

QKError QKCalendarStore::makeFirstCalendarIfEmpty() const
{
    // One source folder is enough to stop here, even when it holds no calendar; a linked folder
    // does not count, as sources() leaves it out.
    if (!sources().isEmpty())
        return {};
    const QString sourcePath = QDir(m_folder).filePath(QStringLiteral("Fimbo"));
    if (!QDir().mkpath(sourcePath))
        return QKError(QKICalendarFile::ErrorDomain, 3, Localized("The calendar folder cannot be made."), sourcePath);
    QSaveFile file(QDir(sourcePath).filePath(QStringLiteral("Invoices.ics")));
    // The title is localized, but the file name and X-WR-RELCALID are fixed, so the calendar keeps
    // its identifier whatever the language.
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fimbo//Fimbo//EN\r\nCALSCALE:GREGORIAN\r\n"
                                "X-WR-CALNAME:"
        + Localized("Invoices").toUtf8() + "\r\nX-WR-RELCALID:fimbo-invoices\r\nEND:VCALENDAR\r\n";
    // The order matters: commit runs only after a full write, and until then the data sits in a
    // temporary file, so a failure leaves no half-written calendar.
    if (!file.open(QIODevice::WriteOnly) || file.write(calendar) != calendar.size() || !file.commit())
        return QKError(
            QKICalendarFile::ErrorDomain, 3, Localized("The calendar folder cannot be made."), file.errorString());
    return {};
}

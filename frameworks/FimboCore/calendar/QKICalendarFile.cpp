/*
 * Reads an iCalendar file into a QKCalendar and adds one event to such a file. Reading goes from
 * link and size checks through structureOf, which scans the raw lines, to libical, which parses
 * what passed. Adding uses libical only to write the new event; its text is then spliced into the
 * original bytes just before the closing line, so the rest of the file stays byte for byte as it
 * was. addEvent repeats the full read first, since bytesAddingEvent checks only the structure and
 * not whether the file may be written.
 */
#include "FimboCore/calendar/QKICalendarFile.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <memory>

// Codes in this domain: 0 when a calendar cannot be used, 1 when an event cannot be turned into
// text, 2 when the changed file cannot be written. QKCalendarStore uses 3 for its folder.
const QString QKICalendarFile::ErrorDomain = QStringLiteral("QKCalendarErrorDomain");

namespace {

struct ComponentDeleter
{
    // Frees the properties and child components as well, so a part added to a component must not
    // be freed on its own.
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

QKError calendarError(const QString &reason)
{
    return QKError(QKICalendarFile::ErrorDomain, 0, Localized("The calendar cannot be used."), reason);
}

// The value of a calendar property as text, unescaped.
QString propertyText(icalproperty *property)
{
    icalvalue *value = icalproperty_get_value(property);
    if (!value)
        return QString();
    const char *text = nullptr;
    switch (icalvalue_isa(value)) {
    case ICAL_TEXT_VALUE:
        text = icalvalue_get_text(value);
        break;
    case ICAL_X_VALUE:
        text = icalvalue_get_x(value);
        break;
    default:
        // libical owns this string and reuses its buffer later, hence the copy into a QString
        // before returning.
        text = icalproperty_get_value_as_string(property);
        break;
    }
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Where the top-level calendar's own "END:VCALENDAR" line begins, or -1 when the text is not
// one calendar (several, or one that never ends, or stray lines around it). Every line is
// bounded too: libical's line reading is quadratic in a line's length.
struct Structure
{
    qsizetype closing = -1;
    bool lineTooLong = false;
};

// Depth rises at BEGIN and falls at END. For the lines BEGIN:VCALENDAR, BEGIN:VEVENT, END:VEVENT,
// END:VCALENDAR, each ended by a single newline, it goes 1, 2, 1, 0, and closing becomes 16 + 13 +
// 11 = 40, the offset of the last line. A return before that leaves closing at -1.
Structure structureOf(const QByteArray &bytes)
{
    Structure structure;
    // Offsets count from the start of the bytes, mark included, so closing can be used to cut the
    // same bytes later.
    const qsizetype start = bytes.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    int depth = 0;
    bool ended = false;
    for (qsizetype at = start; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        if (end - at > QKICalendarFile::MaximumLineLength) {
            structure.lineTooLong = true;
            structure.closing = -1;
            return structure;
        }
        // Trimming removes the carriage return, so both kinds of line ending compare alike, and
        // upper case makes the match independent of case.
        const QByteArray line = bytes.mid(at, end - at).trimmed().toUpper();
        if (ended) {
            // Only blank lines may follow the calendar.
            if (!line.isEmpty()) {
                structure.closing = -1;
                return structure;
            }
        } else if (line.startsWith("BEGIN:")) {
            if (depth == 0 && line != "BEGIN:VCALENDAR")
                return structure;
            ++depth;
        } else if (line.startsWith("END:")) {
            if (--depth < 0)
                return structure;
            if (depth == 0) {
                if (line != "END:VCALENDAR")
                    return structure;
                structure.closing = at;
                ended = true;
            }
        } else if (depth == 0 && !line.isEmpty()) {
            return structure;
        }
        at = end + 1;
    }
    if (!ended)
        structure.closing = -1;
    return structure;
}

// libical reads what it can and marks what it could not with X-LIC-ERROR, at any depth.
bool hasParseError(icalcomponent *component)
{
    if (icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY))
        return true;
    // Each component keeps its own position in its children, so the recursive call does not
    // disturb this loop.
    for (icalcomponent *child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (hasParseError(child))
            return true;
    }
    return false;
}

icaltimetype dayOf(const QDate &date)
{
    // The null date carries libical's date-only mark, which makes the value a day without a time.
    icaltimetype day = icaltime_null_date();
    day.year = date.year();
    day.month = date.month();
    day.day = date.day();
    return day;
}

icaltimetype utcMomentOf(const QDateTime &moment)
{
    // Converted first, so an alarm at 09:00 in a zone one hour ahead of UTC is written as 08:00
    // UTC and needs no time zone definition in the file.
    const QDateTime utc = moment.toUTC();
    icaltimetype time = icaltime_null_time();
    time.year = utc.date().year();
    time.month = utc.date().month();
    time.day = utc.date().day();
    time.hour = utc.time().hour();
    time.minute = utc.time().minute();
    time.second = utc.time().second();
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

} // namespace

QKResult<QKCalendar> QKICalendarFile::readCalendar(const QString &path, const QString &sourceIdentifier)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return calendarError(Localized("The file is a link."));
    if (info.size() > MaximumSize)
        return calendarError(Localized("The file is too large."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return calendarError(file.errorString());
    // One byte more than allowed is asked for: getting it shows that the file has grown past the
    // limit since its size was taken, without reading the rest.
    const QByteArray bytes = file.read(MaximumSize + 1);
    if (bytes.size() > MaximumSize)
        return calendarError(Localized("The file is too large."));
    QKResult<QKCalendar> calendar = calendarFromBytes(bytes, path, sourceIdentifier);
    if (calendar) {
        // The owner's write bit too: a file marked read-only stays so even for a user (root)
        // whom the system would let write it.
        const QFileInfo folder(info.absolutePath());
        const auto writable = [](const QFileInfo &entry) {
            return entry.isWritable() && entry.permissions().testFlag(QFileDevice::WriteOwner);
        };
        // The folder counts too, because QSaveFile writes a new file beside the old one and
        // renames it into place.
        calendar->isWritable = writable(info) && writable(folder);
    }
    return calendar;
}

QKResult<QKCalendar> QKICalendarFile::calendarFromBytes(
    const QByteArray &bytes, const QString &path, const QString &sourceIdentifier)
{
    // libical takes a C string and would stop at the first zero byte, leaving the rest unseen.
    if (bytes.contains('\0'))
        return calendarError(Localized("The file is not an iCalendar file."));
    const Structure structure = structureOf(bytes);
    if (structure.lineTooLong) {
        QK_LOG(QStringLiteral("%1 is skipped: it has a line longer than %2 bytes")
                   .arg(path)
                   .arg(QKICalendarFile::MaximumLineLength));
        return calendarError(Localized("The file is damaged."));
    }
    if (structure.closing < 0)
        return calendarError(Localized("The file is not an iCalendar file."));
    const QByteArray text = bytes.startsWith(ByteOrderMark) ? bytes.mid(ByteOrderMark.size()) : bytes;
    const Component root(icalparser_parse_string(text.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return calendarError(Localized("The file is not an iCalendar file."));
    // Several calendars in one file are not one calendar (libical answers them as an XROOT).
    if (hasParseError(root.get()))
        return calendarError(Localized("The file is damaged."));

    QKCalendar calendar;
    calendar.path = path;
    calendar.sourceIdentifier = sourceIdentifier;
    const QString fileName = QFileInfo(path).completeBaseName();
    QString name;
    QString rfcName;
    QString color;
    QString appleColor;
    // Only collects; the choice between titles and between colours comes after the loop, so the
    // order in the file does not matter. Of a repeated property the last one counts.
    for (icalproperty *property = icalcomponent_get_first_property(root.get(), ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(root.get(), ICAL_ANY_PROPERTY)) {
        const char *rawName = icalproperty_get_property_name(property);
        const QByteArray propertyName = QByteArray(rawName ? rawName : "").toUpper();
        if (propertyName == "X-WR-CALNAME")
            name = propertyText(property);
        else if (propertyName == "NAME")
            rfcName = propertyText(property);
        else if (propertyName == "X-WR-RELCALID")
            calendar.identifier = propertyText(property);
        else if (propertyName == "COLOR")
            color = propertyText(property);
        else if (propertyName == "X-APPLE-CALENDAR-COLOR")
            appleColor = propertyText(property);
        else if (propertyName == "X-FIMBO-CALENDAR-TYPE")
            calendar.isBirthdayCalendar
                = propertyText(property).compare(QLatin1String("BIRTHDAYS"), Qt::CaseInsensitive) == 0;
    }
    calendar.title = !name.isEmpty() ? name : !rfcName.isEmpty() ? rfcName : fileName;
    if (calendar.identifier.isEmpty())
        calendar.identifier = fileName;
    // COLOR is tried first. An empty or unknown value is no valid colour name and lets the next
    // one have its turn; "#4A86C8FF" has nine characters and is cut to "#4A86C8".
    for (const QString &candidate : {color, appleColor}) {
        // "#RRGGBBAA" as Apple writes it: the alpha is dropped.
        const QString text
            = candidate.size() == 9 && candidate.startsWith(QLatin1Char('#')) ? candidate.left(7) : candidate;
        if (QColor::isValidColorName(text)) {
            calendar.color = QColor::fromString(text);
            break;
        }
    }
    if (!calendar.color.isValid())
        calendar.color = QColor(0x4a, 0x86, 0xc8);
    return calendar;
}

QKResult<QByteArray> QKICalendarFile::eventText(const QKCalendarEvent &event, const QByteArray &lineEnding)
{
    if (!event.date.isValid())
        return QKError(
            ErrorDomain, 1, Localized("The event cannot be saved."), Localized("The invoice has no due date."));
    Component vevent(icalcomponent_new_vevent());
    // A new identifier each time, so saving the same event twice gives two events.
    const QByteArray uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@fimbo";
    icalcomponent_add_property(vevent.get(), icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtstamp(utcMomentOf(QDateTime::currentDateTimeUtc())));
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtstart(dayOf(event.date)));
    // An all-day event ends the next day, not on the day it starts.
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtend(dayOf(event.date.addDays(1))));
    const QByteArray title = event.title.toUtf8();
    icalcomponent_add_property(vevent.get(), icalproperty_new_summary(title.constData()));
    icalcomponent_add_property(vevent.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));

    if (event.alarm.isValid()) {
        // No return lies between here and icalcomponent_add_component, which hands the alarm to
        // the event; a return added in between would leak it.
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_AUDIO));
        // libical writes the time of a trigger when it is set and the duration otherwise, so with
        // the time filled in the alarm has a fixed moment, not one relative to the event.
        icaltriggertype trigger {};
        trigger.time = utcMomentOf(event.alarm);
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        if (!event.alarmSoundName.isEmpty()) {
            // The sound by its name, as calendar programs attach theirs.
            const QByteArray sound = event.alarmSoundName.toUtf8();
            icalattach *attach = icalattach_new_from_url(sound.constData());
            icalcomponent_add_property(alarm, icalproperty_new_attach(attach));
            // The property holds its own reference, so ours is given up here.
            icalattach_unref(attach);
        }
        icalcomponent_add_component(vevent.get(), alarm);
    }

    char *text = icalcomponent_as_ical_string_r(vevent.get());
    if (!text)
        return QKError(ErrorDomain, 1, Localized("The event cannot be saved."));
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    // First to bare newlines, then to the wanted ending. Replacing "\n" directly in text that has
    // "\r\n" would give "\r\r\n".
    bytes.replace("\r\n", "\n");
    if (lineEnding != "\n")
        bytes.replace("\n", lineEnding);
    return bytes;
}

QKResult<QByteArray> QKICalendarFile::bytesAddingEvent(const QByteArray &bytes, const QKCalendarEvent &event)
{
    const qsizetype closing = structureOf(bytes).closing;
    if (closing < 0)
        return calendarError(Localized("The file is not an iCalendar file."));
    const QByteArray lineEnding = bytes.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QKResult<QByteArray> text = eventText(event, lineEnding);
    if (!text)
        return text.error();
    // The event's text ends with a line ending, so END:VCALENDAR still begins its own line after
    // it.
    QByteArray result = bytes.left(closing);
    result += text.value();
    result += bytes.mid(closing);
    return result;
}

QKError QKICalendarFile::addEvent(const QString &path, const QKCalendarEvent &event)
{
    // Read anew: another program may have written the file since the list was made.
    QKResult<QKCalendar> calendar = readCalendar(path, QString());
    if (!calendar)
        return calendar.error();
    if (!calendar->isUsable())
        return calendarError(Localized("The calendar is read-only."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return calendarError(file.errorString());
    const QByteArray bytes = file.read(MaximumSize + 1);
    file.close();
    QKResult<QByteArray> changed = bytesAddingEvent(bytes, event);
    if (!changed)
        return changed.error();
    // The old file stays in place until commit, so a full disk or a failed write leaves it as it
    // was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(changed.value()) != changed->size() || !out.commit())
        return QKError(ErrorDomain, 2, Localized("The event cannot be saved."), out.errorString());
    return {};
}

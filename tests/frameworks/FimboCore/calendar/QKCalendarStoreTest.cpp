/*
 * Reads a folder of iCalendar files as sources and calendars, and adds events to those files. The
 * tests write raw bytes into a temporary folder, where a subfolder is a source and an .ics file a
 * calendar, then open a store on it and compare what it lists or what the file holds afterwards. A
 * file that is not exactly one well-formed calendar is left out of the list, and a refused save
 * leaves the bytes as they were. The last test also goes through the shared preferences, which
 * outlive the fixture.
 */
#include "FimboCore/calendar/QKCalendarStore.h"
#include "FimboCore/calendar/QKICalendarFile.h"
#include "QKCore/QKPreferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

// Nothing is put between the parts, so each argument has to end its own last line with CRLF.
QByteArray calendarText(const QByteArray &properties, const QByteArray &events = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + properties + events + "END:VCALENDAR\r\n";
}

// The escaped comma and the line folded inside the word "lines" are details that parsing and
// writing the event anew could change, so a byte comparison would notice it.
const QByteArray OtherEvent = "BEGIN:VEVENT\r\nUID:other-1@example.org\r\nDTSTAMP:20240101T000000Z\r\n"
                              "DTSTART;VALUE=DATE:20240102\r\nSUMMARY:Dentist\\, 10:00\r\n"
                              "DESCRIPTION:A long description that a calendar program folded over two li\r\n nes.\r\n"
                              "END:VEVENT\r\n";

// GoogleTest makes a new fixture for each test, so each starts with an empty folder that is
// removed at its end.
class CalendarFolder : public ::testing::Test
{
protected:
    // An existing file is replaced, which later tests use to change a calendar behind the store's
    // back. The file is closed on return, so its bytes are there for the store to read. EXPECT is
    // used because ASSERT works only in functions returning void.
    QString write(const QString &source, const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(folder.filePath(source));
        const QString path = QDir(folder.filePath(source)).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file that can't be opened reads as empty, which still fails a comparison with the
    // non-empty originals.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList titles(const QList<QKCalendar> &calendars)
    {
        QStringList titles;
        for (const QKCalendar &calendar : calendars)
            titles << calendar.title;
        return titles;
    }

    QTemporaryDir folder;
};

TEST_F(CalendarFolder, ListsItsCalendarsWithWhatTheFilesSayAndSkipsWhatIsNoCalendar)
{
    write("Work", "work.ics",
        calendarText("X-WR-CALNAME:Work\r\nX-WR-RELCALID:cal-42\r\nX-APPLE-CALENDAR-COLOR:#FF8000FF\r\n"));
    write("Work", "clients.ics", calendarText("NAME:Clients\r\nCOLOR:teal\r\n"));
    write("Work", "plain.ics", calendarText({}));
    write("Work", "birthdays.ics", calendarText("X-WR-CALNAME:Birthdays\r\nX-FIMBO-CALENDAR-TYPE:BIRTHDAYS\r\n"));
    const QString readOnly = write("Work", "holidays.ics", calendarText("X-WR-CALNAME:Holidays\r\n"));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // The month of the start date is not a number, which is enough for the whole file to be
    // skipped.
    const QByteArray damaged = calendarText({}, "BEGIN:VEVENT\r\nDTSTART:2024XX01\r\nEND:VEVENT\r\n");
    const QString damagedPath = write("Work", "damaged.ics", damaged);
    write("Work", "foreign.ics", "<html>not a calendar</html>");
    write("Work", "two.ics", calendarText({}) + calendarText({}));
    // A subfolder without any calendar still counts as a source, only an empty one.
    write("Empty", "notes.txt", "nothing");

    const QKCalendarStore store(folder.path());
    const QList<QKCalendarSource> sources = store.sources();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources.at(0).identifier, QStringLiteral("Empty"));
    EXPECT_EQ(sources.at(1).title, QStringLiteral("Work"));

    const QList<QKCalendar> calendars = store.calendarsOfSource(sources.at(1));
    // Titles are sorted without regard to case: by byte value "Work" would come before "plain".
    // The plain file gives no name, so its title is the file's.
    EXPECT_EQ(titles(calendars), (QStringList {"Birthdays", "Clients", "Holidays", "plain", "Work"}));
    const QKCalendar &work = calendars.last();
    EXPECT_EQ(work.identifier, QStringLiteral("cal-42"));
    // The last two digits of #FF8000FF are the alpha. QColor reads eight digits with alpha first,
    // and would make this red 0x80, green 0 and blue 0xff.
    EXPECT_EQ(work.color, QColor(0xff, 0x80, 0x00));
    EXPECT_EQ(work.sourceIdentifier, QStringLiteral("Work"));
    EXPECT_EQ(calendars.at(1).identifier, QStringLiteral("clients")) << "the file's name when the file gives none";
    EXPECT_EQ(calendars.at(1).color, QColor(0, 128, 128)) << "CSS teal";
    EXPECT_TRUE(calendars.at(0).isBirthdayCalendar);
    EXPECT_FALSE(calendars.at(2).isWritable);
    // Usable drops two of the five: Birthdays for its type and Holidays because it can't be
    // written.
    EXPECT_EQ(titles(store.usableCalendarsOfSource(sources.at(1))), (QStringList {"Clients", "plain", "Work"}));
    EXPECT_TRUE(store.usableCalendarsOfSource(sources.at(0)).isEmpty());
    EXPECT_EQ(read(damagedPath), damaged) << "a skipped file is never rewritten";
}

TEST_F(CalendarFolder, AnEventGoesInBeforeTheEndAndEveryOtherByteStays)
{
    // The second pass overwrites the same file with bare LF endings, which the added event then
    // has to follow too.
    for (const QByteArray &lineEnding : {QByteArray("\r\n"), QByteArray("\n")}) {
        SCOPED_TRACE(lineEnding.size());
        QByteArray original = calendarText("X-WR-CALNAME:Work\r\n", OtherEvent);
        original.replace("\r\n", lineEnding);
        const QString path = write("Work", "work.ics", original);
        const QKCalendarStore store(folder.path());
        const QList<QKCalendar> calendars = store.calendarsOfSource(store.sources().first());
        ASSERT_EQ(calendars.size(), 1);

        QKCalendarEvent event;
        // Semicolon, comma and line break all have to be escaped in iCalendar text; the title
        // parsed back below must equal this one.
        event.title = QStringLiteral("Web design; part 2, final\nsecond line");
        event.date = QDate(2026, 5, 20);
        event.alarm = QDateTime(QDate(2026, 5, 19), QTime(9, 30), QTimeZone("Europe/Prague"));
        event.alarmSoundName = QStringLiteral("Glass");
        // The result of saveEvent is true when something went wrong, so false means the event was
        // saved.
        ASSERT_FALSE(store.saveEvent(event, calendars.first()));

        const QByteArray written = read(path);
        // Splits the original at its closing line: everything before must open the new file and
        // everything from there on must end it, leaving the event as the only addition.
        const qsizetype closing = original.lastIndexOf("END:VCALENDAR");
        EXPECT_TRUE(written.startsWith(original.left(closing)));
        EXPECT_TRUE(written.endsWith(original.mid(closing)));
        EXPECT_EQ(written.contains("\r\n"), lineEnding == "\r\n") << "the file's own line ending";

        icalcomponent *root = icalparser_parse_string(written.constData());
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT), 2);
        icalcomponent *added = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
        // The first call only sets libical's position on the event that was there before; the
        // added one follows it.
        added = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT);
        EXPECT_STREQ(icalcomponent_get_summary(added), "Web design; part 2, final\nsecond line");
        const icaltimetype start = icalcomponent_get_dtstart(added);
        const icaltimetype end = icalcomponent_get_dtend(added);
        EXPECT_TRUE(start.is_date);
        EXPECT_EQ(QDate(start.year, start.month, start.day), QDate(2026, 5, 20));
        EXPECT_EQ(QDate(end.year, end.month, end.day), QDate(2026, 5, 21)) << "an all-day event ends the next day";
        icalcomponent *alarm = icalcomponent_get_first_component(added, ICAL_VALARM_COMPONENT);
        ASSERT_NE(alarm, nullptr);
        EXPECT_EQ(
            icalproperty_get_action(icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY)), ICAL_ACTION_AUDIO);
        const icaltriggertype trigger
            = icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
        // The trigger is compared in UTC: 9:30 in Prague is summer time in May, so 7:30 is
        // expected.
        EXPECT_EQ(QDateTime(QDate(trigger.time.year, trigger.time.month, trigger.time.day),
                      QTime(trigger.time.hour, trigger.time.minute), QTimeZone::utc()),
            event.alarm.toUTC());
        icalattach *sound = icalproperty_get_attach(icalcomponent_get_first_property(alarm, ICAL_ATTACH_PROPERTY));
        ASSERT_NE(sound, nullptr);
        EXPECT_STREQ(icalattach_get_url(sound), "Glass");
        // Frees the whole tree, including the alarm and the sound's address read above, so it has
        // to come last.
        icalcomponent_free(root);
    }
}

TEST_F(CalendarFolder, OnlyOneWellFormedCalendarIsReadOrWritten)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    write("Work", "bom.ics", bom + calendarText("X-WR-CALNAME:Marked\r\n"));
    // One line of 64 KiB and a byte: libical would take seconds over a few such lines.
    const QByteArray longLine = "DESCRIPTION:" + QByteArray(QKICalendarFile::MaximumLineLength, 'x') + "\r\n";
    const QByteArray tooLong = calendarText("X-WR-CALNAME:Long\r\n", longLine);
    const QString tooLongPath = write("Work", "long.ics", tooLong);
    const QKCalendarStore store(folder.path());
    // The byte order mark neither hides the first calendar nor gets into its title, while the long
    // line keeps the second one out.
    EXPECT_EQ(titles(store.calendarsOfSource(store.sources().first())), QStringList {"Marked"});
    EXPECT_EQ(read(tooLongPath), tooLong);

    QKCalendarEvent event;
    event.title = QStringLiteral("Due");
    event.date = QDate(2026, 5, 20);
    const QKResult<QByteArray> marked = QKICalendarFile::bytesAddingEvent(bom + calendarText({}), event);
    ASSERT_TRUE(marked.ok());
    EXPECT_TRUE(marked->startsWith(bom + "BEGIN:VCALENDAR"));
    EXPECT_TRUE(marked->endsWith("END:VEVENT\r\nEND:VCALENDAR\r\n"));

    // The event goes before the end of the calendar itself, never after a stray end or into a
    // second calendar.
    const QByteArray oneCalendar = calendarText({}, OtherEvent);
    // A blank line after the end is tolerated and stays behind the closing line.
    const QKResult<QByteArray> withBlankTail = QKICalendarFile::bytesAddingEvent(oneCalendar + "\r\n", event);
    ASSERT_TRUE(withBlankTail.ok());
    EXPECT_TRUE(withBlankTail->endsWith("END:VEVENT\r\nEND:VCALENDAR\r\n\r\n"));
    // In turn: a second closing line, a second calendar, a property after the end, and an event
    // that is never closed.
    for (const QByteArray &bytes : {oneCalendar + "END:VCALENDAR\r\n", oneCalendar + calendarText({}),
             oneCalendar + "X-AFTER:1\r\nEND:VCALENDAR\r\n", calendarText({}, "BEGIN:VEVENT\r\n")})
        EXPECT_FALSE(QKICalendarFile::bytesAddingEvent(bytes, event).ok()) << bytes.toStdString();
}

TEST_F(CalendarFolder, AnEventThatCannotBeStoredLeavesTheFileAsItWas)
{
    const QByteArray original = calendarText("X-WR-CALNAME:Work\r\n", OtherEvent);
    const QString path = write("Work", "work.ics", original);
    const QKCalendarStore store(folder.path());
    // Taken once while the file is good and used for every save below, so a save has to judge the
    // file as it is now, not as it was listed.
    const QKCalendar calendar = store.calendarsOfSource(store.sources().first()).first();

    QKCalendarEvent undated;
    undated.title = QStringLiteral("No due date");
    EXPECT_TRUE(store.saveEvent(undated, calendar));
    EXPECT_EQ(read(path), original);

    // Damaged by another program since the list was made.
    const QByteArray damaged = original.left(original.size() - 20);
    write("Work", "work.ics", damaged);
    QKCalendarEvent event;
    event.title = QStringLiteral("Late");
    event.date = QDate(2026, 1, 5);
    EXPECT_TRUE(store.saveEvent(event, calendar));
    EXPECT_EQ(read(path), damaged);

    // The content is good again, so only the missing write permission can make this save fail.
    write("Work", "work.ics", original);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_TRUE(store.saveEvent(event, calendar)) << "made read-only meanwhile";
    EXPECT_EQ(read(path), original);
}

TEST_F(CalendarFolder, TheDefaultFolderStartsWithOneCalendarForInvoices)
{
    // Without this key userStore() falls back to the default folder. That one lies outside the
    // fixture's folder, and the counts below expect nothing in it but the starting calendar.
    QKPreferences::shared().removeValue(QKCalendarStore::FolderKey);
    const QKCalendarStore store = QKCalendarStore::userStore();
    EXPECT_EQ(store.folder(), QKCalendarStore::defaultFolder());
    ASSERT_EQ(store.sources().size(), 1);
    const QList<QKCalendar> calendars = store.usableCalendarsOfSource(store.sources().first());
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars.first().identifier, QStringLiteral("fimbo-invoices"));

    QKPreferences::shared().setValue(folder.path(), QKCalendarStore::FolderKey);
    EXPECT_EQ(QKCalendarStore::userStore().folder(), folder.path());
    EXPECT_TRUE(QKCalendarStore::userStore().sources().isEmpty()) << "a chosen folder is not filled";
    // The preferences are shared, so a key left behind would point later users at a folder that is
    // deleted with the fixture.
    QKPreferences::shared().removeValue(QKCalendarStore::FolderKey);
}

} // namespace

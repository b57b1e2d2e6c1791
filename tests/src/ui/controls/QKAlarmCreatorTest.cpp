/*
 * Tests the popover that turns an invoice's due date into a calendar event with an alarm, using
 * real .ics files in a temporary folder. The calendar store is pointed at that folder through the
 * shared preferences, where each subfolder acts as a source and each file in it as a calendar. A
 * test writes its calendars first, opens the popover, presses Done, and then reads back the files
 * and the remembered choice. Preferences outlive a single test, so the fixture resets the keys it
 * depends on.
 */
#include "ControlsTestAccount.h"
#include "InvoicePopoverHost.h"

#include "FimboCore/calendar/QKCalendarStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "ui/controls/buttons/selectors/QKAlarmCreatorButton.h"
#include "ui/controls/buttons/selectors/_QKAlarmCreatorController.h"

#include "FimboTest.h"
#include "ModalDriver.h"

#include <QAction>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList titles(QKPopUpButton *popUp)
{
    QStringList titles;
    for (QAction *item : popUp->itemArray())
        titles << item->text();
    return titles;
}

void choose(QKPopUpButton *popUp, const QString &title)
{
    // Triggers the matching item as a user's pick would. A title that is not in the list does
    // nothing and reports nothing, so check the titles before relying on the choice.
    for (QAction *item : popUp->itemArray()) {
        if (item->text() == title)
            item->trigger();
    }
}

// Gives each test an empty calendar folder and an invoice due on 20 May 2026. The destructor body
// removes the folder preference while the folder still exists; the members go afterwards in
// reverse order, the account before the temporary directory.
class AlarmCreator : public ::testing::Test
{
protected:
    AlarmCreator()
    {
        QKPreferences::shared().setValue(calendars.path(), QKCalendarStore::FolderKey);
        // A choice remembered by an earlier test would otherwise preselect a calendar here, and
        // the checks for an empty or newly written key would prove nothing.
        QKPreferences::shared().removeValue(_QKAlarmCreatorController::LastSourceKey);
        QKPreferences::shared().removeValue(_QKAlarmCreatorController::LastCalendarKey);
        invoice = new QKSentInvoice(fixture.account());
        invoice->setItemID(QStringLiteral("00012"));
        invoice->setText(QStringLiteral("Web design"));
        invoice->setPayDueDate(QDate(2026, 5, 20));
        fixture.account()->invoices()->addSentInvoice(invoice);
    }
    ~AlarmCreator() override { QKPreferences::shared().removeValue(QKCalendarStore::FolderKey); }

    // Writes one calendar file and returns its path. Each property in `properties` must end with
    // its own CRLF, because END:VCALENDAR is appended directly after it. Calls with the same
    // source share a folder, and a repeated file name replaces the earlier file.
    QString addCalendar(const QString &source, const QString &file, const QByteArray &properties)
    {
        QDir().mkpath(calendars.filePath(source));
        const QString path = QDir(calendars.filePath(source)).filePath(file);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + properties + "END:VCALENDAR\r\n");
        return path;
    }

    static QByteArray read(const QString &path)
    {
        // A file that cannot be opened reads as empty, so the checks for contained text fail on it
        // instead of crashing.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void clickDone(_QKAlarmCreatorController *creator)
    {
        QTest::mouseClick(creator->view()->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
    }

    QTemporaryDir calendars;
    ControlsTestAccount fixture;
    QKSentInvoice *invoice = nullptr;
};

TEST_F(AlarmCreator, OffersWritableCalendarsAndPutsTheDueDayWhereTheUserChoseRememberingTheChoice)
{
    // Personal gets one calendar marked as birthdays and one file with read permission only.
    // Neither can take an event, so the whole source has to be missing from the first pop-up.
    addCalendar("Personal", "birthdays.ics", "X-WR-CALNAME:Birthdays\r\nX-FIMBO-CALENDAR-TYPE:BIRTHDAYS\r\n");
    const QString holidays = addCalendar("Personal", "holidays.ics", "X-WR-CALNAME:Holidays\r\n");
    QFile::setPermissions(holidays, QFileDevice::ReadOwner);
    const QString work = addCalendar("Work", "work.ics", "X-WR-CALNAME:Work\r\nCOLOR:#336699\r\n");
    const QString clients = addCalendar("Work", "clients.ics", "X-WR-CALNAME:Clients\r\n");
    const QByteArray clientsBefore = read(clients);

    {
        // The inner block destroys this host before the file is read and before a second popover
        // is opened on the same invoice.
        InvoicePopoverHost<QKAlarmCreatorButton> host(fixture, invoice);
        auto *creator = host.open<_QKAlarmCreatorController>();
        ASSERT_TRUE(creator);
        EXPECT_EQ(titles(creator->calendarSourcePopUpButton()), QStringList {"Work"}) << "nothing to write in Personal";
        // Clients is expected first although work.ics was written before clients.ics, so the list
        // does not follow the order of creation.
        EXPECT_EQ(titles(creator->calendarPopUpButton()), (QStringList {"Clients", "Work"}));
        EXPECT_EQ(creator->titleField()->text(), QStringLiteral("Web design"));
        EXPECT_EQ(creator->datePicker()->dateTime(), QDateTime(QDate(2026, 5, 20), QTime(0, 0)));
        FimboTest::saveScreenshot(creator->view()->window(), QStringLiteral("alarm-creator.png"));

        // Work is not the first entry and the picked time is not the due day, so a default left in
        // place cannot pass for the user's choice.
        choose(creator->calendarPopUpButton(), QStringLiteral("Work"));
        creator->datePicker()->setDateTime(QDateTime(QDate(2026, 5, 19), QTime(9, 0)));
        // Done closes the popover and deletes the controller. Waiting for this pointer to become
        // null marks the end of that, after which `creator` must not be used.
        const QPointer<_QKAlarmCreatorController> open(creator);
        clickDone(creator);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(open.isNull()); }, FimboTest::patience));
    }
    const QByteArray written = read(work);
    EXPECT_TRUE(written.contains("SUMMARY:Web design\r\n"));
    // The event stays on the due day, 20 May, as an all-day date even though the picker was moved
    // to 19 May. The picker sets only the alarm.
    EXPECT_TRUE(written.contains("DTSTART;VALUE=DATE:20260520\r\n"));
    EXPECT_TRUE(written.contains("ATTACH:Glass\r\n") || written.contains("ATTACH;VALUE=URI:Glass\r\n"));
    // One alarm, at the moment picked (the day before, 9:00 local time), not at the due day.
    EXPECT_EQ(written.count("BEGIN:VALARM"), 1);
    // The expected trigger is computed, not fixed, because the file holds UTC and the test may run
    // in any time zone. At UTC+2, for example, 9:00 on 19 May becomes 20260519T070000Z.
    const QByteArray trigger = "TRIGGER;VALUE=DATE-TIME:"
        + QDateTime(QDate(2026, 5, 19), QTime(9, 0)).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1()
        + "\r\n";
    EXPECT_TRUE(written.contains(trigger)) << written.toStdString();
    EXPECT_EQ(read(clients), clientsBefore);
    EXPECT_EQ(QKPreferences::shared().string(_QKAlarmCreatorController::LastSourceKey), QStringLiteral("Work"));
    // The remembered calendar is `work`, which matches the file name without its extension and not
    // the displayed title `Work`.
    EXPECT_EQ(QKPreferences::shared().string(_QKAlarmCreatorController::LastCalendarKey), QStringLiteral("work"));

    InvoicePopoverHost<QKAlarmCreatorButton> again(fixture, invoice);
    auto *creator = again.open<_QKAlarmCreatorController>();
    ASSERT_TRUE(creator);
    ASSERT_TRUE(creator->calendarPopUpButton()->selectedItem());
    EXPECT_EQ(creator->calendarPopUpButton()->selectedItem()->text(), QStringLiteral("Work")) << "the last choice";
}

TEST_F(AlarmCreator, DoneWithoutACalendarSavesNothingAndStaysOpen)
{
    // The only calendar is read-only, so the source list is empty and Done has nowhere to write.
    const QString readOnly = addCalendar("Work", "work.ics", "X-WR-CALNAME:Work\r\n");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    InvoicePopoverHost<QKAlarmCreatorButton> host(fixture, invoice);
    auto *creator = host.open<_QKAlarmCreatorController>();
    ASSERT_TRUE(creator);
    EXPECT_TRUE(titles(creator->calendarSourcePopUpButton()).isEmpty());
    clickDone(creator);
    EXPECT_TRUE(host.button->popover() && host.button->popover()->isShown());
    // The fixture cleared this key, so an empty value means that Done stored no choice.
    EXPECT_TRUE(QKPreferences::shared().string(_QKAlarmCreatorController::LastCalendarKey).isEmpty());
}

TEST_F(AlarmCreator, AnInvoiceWithoutADueDateGetsTheStoresErrorAndTheChoiceIsStillRemembered)
{
    const QString work = addCalendar("Work", "work.ics", "X-WR-CALNAME:Work\r\n");
    const QByteArray before = read(work);
    // A null date leaves the event without a day. The calendar itself is writable, so the failure
    // comes from saving and not from a missing choice.
    invoice->setPayDueDate(QDate());
    InvoicePopoverHost<QKAlarmCreatorButton> host(fixture, invoice);
    auto *creator = host.open<_QKAlarmCreatorController>();
    ASSERT_TRUE(creator);
    const QPointer<_QKAlarmCreatorController> open(creator);
    // The driver has to exist before the click, since the error message appears while Done is
    // being handled and must be answered for the popover to close.
    ModalDriver responder;
    clickDone(creator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(open.isNull()); }, FimboTest::patience));
    EXPECT_EQ(responder.messages, QStringList {QStringLiteral("The event cannot be saved.")});
    EXPECT_EQ(read(work), before);
    // Unlike the case without a calendar, a failed save still closes the popover and keeps the
    // chosen calendar for next time.
    EXPECT_EQ(QKPreferences::shared().string(_QKAlarmCreatorController::LastCalendarKey), QStringLiteral("work"));
}

} // namespace

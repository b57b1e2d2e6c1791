#pragma once

#include "FimboCore/calendar/QKCalendar.h"
#include "FimboCore/calendar/QKCalendarSource.h"
#include "FimboCore/calendar/QKCalendarStore.h"
#include "ui/controls/buttons/selectors/QKInvoiceSelectorButtonViewController.h"

#include <QPointer>

#include <optional>

class QDateTimeEdit;
class QKPopUpButton;
class QLineEdit;

// Puts an invoice's pay-due date into a calendar the user picks: an all-day event titled with
// the invoice's text, with an alarm at a moment the user picks (the due day by default) that
// plays "Glass". The last source and calendar used are preselected next time.
class _QKAlarmCreatorController : public QKInvoiceSelectorButtonViewController
{
    Q_OBJECT

public:
    static const QString LastSourceKey; // "QKAlarmCreatorLastSourceID"
    static const QString LastCalendarKey; // "QKAlarmCreatorLastCalendarID"
    static const QString AlarmSoundName; // "Glass"

    _QKAlarmCreatorController(QKInvoice *invoice, QKSelectorButton *button);

    QWidget *loadView() override;

    void setupFields();
    void calendarSourceChanged();
    void done();

    QKPopUpButton *calendarSourcePopUpButton() const;
    QKPopUpButton *calendarPopUpButton() const;
    QDateTimeEdit *datePicker() const;
    QLineEdit *titleField() const;

private:
    std::optional<QKCalendarSource> selectedSource() const;
    std::optional<QKCalendar> selectedCalendar() const;
    // A 14 × 14 swatch of the calendar's colour with a grey line along its left and bottom edges.
    static QIcon swatch(const QColor &color);

    QPointer<QDateTimeEdit> _datePicker;
    QPointer<QKPopUpButton> _calendarSourcePopUpMenuButton;
    QPointer<QKPopUpButton> _calendarPopUpMenuButton;
    QPointer<QLineEdit> _calendarItemTitleField;
    std::optional<QKCalendarStore> _store;
    QList<QKCalendarSource> _sources;
    QList<QKCalendar> _calendars;
};

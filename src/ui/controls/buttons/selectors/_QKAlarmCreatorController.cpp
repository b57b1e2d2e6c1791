/*
 * Collects a title, an alarm time and a calendar for an invoice and stores them as a calendar
 * event on its due day. setupFields fills the form from the invoice and the calendar store, and
 * choosing an account rebuilds the calendar list through calendarSourceChanged. Both pop-up menus
 * carry in each item's data an index into _sources or _calendars, so a list and its menu must be
 * rebuilt together. done looks the chosen calendar up by that index, remembers it for the next
 * time, saves the event and then reports to the selector button.
 */
#include "ui/controls/buttons/selectors/_QKAlarmCreatorController.h"

#include "FimboCore/calendar/QKCalendarEvent.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKPopUpButton.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// This key and the next are written by done and read by setupFields, which selects the last used
// account and calendar again.
const QString _QKAlarmCreatorController::LastSourceKey = QKSettings::AlarmCreatorLastSourceID.name();
const QString _QKAlarmCreatorController::LastCalendarKey = QKSettings::AlarmCreatorLastCalendarID.name();
const QString _QKAlarmCreatorController::AlarmSoundName = QStringLiteral("Glass");

_QKAlarmCreatorController::_QKAlarmCreatorController(QKInvoice *invoice, QKSelectorButton *button)
    : QKInvoiceSelectorButtonViewController(invoice, button, QStringLiteral("_QKAlarmCreatorController"))
{ }

QKPopUpButton *_QKAlarmCreatorController::calendarSourcePopUpButton() const
{
    return _calendarSourcePopUpMenuButton;
}

QKPopUpButton *_QKAlarmCreatorController::calendarPopUpButton() const
{
    return _calendarPopUpMenuButton;
}

QDateTimeEdit *_QKAlarmCreatorController::datePicker() const
{
    return _datePicker;
}

QLineEdit *_QKAlarmCreatorController::titleField() const
{
    return _calendarItemTitleField;
}

QWidget *_QKAlarmCreatorController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *form = new QFormLayout;
    _calendarItemTitleField = new QLineEdit(view);
    _calendarItemTitleField->setObjectName(QStringLiteral("calendarItemTitleField"));
    _calendarItemTitleField->setMinimumWidth(240);
    form->addRow(Localized("Title:"), _calendarItemTitleField);
    _datePicker = new QDateTimeEdit(view);
    _datePicker->setObjectName(QStringLiteral("datePicker"));
    _datePicker->setCalendarPopup(true);
    _datePicker->setDisplayFormat(QKDateFormat::shortDateTimeFormat());
    form->addRow(Localized("Alarm:"), _datePicker);
    _calendarSourcePopUpMenuButton = new QKPopUpButton(view);
    _calendarSourcePopUpMenuButton->setObjectName(QStringLiteral("calendarSourcePopUpMenuButton"));
    form->addRow(Localized("Account:"), _calendarSourcePopUpMenuButton);
    _calendarPopUpMenuButton = new QKPopUpButton(view);
    _calendarPopUpMenuButton->setObjectName(QStringLiteral("calendarPopUpMenuButton"));
    form->addRow(Localized("Calendar:"), _calendarPopUpMenuButton);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *doneButton = new QPushButton(Localized("Done"), view);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setDefault(true);
    buttons->addWidget(doneButton);
    layout->addLayout(buttons);

    connect(_calendarSourcePopUpMenuButton, &QKPopUpButton::activated, this, [this] { calendarSourceChanged(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    // Comes last because it fills the widgets made above; it gives up while the date picker does
    // not exist.
    setupFields();
    return view;
}

void _QKAlarmCreatorController::setupFields()
{
    QKInvoice *invoice = this->invoice();
    if (!invoice || !_datePicker)
        return;
    // Without a due day the alarm starts at today's; the event then cannot be stored and says so.
    const QDate due = invoice->payDueDate().isValid() ? invoice->payDueDate() : QKToday::date();
    // The alarm is proposed for midnight at the start of that day; the user can move it without
    // moving the event, whose date done takes from the invoice.
    _datePicker->setDateTime(QDateTime(due, QTime(0, 0)));
    _calendarItemTitleField->setText(invoice->text());

    // A store already set is kept; the user's store is fetched only when there is none.
    if (!_store)
        _store = QKCalendarStore::userStore();
    const QString lastSource = QKPreferences::shared().string(LastSourceKey);
    _sources.clear();
    QList<QAction *> items;
    QAction *remembered = nullptr;
    for (const QKCalendarSource &source : _store->sources()) {
        // A source without a calendar an event may go into is not offered.
        if (_store->usableCalendarsOfSource(source).isEmpty())
            continue;
        auto *item = new QAction(source.title, _calendarSourcePopUpMenuButton);
        // The index is taken before the append and counts offered sources only. Of sources A, B
        // and C, where A has no usable calendar, B gets 0 and C gets 1, matching their places in
        // _sources.
        item->setData(int(_sources.size()));
        _sources.append(source);
        if (source.identifier == lastSource && !remembered)
            remembered = item;
        items.append(item);
    }
    _calendarSourcePopUpMenuButton->setItems(items);
    if (remembered)
        _calendarSourcePopUpMenuButton->selectItem(remembered);
    // The account has to be selected before this call and the remembered calendar looked for after
    // it, since the call fills _calendars and the menu items that the loop below searches.
    calendarSourceChanged();

    const QString lastCalendar = QKPreferences::shared().string(LastCalendarKey);
    for (QAction *item : _calendarPopUpMenuButton->itemArray()) {
        const int index = item->data().toInt();
        // When the remembered calendar is not among these, the loop ends without a match and the
        // menu's selection stays as it was.
        if (index >= 0 && index < _calendars.size() && _calendars.at(index).identifier == lastCalendar) {
            _calendarPopUpMenuButton->selectItem(item);
            break;
        }
    }
}

void _QKAlarmCreatorController::calendarSourceChanged()
{
    const std::optional<QKCalendarSource> source = selectedSource();
    if (!source || !_store)
        return;
    // Replaced together with the menu items below; items kept from the former list would index
    // into the wrong calendars.
    _calendars = _store->usableCalendarsOfSource(*source);
    QList<QAction *> items;
    for (qsizetype i = 0; i < _calendars.size(); ++i) {
        auto *item = new QAction(swatch(_calendars.at(i).color), _calendars.at(i).title, _calendarPopUpMenuButton);
        item->setData(int(i));
        items.append(item);
    }
    _calendarPopUpMenuButton->setItems(items);
}

void _QKAlarmCreatorController::done()
{
    // A calendar found here also means _store is set, because _calendars is filled from it alone,
    // so saveEvent below needs no null check.
    const std::optional<QKCalendar> calendar = selectedCalendar();
    if (!calendar || !invoice()) {
        QApplication::beep();
        return;
    }
    QKCalendarEvent event;
    event.title = _calendarItemTitleField->text();
    event.date = invoice()->payDueDate();
    event.alarm = _datePicker->dateTime();
    event.alarmSoundName = AlarmSoundName;

    // Remembered before saving, also when the save then fails.
    QKPreferences &defaults = QKPreferences::shared();
    defaults.setValue(calendar->sourceIdentifier, LastSourceKey);
    defaults.setValue(calendar->identifier, LastCalendarKey);
    (void)defaults.synchronize();

    const QPointer<_QKAlarmCreatorController> self(this);
    if (const QKError error = _store->saveEvent(event, *calendar)) {
        QKAlert alert(error);
        (void)alert.runModal();
    }
    // The popover, and this controller with it, may have gone while the alert ran.
    if (!self)
        return;
    // Reached after a failed save as well, once its alert is closed. The value is empty because no
    // list entry was picked.
    if (QKSelectorButton *button = selectorButton())
        button->didSelectItem(QVariant());
}

std::optional<QKCalendarSource> _QKAlarmCreatorController::selectedSource() const
{
    QAction *item = _calendarSourcePopUpMenuButton ? _calendarSourcePopUpMenuButton->selectedItem() : nullptr;
    if (!item)
        return std::nullopt;
    const int index = item->data().toInt();
    // The bounds check turns an index that does not fit the list into no choice instead of reading
    // past the end.
    if (index < 0 || index >= _sources.size())
        return std::nullopt;
    return _sources.at(index);
}

std::optional<QKCalendar> _QKAlarmCreatorController::selectedCalendar() const
{
    QAction *item = _calendarPopUpMenuButton ? _calendarPopUpMenuButton->selectedItem() : nullptr;
    if (!item)
        return std::nullopt;
    const int index = item->data().toInt();
    if (index < 0 || index >= _calendars.size())
        return std::nullopt;
    return _calendars.at(index);
}

QIcon _QKAlarmCreatorController::swatch(const QColor &color)
{
    // A new QPixmap starts uninitialised, so the first fill has to cover all of it. The second, 13
    // by 13 from x 1 and y 0, leaves the grey visible as a line along the left and bottom edges.
    QPixmap pixmap(14, 14);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(0, 0, 14, 14), QColor::fromRgbF(0.35f, 0.35f, 0.35f));
    painter.fillRect(QRect(1, 0, 13, 13), color);
    painter.end();
    return QIcon(pixmap);
}

/*
 * Turns a date field's calendar to the current month whenever it is shown while the field stands
 * at its minimum, through an event filter that is a child of the field and goes with it.
 */
#include "QKCoreUI/bindings/QKNullDateCalendarPage.h"

#include "QKCore/QKToday.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>

QKNullDateCalendarPage::QKNullDateCalendarPage(QDateTimeEdit *field)
    : QObject(field)
    , m_field(field)
{ }

void QKNullDateCalendarPage::install(QDateTimeEdit *field)
{
    // A filter among the direct children means install() already ran, so a second call adds none.
    if (!field || !field->calendarPopup()
        || field->findChild<QKNullDateCalendarPage *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QCalendarWidget *calendar = field->calendarWidget();
    if (!calendar)
        return;
    calendar->installEventFilter(new QKNullDateCalendarPage(field));
}

bool QKNullDateCalendarPage::eventFilter(QObject *watched, QEvent *event)
{
    // Without a special value text the minimum is an ordinary date, and the calendar stays on it.
    if (event->type() == QEvent::Show && !m_field->specialValueText().isEmpty()
        && m_field->date() == m_field->minimumDate()) {
        const QDate today = QKToday::date();
        static_cast<QCalendarWidget *>(watched)->setCurrentPage(today.year(), today.month());
    }
    return QObject::eventFilter(watched, event);
}

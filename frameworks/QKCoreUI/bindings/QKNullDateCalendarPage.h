#pragma once

#include <QObject>

class QDateTimeEdit;

// A bound date field shows "no date" as its minimum. Its calendar would then open in that
// minimum's month, a century away; this opens it at today's month instead, leaving the field
// unset until the user picks a day.
class QKNullDateCalendarPage : public QObject
{
    Q_OBJECT

public:
    // Watches the field's calendar, which Qt makes on this call when it has none yet; owned by the field.
    static void install(QDateTimeEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit QKNullDateCalendarPage(QDateTimeEdit *field);

    QDateTimeEdit *m_field;
};

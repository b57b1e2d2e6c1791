#pragma once

#include <QDate>
#include <QDateTime>

// The one clock for "today" and "now" as the model and the views read them (dates of new
// documents, rates in force, due states); log timestamps read the system clock themselves.
// Today's date is read from the clock at most once a second: reading it through QDate
// consults the zone file each time, and lists and stores ask for it once per object.
//
// Tests fix the clock with Fixed, so what depends on the day does not change at midnight.
class QKToday
{
public:
    static QDate date();
    static QDateTime now();

    // Pins date() and now() to `moment` while it lives (a day is pinned at its noon), in every
    // thread; the clock it found comes back when it ends.
    class Fixed
    {
    public:
        explicit Fixed(const QDateTime &moment);
        explicit Fixed(const QDate &day);
        ~Fixed();
        Fixed(const Fixed &) = delete;
        Fixed &operator=(const Fixed &) = delete;

    private:
        QDateTime m_previous;
    };

private:
    // An invalid moment returns to the system clock.
    static void setFixedNow(const QDateTime &moment);
    static QDateTime fixedNow();
};

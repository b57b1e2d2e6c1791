/*
 * Answers the date and time from the system clock, or from one fixed moment that all threads
 * share. Readers test an atomic flag first and take the mutex only when a moment is fixed.
 */
#include "QKCore/QKToday.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTime>

#include <atomic>
#include <chrono>

namespace {

struct FixedClock
{
    std::atomic<bool> fixed {false};
    QMutex mutex;
    QDateTime moment;
};

FixedClock &fixedClock()
{
    static FixedClock clock;
    return clock;
}

} // namespace

QDate QKToday::date()
{
    if (fixedClock().fixed.load(std::memory_order_acquire)) {
        const QDateTime moment = fixedNow();
        // The moment can be released between the flag's test and this read; an invalid one then
        // falls through to the system clock.
        if (moment.isValid())
            return moment.date();
    }
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point checked;
    thread_local QDate today;
    const Clock::time_point now = Clock::now();
    // Each thread caches its own date, so it can see a new day up to a second late.
    if (!today.isValid() || now - checked > std::chrono::seconds(1)) {
        today = QDate::currentDate();
        checked = now;
    }
    return today;
}

QDateTime QKToday::now()
{
    if (fixedClock().fixed.load(std::memory_order_acquire)) {
        const QDateTime moment = fixedNow();
        if (moment.isValid())
            return moment;
    }
    return QDateTime::currentDateTime();
}

void QKToday::setFixedNow(const QDateTime &moment)
{
    FixedClock &clock = fixedClock();
    const QMutexLocker locker(&clock.mutex);
    clock.moment = moment;
    clock.fixed.store(moment.isValid(), std::memory_order_release);
}

QDateTime QKToday::fixedNow()
{
    FixedClock &clock = fixedClock();
    const QMutexLocker locker(&clock.mutex);
    return clock.moment;
}

// The earlier moment is saved before the new one is set, so nested objects must end in reverse
// order.
QKToday::Fixed::Fixed(const QDateTime &moment)
    : m_previous(fixedNow())
{
    setFixedNow(moment);
}

QKToday::Fixed::Fixed(const QDate &day)
    : Fixed(QDateTime(day, QTime(12, 0)))
{ }

QKToday::Fixed::~Fixed()
{
    setFixedNow(m_previous);
}

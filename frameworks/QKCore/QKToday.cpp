#include "QKCore/QKToday.h"

#include <chrono>

QDate QKToday::date()
{
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point checked;
    thread_local QDate today;
    const Clock::time_point now = Clock::now();
    if (!today.isValid() || now - checked > std::chrono::seconds(1)) {
        today = QDate::currentDate();
        checked = now;
    }
    return today;
}

/*
 * Checks that pinning the date affects the whole process for as long as the Fixed object lives.
 * Pins nest: the end of a scope brings back the previous pin, and the end of the outermost one
 * brings back the system clock.
 */
#include "QKCore/QKToday.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <thread>

TEST(QKToday, FixedPinsTheClockForEveryThreadAndGivesItBack)
{
    const QDate realToday = QDate::currentDate();
    {
        const QKToday::Fixed fixed(QDate(2019, 3, 31));
        EXPECT_EQ(QKToday::date(), QDate(2019, 3, 31));
        // A pin given only a date stands at noon.
        EXPECT_EQ(QKToday::now(), QDateTime(QDate(2019, 3, 31), QTime(12, 0)));
        QDate seenElsewhere;
        // join makes the other thread's write complete before it is read.
        std::thread([&] { seenElsewhere = QKToday::date(); }).join();
        EXPECT_EQ(seenElsewhere, QDate(2019, 3, 31));
        {
            // Nested, as a fixture and a test may both pin it.
            const QKToday::Fixed later(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)));
            EXPECT_EQ(QKToday::date(), QDate(2024, 1, 1));
        }
        EXPECT_EQ(QKToday::date(), QDate(2019, 3, 31));
    }
    // Back on the system clock (unless midnight passed meanwhile).
    const QDate after = QKToday::date();
    EXPECT_TRUE(after == realToday || after == realToday.addDays(1));
    EXPECT_LE(qAbs(QKToday::now().secsTo(QDateTime::currentDateTime())), 5);
}

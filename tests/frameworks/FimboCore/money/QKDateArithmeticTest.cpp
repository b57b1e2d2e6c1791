#include "FimboCore/money/QKDateArithmetic.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <ctime>

using namespace MoneyTest;

namespace {

// Runs a test in Prague's time zone, whose clocks change on the last Sundays of March and
// October, and puts the process's zone back afterwards.
class QKDateArithmeticInPrague : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hadTZ = qEnvironmentVariableIsSet("TZ");
        m_savedTZ = qgetenv("TZ");
        qputenv("TZ", "Europe/Prague");
        tzset();
        // Without the zone database TZ silently falls back to UTC.
        ASSERT_EQ(QDateTime(day("2024-07-01"), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), 7200)
            << "Europe/Prague is not available: install tzdata";
    }
    void TearDown() override
    {
        if (m_hadTZ)
            qputenv("TZ", m_savedTZ);
        else
            qunsetenv("TZ");
        tzset();
    }

    static QDateTime local(const char *isoDate, int hour, int minute)
    {
        return QDateTime(day(isoDate), QTime(hour, minute), Qt::LocalTime);
    }

private:
    bool m_hadTZ = false;
    QByteArray m_savedTZ;
};

} // namespace

TEST_F(QKDateArithmeticInPrague, DueDatesKeepTheWallClockAcrossTheChange)
{
    const struct {
        const char *name;
        const char *from;
        int hour;
        int minute;
        int days;
        const char *to;
    } cases[] = {
        // 24-hour steps would end at 00:30 on 4 April (spring) and at 23:30 on 2 November (autumn).
        {"spring, late evening", "2024-03-20", 23, 30, 14, "2024-04-03"},
        {"autumn, just after midnight", "2024-10-20", 0, 30, 14, "2024-11-03"},
        {"backwards over autumn", "2024-11-03", 0, 30, -14, "2024-10-20"},
        {"across the year", "2024-12-20", 12, 0, 14, "2025-01-03"},
        {"zero days", "2024-03-31", 12, 0, 0, "2024-03-31"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime from = local(c.from, c.hour, c.minute);
        ASSERT_TRUE(from.isValid());
        const QDateTime due = QKDateArithmetic::payDueDate(from, c.days);
        EXPECT_EQ(due.date(), day(c.to));
        EXPECT_EQ(due.time(), QTime(c.hour, c.minute));
        EXPECT_EQ(QKDateArithmetic::localDate(due), day(c.to));
        EXPECT_EQ(QKDateArithmetic::calendarDaysBetween(from, due), c.days);
    }
    // Fourteen calendar days across the spring change are an hour short of 14 × 24 hours.
    const QDateTime sent = local("2024-03-20", 10, 0);
    EXPECT_EQ(sent.secsTo(QKDateArithmetic::dateOfTaxableSupply(sent, 14)), 14 * 24 * 3600 - 3600);
}

TEST_F(QKDateArithmeticInPrague, SkippedHourAndOtherSpecs)
{
    // 02:30 does not exist on 31 March 2024 in Prague: the result moves past the gap.
    const QDateTime inGap = QKDateArithmetic::addingCalendarDays(local("2024-03-24", 2, 30), 7);
    ASSERT_TRUE(inGap.isValid());
    EXPECT_EQ(inGap.date(), day("2024-03-31"));
    EXPECT_EQ(inGap.time(), QTime(3, 30));

    // A moment stored in UTC counts in local days: 23:30 UTC on 31 October is already 1 November
    // in Prague, and 14 days later is 15 November at 00:30 local time.
    const QDateTime utc(day("2024-10-31"), QTime(23, 30), Qt::UTC);
    const QDateTime due = QKDateArithmetic::payDueDate(utc, 14);
    EXPECT_EQ(due.date(), day("2024-11-15"));
    EXPECT_EQ(due.time(), QTime(0, 30));
    EXPECT_EQ(QKDateArithmetic::localDate(utc), day("2024-11-01"));

    EXPECT_FALSE(QKDateArithmetic::payDueDate(QDateTime(), 14).isValid());
    EXPECT_TRUE(QKDateArithmetic::localDate(QDateTime()).isNull());
}

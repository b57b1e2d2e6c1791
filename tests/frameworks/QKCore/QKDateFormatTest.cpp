/*
 * Checks that short date formats get a four-digit year while the locale's order and separators
 * stay, first on format strings and then on dates formatted for Czech and US English.
 */
#include "QKCore/QKDateFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

TEST(QKDateFormat, WidensTheYearAndKeepsTheLocalesOrder)
{
    // One y or two become four, and four stay four. The y inside the quoted 'year' is literal text
    // and must not grow, and a format without a year gains none.
    const struct
    {
        const char *format;
        const char *widened;
    } cases[] = {
        {"dd.MM.yy", "dd.MM.yyyy"},
        {"M/d/yy", "M/d/yyyy"},
        {"dd/MM/yyyy", "dd/MM/yyyy"},
        {"yy-MM-dd", "yyyy-MM-dd"},
        {"d. M. y", "d. M. yyyy"},
        {"dd.MM.yy 'year' H:mm", "dd.MM.yyyy 'year' H:mm"},
        {"MMM d", "MMM d"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QKDateFormat::withFullYear(QString::fromLatin1(c.format)).toStdString(), c.widened) << c.format;
}

TEST(QKDateFormat, ShowsFourDigitYearsInCzechAndEnglish)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(QKDateFormat::shortText(QDate(2026, 12, 27), czech), QStringLiteral("27.12.2026"));
    EXPECT_EQ(QKDateFormat::shortText(QDate(2026, 12, 27), english), QStringLiteral("12/27/2026"));
    EXPECT_EQ(QKDateFormat::shortText(QDateTime(QDate(2016, 9, 12), QTime(14, 5)), czech),
        QStringLiteral("12.09.2016 14:05"));
    // An invalid date or time gives an empty text, so a missing date can be shown without a check
    // beforehand.
    EXPECT_TRUE(QKDateFormat::shortText(QDate(), czech).isEmpty());
    EXPECT_TRUE(QKDateFormat::shortText(QDateTime(), czech).isEmpty());
}

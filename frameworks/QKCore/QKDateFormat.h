#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates as the interface shows them: the locale's short format, whose order of day, month and
// year users know, with the year always in four digits ("27.12.2026", "12/27/2026"); a
// two-digit year reads as a century away in lists that reach back years.
class QKDateFormat
{
public:
    QKDateFormat() = delete;

    // The locale's short date format with its year widened to "yyyy".
    static QString shortDateFormat(const QLocale &locale = QLocale());
    // The locale's short date-and-time format with its year widened to "yyyy".
    static QString shortDateTimeFormat(const QLocale &locale = QLocale());

    // `date` in shortDateFormat(); empty for an invalid date.
    static QString shortText(const QDate &date, const QLocale &locale = QLocale());
    // `moment` in shortDateTimeFormat(); empty for an invalid moment.
    static QString shortText(const QDateTime &moment, const QLocale &locale = QLocale());

    // `format` with every year field of fewer than four letters made "yyyy"; quoted text stays.
    static QString withFullYear(const QString &format);
};

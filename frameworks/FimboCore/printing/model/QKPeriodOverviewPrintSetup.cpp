/*
 * Holds the year and months that period overviews share, and words them for headings. The setters
 * signal only real changes.
 */
#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

#include "QKCore/QKToday.h"

#include <QStringList>

// The year is read once, here; a setup kept past New Year stays on the old one.
QKPeriodOverviewPrintSetup::QKPeriodOverviewPrintSetup(QObject *parent)
    : QKOverviewPrintSetup(parent)
    , m_year(QKToday::date().year())
{ }

void QKPeriodOverviewPrintSetup::setYear(int year)
{
    if (m_year == year)
        return;
    m_year = year;
    emit changed();
}

void QKPeriodOverviewPrintSetup::setMonths(QKMonth months)
{
    if (m_months == months)
        return;
    m_months = months;
    emit changed();
}

QString QKPeriodOverviewPrintSetup::periodText() const
{
    QStringList months;
    for (int month : m_months.months())
        months.append(QString::number(month));
    // With no month chosen the brackets stay empty, as in "2024 ()".
    return QStringLiteral("%1 (%2)").arg(m_year).arg(months.join(QStringLiteral(", ")));
}

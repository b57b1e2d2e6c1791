#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

#include "QKCore/QKToday.h"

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

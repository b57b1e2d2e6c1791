/*
 * Stores the months and the year chosen for a print and announces a change only when a value
 * really differs, so setting the same one again stays silent.
 */
#include "FimboCore/printing/model/QKJourneyLogPrintSetup.h"

QKJourneyLogPrintSetup::QKJourneyLogPrintSetup(QObject *parent)
    : QKOverviewPrintSetup(parent)
{ }

void QKJourneyLogPrintSetup::setMonths(QKMonth months)
{
    if (m_months == months)
        return;
    m_months = months;
    emit changed();
}

void QKJourneyLogPrintSetup::setYear(int year)
{
    if (m_year == year)
        return;
    m_year = year;
    emit changed();
}

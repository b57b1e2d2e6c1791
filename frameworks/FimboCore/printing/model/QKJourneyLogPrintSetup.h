#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"
#include "QKCore/QKMonth.h"

// The choices of a car's journey log (template type 102): the months printed, possibly none.
class QKJourneyLogPrintSetup : public QKOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKJourneyLogPrintSetup(QObject *parent = nullptr);

    QKMonth months() const { return m_months; }
    void setMonths(QKMonth months);
    // The year whose journeys are printed; 0 for the current year.
    int year() const { return m_year; }
    void setYear(int year);

signals:
    void changed();

private:
    QKMonth m_months;
    int m_year = 0;
};

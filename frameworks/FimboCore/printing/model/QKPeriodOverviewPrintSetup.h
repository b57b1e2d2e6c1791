#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"
#include "QKCore/QKMonth.h"

// An overview of chosen months of one year (income and expense, cash flow, VAT).
class QKPeriodOverviewPrintSetup : public QKOverviewPrintSetup
{
    Q_OBJECT
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY changed)

public:
    // The current year, no month.
    explicit QKPeriodOverviewPrintSetup(QObject *parent = nullptr);

    int year() const { return m_year; }
    void setYear(int year);
    QKMonth months() const { return m_months; }
    void setMonths(QKMonth months);

signals:
    void changed();

private:
    int m_year;
    QKMonth m_months;
};

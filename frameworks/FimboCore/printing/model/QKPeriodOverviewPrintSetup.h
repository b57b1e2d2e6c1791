#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"
#include "QKCore/QKMonth.h"

#include <QDate>
#include <QString>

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
    // The first and last day of a chosen month of the year.
    QDate firstDayOfMonth(int month) const { return QDate(m_year, month, 1); }
    QDate lastDayOfMonth(int month) const { return firstDayOfMonth(month).addMonths(1).addDays(-1); }
    // "2024 (1, 2, 3)": the period as the headings name it.
    QString periodText() const;

signals:
    void changed();

private:
    int m_year;
    QKMonth m_months;
};

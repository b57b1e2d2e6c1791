#pragma once

#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

// The choices of the income and expense overview (template type 103): for each chosen month the
// VAT bases and VAT of the income (sent invoices, cash income) and of the expenses (received
// invoices, cash expenses), with the year's totals of those months.
class QKIncomeExpenseOverviewPrintSetup : public QKPeriodOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKIncomeExpenseOverviewPrintSetup(QObject *parent = nullptr);

    QString overviewTitle(const QString &language) const override;
    QKOverviewTable tableForAccount(const QKAccount *account, const QString &language) const override;
};

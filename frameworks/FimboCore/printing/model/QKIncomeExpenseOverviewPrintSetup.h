#pragma once

#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

// The choices of the income and expense overview (template type 103).
class QKIncomeExpenseOverviewPrintSetup : public QKPeriodOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKIncomeExpenseOverviewPrintSetup(QObject *parent = nullptr);
};

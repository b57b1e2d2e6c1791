#pragma once

#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

// The choices of the cash-flow overview (template type 104).
class QKCashflowOverviewPrintSetup : public QKPeriodOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKCashflowOverviewPrintSetup(QObject *parent = nullptr);
};

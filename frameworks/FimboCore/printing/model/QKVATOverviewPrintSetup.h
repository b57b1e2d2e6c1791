#pragma once

#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

// The choices of the VAT overview (template type 105).
class QKVATOverviewPrintSetup : public QKPeriodOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKVATOverviewPrintSetup(QObject *parent = nullptr);
};

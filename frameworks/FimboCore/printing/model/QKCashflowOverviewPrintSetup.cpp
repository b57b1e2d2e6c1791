#include "FimboCore/printing/model/QKCashflowOverviewPrintSetup.h"

QKCashflowOverviewPrintSetup::QKCashflowOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

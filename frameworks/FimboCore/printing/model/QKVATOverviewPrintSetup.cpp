#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"

QKVATOverviewPrintSetup::QKVATOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

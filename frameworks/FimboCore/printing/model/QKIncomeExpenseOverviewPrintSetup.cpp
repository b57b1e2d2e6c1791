#include "FimboCore/printing/model/QKIncomeExpenseOverviewPrintSetup.h"

QKIncomeExpenseOverviewPrintSetup::QKIncomeExpenseOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"

QKOverviewPrintSetup::QKOverviewPrintSetup(QObject *parent)
    : QObject(parent)
{ }

QKOverviewTable QKOverviewPrintSetup::tableForAccount(const QKAccount *) const
{
    return {};
}

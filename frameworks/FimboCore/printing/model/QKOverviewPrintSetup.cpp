/*
 * Gives the fallback answers for overviews that override neither method: no title, and a table
 * without headers, which its isEmpty reports as empty.
 */
#include "FimboCore/printing/model/QKOverviewPrintSetup.h"

QKOverviewPrintSetup::QKOverviewPrintSetup(QObject *parent)
    : QObject(parent)
{ }

QString QKOverviewPrintSetup::overviewTitle(const QString &) const
{
    return {};
}

QKOverviewTable QKOverviewPrintSetup::tableForAccount(const QKAccount *, const QString &) const
{
    return {};
}

/*
 * Holds the setters for the three choices of the storage overview. Each one returns early when the
 * value is unchanged, so changed(), the signal all three properties share, goes out only after a
 * field has taken a new value.
 */
#include "FimboCore/printing/model/QKStorageOverviewPrintSetup.h"

QKStorageOverviewPrintSetup::QKStorageOverviewPrintSetup(QObject *parent)
    : QKOverviewPrintSetup(parent)
{ }

void QKStorageOverviewPrintSetup::setIncludesItemsOtherThanGoods(bool includes)
{
    if (m_includesItemsOtherThanGoods == includes)
        return;
    m_includesItemsOtherThanGoods = includes;
    emit changed();
}

void QKStorageOverviewPrintSetup::setOnlyItemsInStock(bool only)
{
    if (m_onlyItemsInStock == only)
        return;
    m_onlyItemsInStock = only;
    emit changed();
}

void QKStorageOverviewPrintSetup::setIncludesPurchasePrices(bool includes)
{
    if (m_includesPurchasePrices == includes)
        return;
    m_includesPurchasePrices = includes;
    emit changed();
}

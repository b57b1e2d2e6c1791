/*
 * Holds the rows of a list print through guarded pointers, so an object destroyed between setting
 * and reading drops out instead of leaving a dangling pointer. The order given to setFilteredItems
 * is kept.
 */
#include "FimboCore/printing/model/QKInvoicesOverviewPrintSetup.h"

#include "FimboCore/store/QKObject.h"

QKInvoicesOverviewPrintSetup::QKInvoicesOverviewPrintSetup(QObject *parent)
    : QKOverviewPrintSetup(parent)
{ }

QList<QKObject *> QKInvoicesOverviewPrintSetup::filteredItems() const
{
    QList<QKObject *> items;
    items.reserve(m_filteredItems.size());
    for (const QPointer<QKObject> &item : m_filteredItems) {
        if (item)
            items.append(item.data());
    }
    return items;
}

void QKInvoicesOverviewPrintSetup::setFilteredItems(const QList<QKObject *> &items)
{
    m_filteredItems.clear();
    m_filteredItems.reserve(items.size());
    for (QKObject *item : items)
        m_filteredItems.append(item);
    // Sent on every call, even when the new list equals the old one.
    emit changed();
}

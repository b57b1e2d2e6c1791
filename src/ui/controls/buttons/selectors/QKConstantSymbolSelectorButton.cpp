/*
 * Fills the list from the "ConstantSymbols" resource and passes the chosen entry on to the
 * delegate.
 */
#include "ui/controls/buttons/selectors/QKConstantSymbolSelectorButton.h"

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

QKConstantSymbolSelectorButton::QKConstantSymbolSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

QList<QObject *> QKConstantSymbolSelectorButton::items()
{
    return itemsFromResourceList(QStringLiteral("ConstantSymbols"));
}

void QKConstantSymbolSelectorButton::callDelegateSelectingItem(const QVariant &item)
{
    // Both casts can give null, for a delegate without this interface or an item of another type;
    // the choice then goes nowhere, without an error.
    auto *target = dynamic_cast<QKConstantSymbolSelectorButtonDelegate *>(delegate());
    auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>());
    if (target && entry)
        target->constantSymbolSelectorButton(this, entry);
}

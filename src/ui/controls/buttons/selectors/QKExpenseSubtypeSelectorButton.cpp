/*
 * Lists the owner account's expense subtypes and passes the chosen entry on to the delegate.
 */
#include "ui/controls/buttons/selectors/QKExpenseSubtypeSelectorButton.h"

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

QKExpenseSubtypeSelectorButton::QKExpenseSubtypeSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

QList<QObject *> QKExpenseSubtypeSelectorButton::items()
{
    // The flag selects the kind: true for expense subtypes, false for income ones.
    return subtypeItems(ownerAccount(), true);
}

void QKExpenseSubtypeSelectorButton::callDelegateSelectingItem(const QVariant &item)
{
    auto *target = dynamic_cast<QKExpenseSubtypeSelectorButtonDelegate *>(delegate());
    auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>());
    // A delegate without this interface, or an item of another type, ends the choice silently.
    if (target && entry)
        target->expenseSubtypeSelectorButton(this, entry);
}

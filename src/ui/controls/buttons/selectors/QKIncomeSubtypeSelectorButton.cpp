/*
 * Lists the owner account's income subtypes and passes the chosen entry on to the delegate.
 */
#include "ui/controls/buttons/selectors/QKIncomeSubtypeSelectorButton.h"

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

QKIncomeSubtypeSelectorButton::QKIncomeSubtypeSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

QList<QObject *> QKIncomeSubtypeSelectorButton::items()
{
    // False asks for income subtypes; true would list those of expenses.
    return subtypeItems(ownerAccount(), false);
}

void QKIncomeSubtypeSelectorButton::callDelegateSelectingItem(const QVariant &item)
{
    auto *target = dynamic_cast<QKIncomeSubtypeSelectorButtonDelegate *>(delegate());
    auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>());
    // Without a fitting delegate or entry the choice has no effect.
    if (target && entry)
        target->incomeSubtypeSelectorButton(this, entry);
}

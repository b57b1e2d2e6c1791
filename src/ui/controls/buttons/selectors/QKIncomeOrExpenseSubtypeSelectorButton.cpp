/*
 * Lists subtypes of the kind the delegate asks for and reports the choice to that same delegate.
 */
#include "ui/controls/buttons/selectors/QKIncomeOrExpenseSubtypeSelectorButton.h"

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

QKIncomeOrExpenseSubtypeSelectorButton::QKIncomeOrExpenseSubtypeSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

QList<QObject *> QKIncomeOrExpenseSubtypeSelectorButton::items()
{
    auto *target = dynamic_cast<QKIncomeOrExpenseSubtypeSelectorButtonDelegate *>(delegate());
    // Without the delegate's answer the kind is unknown, so the list stays empty instead of
    // falling back to income or expenses.
    if (!target)
        return {};
    return subtypeItems(ownerAccount(), target->incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(this));
}

void QKIncomeOrExpenseSubtypeSelectorButton::callDelegateSelectingItem(const QVariant &item)
{
    auto *target = dynamic_cast<QKIncomeOrExpenseSubtypeSelectorButtonDelegate *>(delegate());
    auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>());
    // The call does not say which kind was listed; the delegate has to know that from its own
    // answer.
    if (target && entry)
        target->incomeOrExpenseSubtypeSelectorButton(this, entry);
}

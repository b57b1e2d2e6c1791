/*
 * Fills the list from the "Banks" resource and passes the chosen entry on to the delegate.
 */
#include "ui/controls/buttons/selectors/QKBankSelectorButton.h"

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

QKBankSelectorButton::QKBankSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

QList<QObject *> QKBankSelectorButton::items()
{
    return itemsFromResourceList(QStringLiteral("Banks"));
}

void QKBankSelectorButton::callDelegateSelectingItem(const QVariant &item)
{
    // The cast gives null for a delegate that does not implement this button's interface, and the
    // choice is then dropped silently.
    auto *target = dynamic_cast<QKBankSelectorButtonDelegate *>(delegate());
    auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>());
    if (target && entry)
        target->bankSelectorButton(this, entry);
}

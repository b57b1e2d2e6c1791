/*
 * Lists the contacts in the address book of the owner account, passes the chosen entry on to the
 * delegate and supplies the search rule. items() wraps a contact as the represented object of its
 * entry, and the search takes it out again to test the contact, not the displayed texts.
 */
#include "ui/controls/buttons/selectors/QKContactSelectorButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/store/QKPredicate.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"

QKContactSelectorButton::QKContactSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

QList<QObject *> QKContactSelectorButton::items()
{
    QKAccount *account = ownerAccount();
    QKAddressBook *addressBook = account ? account->addressBook() : nullptr;
    QList<QObject *> entries;
    // No account or no address book gives an empty list.
    if (!addressBook)
        return entries;
    for (QKContact *contact : addressBook->contacts())
        entries.append(new QKSelectorButtonItem(
            QVariant::fromValue<QObject *>(contact), contact->contactPerson(), contact->name()));
    return entries;
}

void QKContactSelectorButton::callDelegateSelectingItem(const QVariant &item)
{
    // A delegate without this button's interface gives null here, and the choice is dropped.
    auto *target = dynamic_cast<QKContactSelectorButtonDelegate *>(delegate());
    auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>());
    if (target && entry)
        target->contactSelectorButton(this, entry);
}

void QKContactSelectorButton::customizeViewController(_QKSimpleListSelectorViewController *controller)
{
    controller->setCustomSearchPredicate([](QObject *item, const QString &text) {
        auto *entry = qobject_cast<QKSelectorButtonItem *>(item);
        auto *contact = entry ? entry->representedObjectAs<QKContact>() : nullptr;
        // An item that stands for no contact matches no search text.
        if (!contact)
            return false;
        // Built anew for each item tested, with the context of that contact.
        const QKPredicate predicate = QKContact::predicate(text, contact->managedObjectContext());
        // An empty predicate counts as no match and is not called.
        return predicate && predicate(contact);
    });
}

/*
 * Keeps the account's contacts as an owned to-many relationship. Changes go through the generic
 * store calls under the key "contacts", which describeEntity ties to m_contacts, so the key must
 * read the same in all three places. Both changing methods post their notification last, after the
 * store call.
 */
#include "FimboCore/model/account/QKAddressBook.h"

#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"

const QString QKAddressBook::DidChangeNotification = QStringLiteral("QKContactsDidChange");
const QString QKAddressBook::ErrorDomain = QStringLiteral("QKAddressBookErrorDomain");

QKAddressBook::QKAddressBook(QKManagedObjectContext *context)
    : QKObject(context)
{ }

void QKAddressBook::describeEntity(QKEntityDescription &entity)
{
    entity.toMany("contacts", &QKAddressBook::m_contacts)
        .setInverse("addressBook")
        .setDeleteRule(QKDeleteRule::Cascade);
}

void QKAddressBook::addContact(QKContact *contact)
{
    if (!contact || contact->addressBook() == this)
        return;
    insertIntoToMany("contacts", contact);
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
}

QKError QKAddressBook::removeContact(QKContact *contact)
{
    // A null contact or one from another book gives the empty error too, so success does not prove
    // that something was deleted.
    if (!contact || contact->addressBook() != this)
        return {};
    // A failed deletion returns before the post, so observers hear only of completed ones.
    if (QKError error = managedObjectContext()->deleteObject(contact))
        return error;
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
    return {};
}

QKContact *QKAddressBook::contactWithName(const QString &name) const
{
    // The comparison is case-sensitive, and of two contacts with one name the earlier in the list
    // wins.
    for (QKContact *contact : m_contacts) {
        if (contact->name() == name)
            return contact;
    }
    return nullptr;
}

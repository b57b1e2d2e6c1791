#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKError.h"

#include <QList>
#include <QString>

class QKContact;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/contacts/QKContact.h")

// The account's contacts in the order they were added. Adding and removing posts
// QKContactsDidChange with the address book as object.
class QKAddressBook : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKContact *> contacts READ contacts NOTIFY contactsChanged)

public:
    static const QString DidChangeNotification; // "QKContactsDidChange"
    static const QString ErrorDomain; // "QKAddressBookErrorDomain"

    explicit QKAddressBook(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    QList<QKContact *> contacts() const { return m_contacts; }
    void addContact(QKContact *contact);
    // Deletes the contact; invoices, job offers and storage items that named it lose the
    // reference.
    QKError removeContact(QKContact *contact);
    // The first contact called exactly `name`, or none.
    QKContact *contactWithName(const QString &name) const;

signals:
    void contactsChanged();

private:
    QList<QKContact *> m_contacts;
};

#pragma once

class QKAccount;
class QKContact;

// An entity that names a contact of the address book (invoices, job offers), so a contact
// creator can fill it in. Adopted beside QKObject.
class QKEntityWithContact
{
public:
    virtual ~QKEntityWithContact() = default;

    virtual QKAccount *account() const = 0;
    virtual QKContact *contact() const = 0;
    virtual void setContact(QKContact *contact) = 0;
};

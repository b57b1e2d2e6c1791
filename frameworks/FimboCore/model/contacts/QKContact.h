/*
 * Holds the details of a business partner as plain stored attributes, identified by name. Every
 * setter passes its value and key to setAttribute without validating it, and the keys have to
 * match those in describeEntity, where the fields are registered, and in valueDidChange, which
 * announces derived values. The item ID, title, subtitle and address text have no storage of their
 * own and are read from the other fields. The default discount is kept as a flag and a percentage,
 * and becomes a discount object on request.
 */
#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QString>

class QKAccount;
class QKAddressBook;
class QKEntityDescription;
class QKSale;

// Needed by moc for the addressBook property, because the class is only forward-declared in this
// header.
Q_MOC_INCLUDE("FimboCore/model/account/QKAddressBook.h")

// A customer or supplier of the account's address book. Its item ID is its name, so a contact
// made by the list's create command is called "Untitled" until renamed.
class QKContact : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString ico READ ico WRITE setIco NOTIFY icoChanged)
    Q_PROPERTY(QString icoVAT READ icoVAT WRITE setIcoVAT NOTIFY icoVATChanged)
    Q_PROPERTY(QString dic READ dic WRITE setDic NOTIFY dicChanged)
    Q_PROPERTY(QString bankID READ bankID WRITE setBankID NOTIFY bankIDChanged)
    Q_PROPERTY(
        QString bankAccountNumber READ bankAccountNumber WRITE setBankAccountNumber NOTIFY bankAccountNumberChanged)
    Q_PROPERTY(QString contactPerson READ contactPerson WRITE setContactPerson NOTIFY contactPersonChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString residence READ residence WRITE setResidence NOTIFY residenceChanged)
    Q_PROPERTY(QString addressText READ addressText NOTIFY addressChanged STORED false)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString fax READ fax WRITE setFax NOTIFY faxChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(bool isForeignEntity READ isForeignEntity WRITE setIsForeignEntity NOTIFY isForeignEntityChanged)
    Q_PROPERTY(bool usesDefaultSale READ usesDefaultSale WRITE setUsesDefaultSale NOTIFY usesDefaultSaleChanged)
    Q_PROPERTY(QKDecimal defaultSalePercentage READ defaultSalePercentage WRITE setDefaultSalePercentage NOTIFY
            defaultSalePercentageChanged)
    Q_PROPERTY(QKAddressBook *addressBook READ addressBook NOTIFY addressBookChanged)

public:
    // Sets up the name alone; the other fields keep the defaults given at their declarations.
    explicit QKContact(QKManagedObjectContext *context);
    // A new contact in the account's context, in no address book yet.
    explicit QKContact(QKAccount *account);
    // A new stored field has to be registered here under the key its setter uses.
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_name; }
    // Changing the ID is a rename: it goes through setName, so it has the same effects as editing
    // the name.
    void setItemID(const QString &itemID) override { setName(itemID); }
    QString title() const override { return m_name; }
    // The company ID, or the first line of the address when there is none.
    QString subtitle() const override;

    QString name() const { return m_name; }
    // Neither an empty name nor one already used by another contact is refused here, although the
    // name serves as the item ID.
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    QString ico() const { return m_ico; }
    // Also affects the subtitle, which prefers this value to the address.
    void setIco(const QString &v) { setAttribute(m_ico, v, "ico"); }
    QString icoVAT() const { return m_icoVAT; }
    void setIcoVAT(const QString &v) { setAttribute(m_icoVAT, v, "icoVAT"); }
    QString dic() const { return m_dic; }
    void setDic(const QString &v) { setAttribute(m_dic, v, "dic"); }
    QString bankID() const { return m_bankID; }
    void setBankID(const QString &v) { setAttribute(m_bankID, v, "bankID"); }
    QString bankAccountNumber() const { return m_bankAccountNumber; }
    void setBankAccountNumber(const QString &v) { setAttribute(m_bankAccountNumber, v, "bankAccountNumber"); }
    QString contactPerson() const { return m_contactPerson; }
    void setContactPerson(const QString &v) { setAttribute(m_contactPerson, v, "contactPerson"); }
    QString address() const { return m_address; }
    // Takes precedence over the residence in addressText() as soon as it holds more than
    // whitespace.
    void setAddress(const QString &v) { setAttribute(m_address, v, "address"); }
    QString residence() const { return m_residence; }
    // Visible through addressText() just while the address is blank, yet a change announces the
    // address text in either case.
    void setResidence(const QString &v) { setAttribute(m_residence, v, "residence"); }
    // The postal address, or the registered seat when no postal address is given.
    QString addressText() const;
    QString email() const { return m_email; }
    void setEmail(const QString &v) { setAttribute(m_email, v, "email"); }
    QString phone() const { return m_phone; }
    void setPhone(const QString &v) { setAttribute(m_phone, v, "phone"); }
    QString fax() const { return m_fax; }
    void setFax(const QString &v) { setAttribute(m_fax, v, "fax"); }
    QString notes() const { return m_notes; }
    void setNotes(const QString &v) { setAttribute(m_notes, v, "notes"); }
    bool isForeignEntity() const { return m_isForeignEntity; }
    // Stored for others to read; no method of this class behaves differently because of it.
    void setIsForeignEntity(bool v) { setAttribute(m_isForeignEntity, v, "isForeignEntity"); }

    // Whether the contact's default discount applies to the lines of its invoices.
    bool usesDefaultSale() const { return m_usesDefaultSale; }
    // Switching this off keeps the percentage, so switching it on again restores the earlier
    // discount.
    void setUsesDefaultSale(bool v) { setAttribute(m_usesDefaultSale, v, "usesDefaultSale"); }
    QKDecimal defaultSalePercentage() const { return m_defaultSalePercentage; }
    // No range check is made, so a negative value or one above 100 would be passed on to the
    // discount unchanged.
    void setDefaultSalePercentage(const QKDecimal &v)
    {
        setAttribute(m_defaultSalePercentage, v, "defaultSalePercentage");
    }
    // A new discount of the default percentage, in no line yet (one per call).
    QKSale *makeSaleFromDefaultDiscount() const;

    // Read-only here: the class offers no setter, and the relationship is registered as the
    // inverse of the book's "contacts".
    QKAddressBook *addressBook() const { return m_addressBook; }

    // The contact of the account's address book called exactly `name`, or none.
    static QKContact *contactWithName(const QString &name, QKAccount *account);

signals:
    void nameChanged();
    void icoChanged();
    void icoVATChanged();
    void dicChanged();
    void bankIDChanged();
    void bankAccountNumberChanged();
    void contactPersonChanged();
    // Also the notify signal of addressText, and therefore raised for a changed residence as well.
    void addressChanged();
    void residenceChanged();
    void emailChanged();
    void phoneChanged();
    void faxChanged();
    void notesChanged();
    void isForeignEntityChanged();
    void usesDefaultSaleChanged();
    void defaultSalePercentageChanged();
    void addressBookChanged();

protected:
    // Adds the signals for derived properties, such as the title after a rename. A new derived
    // property that depends on a stored field needs its case here.
    void valueDidChange(const QByteArray &key) override;

private:
    // Serves as name, item ID and title at once.
    QString m_name;
    QString m_ico;
    QString m_icoVAT;
    QString m_dic;
    QString m_bankID;
    QString m_bankAccountNumber;
    QString m_contactPerson;
    // May span several lines; the subtitle uses the first one when there is no company ID.
    QString m_address;
    QString m_residence;
    QString m_email;
    QString m_phone;
    QString m_fax;
    QString m_notes;
    bool m_isForeignEntity = false;
    bool m_usesDefaultSale = false;
    // Has a value even when m_usesDefaultSale is false, so check the flag before applying it.
    QKDecimal m_defaultSalePercentage;
    // Null until the contact is placed in a book. This class declares no destructor that would
    // delete it.
    QKAddressBook *m_addressBook = nullptr;
};

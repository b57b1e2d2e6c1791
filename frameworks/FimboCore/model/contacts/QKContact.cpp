/*
 * Maps a contact to its stored attributes and works out the texts and the discount that other code
 * asks of it. Display texts fall back from one field to another, so a change to one field may have
 * to announce several properties; valueDidChange keeps those signals in step. Lookup by name is
 * passed on to the account's address book.
 */
#include "FimboCore/model/contacts/QKContact.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"

// The name is the one text attribute not marked optional below, so it starts as a non-null string,
// unlike the other texts.
QKContact::QKContact(QKManagedObjectContext *context)
    : QKObject(context)
    , m_name(QStringLiteral(""))
{ }

// The account must not be null, and it supplies just the context: the contact is not added to its
// address book.
QKContact::QKContact(QKAccount *account)
    : QKContact(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKContact::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKContact::m_name);
    entity.attribute("ico", &QKContact::m_ico).setOptional();
    entity.attribute("icoVAT", &QKContact::m_icoVAT).setOptional();
    entity.attribute("dic", &QKContact::m_dic).setOptional();
    entity.attribute("bankID", &QKContact::m_bankID).setOptional();
    entity.attribute("bankAccountNumber", &QKContact::m_bankAccountNumber).setOptional();
    entity.attribute("contactPerson", &QKContact::m_contactPerson).setOptional();
    entity.attribute("address", &QKContact::m_address).setOptional();
    entity.attribute("residence", &QKContact::m_residence).setOptional();
    entity.attribute("email", &QKContact::m_email).setOptional();
    entity.attribute("phone", &QKContact::m_phone).setOptional();
    entity.attribute("fax", &QKContact::m_fax).setOptional();
    entity.attribute("notes", &QKContact::m_notes).setOptional();
    entity.attribute("isForeignEntity", &QKContact::m_isForeignEntity).setDefaultValue(false);
    entity.attribute("usesDefaultSale", &QKContact::m_usesDefaultSale).setDefaultValue(false);
    entity.attribute("defaultSalePercentage", &QKContact::m_defaultSalePercentage)
        .setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.toOne("addressBook", &QKContact::m_addressBook).setInverse("contacts");
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("ico"), QStringLiteral("dic"),
        QStringLiteral("contactPerson"), QStringLiteral("address"), QStringLiteral("email")});
}

QString QKContact::subtitle() const
{
    // The company ID wins when present. Otherwise an address such as "Main Street 1\nPrague"
    // yields "Main Street 1".
    if (!m_ico.isEmpty())
        return m_ico;
    return addressText().section(u'\n', 0, 0);
}

QString QKContact::addressText() const
{
    // An address of nothing but whitespace counts as missing. The trimming serves the test alone;
    // the text is returned as stored.
    return m_address.trimmed().isEmpty() ? m_residence : m_address;
}

// Does not look at m_usesDefaultSale, so the caller decides whether the discount applies. Each
// successful call inserts another object into the context, which makes this unsuitable as a plain
// getter.
QKSale *QKContact::makeSaleFromDefaultDiscount() const
{
    QKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    auto *sale = context->insertNewObject<QKSale>();
    sale->setKind(int(QKLineDiscount::Kind::Percentage));
    sale->setPercentage(m_defaultSalePercentage);
    return sale;
}

QKContact *QKContact::contactWithName(const QString &name, QKAccount *account)
{
    // A null account or an account without an address book gives no contact rather than a crash.
    QKAddressBook *book = account ? account->addressBook() : nullptr;
    return book ? book->contactWithName(name) : nullptr;
}

void QKContact::valueDidChange(const QByteArray &key)
{
    if (key == "name") {
        // The name doubles as item ID and title, so a rename has to announce those as well.
        emit itemIDChanged();
        emit titleChanged();
        emit subtitleChanged();
    } else if (key == "ico" || key == "address" || key == "residence") {
        emit subtitleChanged();
        // addressText can show the residence and is announced through addressChanged, so a new
        // residence must raise that signal too.
        if (key == "residence")
            emit addressChanged();
    }
}

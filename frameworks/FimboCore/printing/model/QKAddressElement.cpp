/*
 * Keeps which party an address block shows, its font and its image as stored attributes.
 * describeEntity ties each member to a name, and the setters must pass that same name. The image
 * is held only as encoded bytes and converted on the way in and out.
 */
#include "FimboCore/printing/model/QKAddressElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKPrintElementImages.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKAddressElement::QKAddressElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
{ }

QKAddressElement::QKAddressElement(QKAccount *account)
    : QKAddressElement(account->managedObjectContext())
{
    // The context constructor alone leaves m_font null; this call gives the new element its
    // default font.
    awakeFromInsert();
}

void QKAddressElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("addressType", &QKAddressElement::m_addressType).setDefaultValue(0).setAllowedValues({0, 1});
    entity.attribute("imageData", &QKAddressElement::m_imageData).setOptional();
    entity.toOne("font", &QKAddressElement::m_font).setDeleteRule(QKDeleteRule::Cascade);
}

void QKAddressElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    setToOne("font", newDefaultFont());
}

const QKPrintElementClass &QKAddressElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Address"); },
        QStringLiteral("AddressElement"), QSizeF(200, 80), QStringLiteral("QKAddressElementSettings")};
    return elementClass;
}

QList<QKFont *> QKAddressElement::fonts() const
{
    return m_font ? QList<QKFont *> {m_font} : QList<QKFont *> {};
}

void QKAddressElement::setAddressType(int type)
{
    // Other values are ignored and the old type stays. Checking before the cast matters: 65536
    // narrowed to qint16 would pass as 0, Customer.
    if (type == Customer || type == Supplier)
        setAttribute(m_addressType, qint16(type), "addressType");
}

QImage QKAddressElement::image() const
{
    return QKPrintElementImages::decoded(m_imageData);
}

void QKAddressElement::setImage(const QImage &image)
{
    setImageData(QKPrintElementImages::encoded(image));
}

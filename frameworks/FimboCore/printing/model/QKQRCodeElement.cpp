/*
 * Defines the QR code element of a print template: its stored format, the check on changing it and
 * the description shared by all its instances.
 */
#include "FimboCore/printing/model/QKQRCodeElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKQRCodeElement::QKQRCodeElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
{ }

QKQRCodeElement::QKQRCodeElement(QKAccount *account)
    : QKQRCodeElement(account->managedObjectContext())
{
    // Runs just for an element made for an account; the constructor taking a context skips it. The
    // account must not be null, as its context is read first.
    awakeFromInsert();
}

void QKQRCodeElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("qrCodeFormat", &QKQRCodeElement::m_qrCodeFormat)
        .setDefaultValue(int(Automatic))
        .setAllowedValues({int(Automatic), int(SPD), int(PayBySquare), int(EPC)});
}

void QKQRCodeElement::setQRCodeFormat(int format)
{
    // A number outside 0 to 3 is ignored and the old format stays. Testing before the narrowing
    // keeps 65537 from becoming 1.
    if (format >= Automatic && format <= EPC)
        setAttribute(m_qrCodeFormat, qint16(format), "qrCodeFormat");
}

const QKPrintElementClass &QKQRCodeElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("QR Code"); },
        QStringLiteral("QRCodeElement"), QSizeF(90, 90), QStringLiteral("QKQRCodeElementSettings")};
    return elementClass;
}

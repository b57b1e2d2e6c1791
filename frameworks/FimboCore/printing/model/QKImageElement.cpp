/*
 * Keeps the image settings of a template element and decides which bytes get printed. The source
 * number chooses between the element's own bytes and two images held by the account's preferences,
 * and printedImageData looks this up at each call. image and setImage only ever deal with the own
 * bytes, whichever source is chosen.
 */
#include "FimboCore/printing/model/QKImageElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/model/QKPrintElementImages.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKImageElement::QKImageElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
{ }

QKImageElement::QKImageElement(QKAccount *account)
    : QKImageElement(account->managedObjectContext())
{
    // A virtual call inside a constructor stops at this class, so an override in a further
    // subclass would not run here.
    awakeFromInsert();
}

void QKImageElement::describeEntity(QKEntityDescription &entity)
{
    // The same three numbers as ImageSource and the check in setImageSource; a new source has to
    // be added to all of them.
    entity.attribute("imageSource", &QKImageElement::m_imageSource).setDefaultValue(0).setAllowedValues({0, 1, 2});
    entity.attribute("imageData", &QKImageElement::m_imageData).setOptional();
    entity.attribute("keepsAspectRatio", &QKImageElement::m_keepsAspectRatio).setDefaultValue(true);
}

const QKPrintElementClass &QKImageElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Image"); },
        QStringLiteral("ImageElement"), QSizeF(100, 100), QStringLiteral("QKImageElementSettings")};
    return elementClass;
}

void QKImageElement::setImageSource(int source)
{
    // An unknown number such as 7 is dropped, and the source stays as it was.
    if (source == OwnImage || source == CompanyLogo || source == Signature)
        setAttribute(m_imageSource, qint16(source), "imageSource");
}

QImage QKImageElement::image() const
{
    return QKPrintElementImages::decoded(m_imageData);
}

void QKImageElement::setImage(const QImage &image)
{
    setImageData(QKPrintElementImages::encoded(image));
}

QByteArray QKImageElement::printedImageData() const
{
    const QKAccount *owner = account();
    // Without an account there are no preferences, and a logo or signature element then yields
    // empty bytes.
    const FimboCore::QKPreferences *preferences = owner ? owner->preferences() : nullptr;
    switch (m_imageSource) {
    case CompanyLogo:
        return preferences ? preferences->companyLogoImageData() : QByteArray();
    case Signature:
        return preferences ? preferences->signatureImageData() : QByteArray();
    default:
        return m_imageData;
    }
}

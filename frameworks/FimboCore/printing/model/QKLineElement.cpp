/*
 * Stores the colour and thickness of a line element in the forms the store keeps, text and a
 * decimal, and converts them for callers.
 */
#include "FimboCore/printing/model/QKLineElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPrintElementColors.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

#include <cmath>

QKLineElement::QKLineElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_color(QStringLiteral("#ff000000"))
{ }

QKLineElement::QKLineElement(QKAccount *account)
    : QKLineElement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKLineElement::describeEntity(QKEntityDescription &entity)
{
    // The same default as in the constructor's initializer; change both together.
    entity.attribute("color", &QKLineElement::m_color).setDefaultValue(QStringLiteral("#ff000000"));
    entity.attribute("lineWidth", &QKLineElement::m_lineWidth).setDefaultValue(QVariant::fromValue(QKDecimal(1)));
}

const QKPrintElementClass &QKLineElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Line"); },
        QStringLiteral("LineElement"), QSizeF(200, 10), QStringLiteral("QKLineElementSettings")};
    return elementClass;
}

QColor QKLineElement::color() const
{
    return QKPrintElementColors::fromStored(m_color);
}

void QKLineElement::setColor(const QColor &color)
{
    // An invalid colour is stored as empty text and comes back from color() as an invalid QColor.
    setAttribute(m_color, QKPrintElementColors::stored(color), "color");
}

void QKLineElement::setLineWidth(qreal width)
{
    // Clamped to 0 to 10000, then rounded to hundredths: 2.5 becomes 250 with two decimal places,
    // -3 becomes 0. The finite check comes first because clamping gives no usable number for NaN.
    if (std::isfinite(width))
        setAttribute(m_lineWidth, QKDecimal(std::llround(qBound<qreal>(0, width, 10000) * 100), 2), "lineWidth");
}

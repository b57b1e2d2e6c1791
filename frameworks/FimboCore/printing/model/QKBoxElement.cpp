/*
 * Keeps the colors, line width and corner radius of a box in the form they are stored in: colors
 * as strings, lengths as decimals. The setters convert before they call setAttribute, and the
 * color getters convert back. Attribute names in the setters must match those in describeEntity.
 */
#include "FimboCore/printing/model/QKBoxElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPrintElementColors.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

#include <cmath>

namespace {

QKDecimal storedLength(qreal points)
{
    // Clamps to 0 through 10000 points and rounds to hundredths: 1.256 becomes 126 with two
    // decimals, 1.26, and -3 becomes 0. Callers rule out NaN first, which has no meaningful
    // integer to round to.
    return QKDecimal(std::llround(qBound<qreal>(0, points, 10000) * 100), 2);
}

} // namespace

QKBoxElement::QKBoxElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_strokeColor(QStringLiteral("#ff000000"))
    , m_fillColor(QStringLiteral(""))
{ }

QKBoxElement::QKBoxElement(QKAccount *account)
    : QKBoxElement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKBoxElement::describeEntity(QKEntityDescription &entity)
{
    // The color defaults repeat the values the constructor sets, so change both together.
    entity.attribute("strokeColor", &QKBoxElement::m_strokeColor).setDefaultValue(QStringLiteral("#ff000000"));
    entity.attribute("fillColor", &QKBoxElement::m_fillColor).setDefaultValue(QStringLiteral(""));
    entity.attribute("lineWidth", &QKBoxElement::m_lineWidth).setDefaultValue(QVariant::fromValue(QKDecimal(1)));
    entity.attribute("cornerRadius", &QKBoxElement::m_cornerRadius).setDefaultValue(QVariant::fromValue(QKDecimal()));
}

const QKPrintElementClass &QKBoxElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Box"); },
        QStringLiteral("BoxElement"), QSizeF(120, 80), QStringLiteral("QKBoxElementSettings")};
    return elementClass;
}

QColor QKBoxElement::strokeColor() const
{
    return QKPrintElementColors::fromStored(m_strokeColor);
}

void QKBoxElement::setStrokeColor(const QColor &color)
{
    setAttribute(m_strokeColor, QKPrintElementColors::stored(color), "strokeColor");
}

QColor QKBoxElement::fillColor() const
{
    return QKPrintElementColors::fromStored(m_fillColor);
}

void QKBoxElement::setFillColor(const QColor &color)
{
    setAttribute(m_fillColor, QKPrintElementColors::stored(color), "fillColor");
}

void QKBoxElement::setLineWidth(qreal width)
{
    // NaN and infinity leave the old width in place; without the check, infinity would be clamped
    // and stored as 10000.
    if (std::isfinite(width))
        setAttribute(m_lineWidth, storedLength(width), "lineWidth");
}

void QKBoxElement::setCornerRadius(qreal radius)
{
    if (std::isfinite(radius))
        setAttribute(m_cornerRadius, storedLength(radius), "cornerRadius");
}

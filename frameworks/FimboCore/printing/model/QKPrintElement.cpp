/*
 * Implements what the template elements share: a rectangle stored in hundredths of a point, the
 * place in the template's drawing order, and the registry of kinds. Geometry setters pass through
 * storedPoints, which refuses unusable numbers, before the attribute is set. newElement looks a
 * class name up in the registry before the context creates the object, so only registered kinds
 * can be made by name.
 */
#include "FimboCore/printing/model/QKPrintElement.h"

#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKCustomFieldElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <cmath>

const QString QKPrintElementPasteboardType = QStringLiteral("application/x-fimbo-print-element");

namespace {

// Geometry as stored: points to a hundredth. Values that are not finite are not taken.
std::optional<QKDecimal> storedPoints(qreal points)
{
    // The limit also keeps the product below within the 64 bits that llround returns: at most
    // 1e11.
    if (!std::isfinite(points) || std::abs(points) > 1e9)
        return std::nullopt;
    // 12.346 becomes 1235 with two decimal places, so it reads back as 12.35.
    return QKDecimal(std::llround(points * 100), 2);
}

} // namespace

QKPrintElement::QKPrintElement(QKManagedObjectContext *context)
    : QKObject(context)
{ }

void QKPrintElement::describeEntity(QKEntityDescription &entity)
{
    const QVariant zero = QVariant::fromValue(QKDecimal());
    entity.attribute("x", &QKPrintElement::m_x).setDefaultValue(zero);
    entity.attribute("y", &QKPrintElement::m_y).setDefaultValue(zero);
    entity.attribute("width", &QKPrintElement::m_width).setDefaultValue(zero);
    entity.attribute("height", &QKPrintElement::m_height).setDefaultValue(zero);
    // The other end is the template's element list, which zOrder searches.
    entity.toOne("printTemplate", &QKPrintElement::m_printTemplate).setInverse("elements");
}

void QKPrintElement::setX(qreal x)
{
    // A refused value leaves the old one in place.
    if (const std::optional<QKDecimal> value = storedPoints(x))
        setAttribute(m_x, *value, "x");
}

void QKPrintElement::setY(qreal y)
{
    if (const std::optional<QKDecimal> value = storedPoints(y))
        setAttribute(m_y, *value, "y");
}

void QKPrintElement::setWidth(qreal width)
{
    // A negative width becomes 0. NaN passes through qMax, since its comparison is false, and is
    // then refused by storedPoints.
    if (const std::optional<QKDecimal> value = storedPoints(qMax<qreal>(width, 0)))
        setAttribute(m_width, *value, "width");
}

void QKPrintElement::setHeight(qreal height)
{
    if (const std::optional<QKDecimal> value = storedPoints(qMax<qreal>(height, 0)))
        setAttribute(m_height, *value, "height");
}

void QKPrintElement::setFrame(const QRectF &frame)
{
    // A frame dragged leftwards or upwards has negative sides: x 100 with width -30 becomes x 70
    // with width 30. Without this step setWidth would cut the width to 0.
    const QRectF normalized = frame.normalized();
    // Four separate attributes: if one value is refused, the other three are still set.
    setX(normalized.x());
    setY(normalized.y());
    setWidth(normalized.width());
    setHeight(normalized.height());
}

int QKPrintElement::zOrder() const
{
    // The cast only matches the list's pointer type; the search changes nothing. The position is
    // looked up at each call, so it follows any reordering.
    return m_printTemplate ? int(m_printTemplate->elements().indexOf(const_cast<QKPrintElement *>(this))) : -1;
}

const QList<const QKPrintElementClass *> &QKPrintElement::elementClasses()
{
    // A new kind must be listed here, or elementClassNamed and newElement will not know its name.
    // The pointers are kept for good, so each class has to return an object that lives as long as
    // the program.
    static const QList<const QKPrintElementClass *> classes = {
        &QKAddressElement::staticElementClass(),
        &QKBoxElement::staticElementClass(),
        &QKContextFieldElement::staticElementClass(),
        &QKContextItemsElement::staticElementClass(),
        &QKCustomFieldElement::staticElementClass(),
        &QKFooterElement::staticElementClass(),
        &QKHeaderElement::staticElementClass(),
        &QKImageElement::staticElementClass(),
        &QKLineElement::staticElementClass(),
        &QKQRCodeElement::staticElementClass(),
        &QKTextElement::staticElementClass(),
    };
    return classes;
}

const QKPrintElementClass *QKPrintElement::elementClassNamed(const QString &className)
{
    for (const QKPrintElementClass *elementClass : elementClasses()) {
        // The exact C++ class name counts, such as "QKLineElement", not the icon name
        // "LineElement".
        if (QLatin1String(elementClass->metaObject->className()) == className)
            return elementClass;
    }
    return nullptr;
}

QKPrintElement *QKPrintElement::newElement(const QString &className, QKManagedObjectContext *context)
{
    // Checking the name first keeps classes that are not print elements from being inserted into
    // the context.
    if (!context || !elementClassNamed(className))
        return nullptr;
    return qobject_cast<QKPrintElement *>(context->insertNewObject(className));
}

QKFont *QKPrintElement::newDefaultFont(qreal pointSize, int weight)
{
    // The font has to live in the element's own context; without one the result is null, and the
    // caller must allow for that.
    QKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    auto *font = context->insertNewObject<QKFont>();
    font->setPointSize(pointSize);
    font->setWeight(weight);
    return font;
}

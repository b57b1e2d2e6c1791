/*
 * Keeps a font as four stored values and converts to and from QFont on demand. Changes from a
 * QFont go through setValues to the single setters, each of which checks or limits its own value
 * where needed. A change to any of the four also signals the derived font.
 */
#include "FimboCore/printing/model/QKFont.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"

#include <cmath>

namespace {

// The size as stored: points to a hundredth, exact in the store and in dictionaries.
QKDecimal storedPointSize(qreal pointSize)
{
    // Counts hundredths, so 10.456 becomes 1046 with two decimals, 10.46.
    return QKDecimal(std::llround(pointSize * 100), 2);
}

} // namespace

QKFont::QKFont(QKManagedObjectContext *context)
    : QKObject(context)
    , m_family(QStringLiteral("Helvetica"))
{ }

QKFont::QKFont(QKAccount *account)
    : QKFont(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKFont::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("family", &QKFont::m_family).setDefaultValue(QStringLiteral("Helvetica"));
    entity.attribute("pointSize", &QKFont::m_pointSize).setDefaultValue(QVariant::fromValue(QKDecimal(10)));
    entity.attribute("weight", &QKFont::m_weight).setDefaultValue(400).setRange(1, 1000);
    entity.attribute("italic", &QKFont::m_italic).setDefaultValue(false);
}

void QKFont::setFamily(const QString &family)
{
    if (!family.isEmpty())
        setAttribute(m_family, family, "family");
}

void QKFont::setPointSize(qreal pointSize)
{
    // NaN, infinity and sizes outside the range leave the old size in place; the upper limit also
    // keeps the rounding within its integer type.
    if (!std::isfinite(pointSize) || pointSize <= 0 || pointSize > 10000)
        return;
    setAttribute(m_pointSize, storedPointSize(pointSize), "pointSize");
}

void QKFont::setWeight(int weight)
{
    setAttribute(m_weight, qint16(qBound(1, weight, 1000)), "weight");
}

QFont QKFont::font() const
{
    QFont font(m_family);
    // QFont does not accept a size of 0 or less, so such a stored value falls back to 10.
    font.setPointSizeF(pointSize() > 0 ? pointSize() : DefaultPointSize);
    font.setWeight(QFont::Weight(qBound(1, int(m_weight), 1000)));
    font.setItalic(m_italic);
    return font;
}

void QKFont::setFont(const QFont &font)
{
    // A QFont sized in pixels reports -1 points, so the present size is passed on instead.
    setValues(font.family(), font.pointSizeF() > 0 ? font.pointSizeF() : pointSize(), font.weight(), font.italic());
}

void QKFont::setValues(const QString &family, qreal pointSize, int weight, bool italic)
{
    // Each value stands alone: an empty family is skipped while the others still apply.
    setFamily(family);
    setPointSize(pointSize);
    setWeight(weight);
    setItalic(italic);
}

bool QKFont::describesSameFontAs(const QKFont &other) const
{
    return m_family == other.m_family && m_pointSize == other.m_pointSize && m_weight == other.m_weight
        && m_italic == other.m_italic;
}

void QKFont::valueDidChange(const QByteArray &key)
{
    // The QFont has no stored key of its own, so its signal follows from these four.
    if (key == "family" || key == "pointSize" || key == "weight" || key == "italic")
        emit fontChanged();
}

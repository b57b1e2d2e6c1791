/*
 * Holds what the store knows about one attribute and answers for its default, its integer domain
 * and whether a value is nothing. The setters return the description itself, so a declaration can
 * chain them. The domain is made of a range and a list of values, which both apply when both are
 * set.
 */
#include "FimboCore/store/QKAttributeDescription.h"

#include <QStringList>

QKAttributeDescription::QKAttributeDescription(QByteArray name, QKAttributeType type,
    std::shared_ptr<const QKAttributeAccessor> accessor, int propertyIndex, int notifySignalIndex)
    : m_name(std::move(name))
    , m_type(type)
    , m_accessor(std::move(accessor))
    , m_propertyIndex(propertyIndex)
    , m_notifySignalIndex(notifySignalIndex)
{ }

QKAttributeDescription &QKAttributeDescription::setOptional(bool optional)
{
    m_optional = optional;
    return *this;
}

QKAttributeDescription &QKAttributeDescription::setDefaultValue(const QVariant &value)
{
    // A separate flag marks the default as declared, so even an invalid QVariant counts as one; it
    // also makes isRequired() false.
    m_hasDefault = true;
    m_default = value;
    return *this;
}

// A declared default wins even for an optional attribute. Otherwise an optional one gives an
// invalid variant, which isNothing() counts as nothing, and the rest fall back on the type's empty
// value.
QVariant QKAttributeDescription::defaultValue() const
{
    if (m_hasDefault)
        return m_default;
    if (m_optional)
        return QVariant();
    return emptyValue(m_type);
}

QKAttributeDescription &QKAttributeDescription::setRange(qint64 minimum, qint64 maximum)
{
    m_range = std::make_pair(minimum, maximum);
    return *this;
}

QKAttributeDescription &QKAttributeDescription::setAllowedValues(QList<qint64> values)
{
    m_allowedValues = std::move(values);
    return *this;
}

bool QKAttributeDescription::isInDomain(qint64 value) const
{
    // Both bounds are included: with 1000 to 9999, 1000 passes and 999 fails. A value inside the
    // range must still be in the list, if there is one.
    if (m_range && (value < m_range->first || value > m_range->second))
        return false;
    return m_allowedValues.isEmpty() || m_allowedValues.contains(value);
}

// With a range of 0 to 9 and the values 1 and 3 this gives "0 to 9; 1, 3"; without a domain the
// text is empty.
QString QKAttributeDescription::domainDescription() const
{
    QStringList parts;
    if (m_range)
        parts.append(QStringLiteral("%1 to %2").arg(m_range->first).arg(m_range->second));
    if (!m_allowedValues.isEmpty()) {
        QStringList values;
        for (qint64 value : m_allowedValues)
            values.append(QString::number(value));
        parts.append(values.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

bool QKAttributeDescription::isNothing(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return true;
    // A valid variant can still hold a null text or a NaN, so the content is examined by type. A
    // text that is empty but not null counts as a value.
    switch (m_type) {
    case QKAttributeType::String:
        return value.toString().isNull();
    case QKAttributeType::Decimal:
        return value.value<QKDecimal>().isNaN();
    case QKAttributeType::Date:
        return value.toDate().isNull();
    case QKAttributeType::DateTime:
        return value.toDateTime().isNull();
    case QKAttributeType::Data:
        return value.toByteArray().isNull();
    // Integers and booleans have no null of their own: 0 and false are values.
    default:
        return false;
    }
}

QString QKAttributeDescription::typeName(QKAttributeType type)
{
    switch (type) {
    case QKAttributeType::String:
        return QStringLiteral("string");
    case QKAttributeType::Bool:
        return QStringLiteral("boolean");
    case QKAttributeType::Int16:
        return QStringLiteral("16-bit integer");
    case QKAttributeType::Int32:
        return QStringLiteral("32-bit integer");
    case QKAttributeType::Int64:
        return QStringLiteral("64-bit integer");
    case QKAttributeType::Decimal:
        return QStringLiteral("decimal number");
    case QKAttributeType::Date:
        return QStringLiteral("date");
    case QKAttributeType::DateTime:
        return QStringLiteral("date and time");
    case QKAttributeType::Data:
        return QStringLiteral("data");
    }
    return {};
}

QVariant QKAttributeDescription::emptyValue(QKAttributeType type)
{
    switch (type) {
    case QKAttributeType::String:
        return QVariant(QStringLiteral(""));
    case QKAttributeType::Bool:
        return QVariant(false);
    case QKAttributeType::Int16:
        return QVariant::fromValue<qint16>(0);
    case QKAttributeType::Int32:
        return QVariant::fromValue<qint32>(0);
    case QKAttributeType::Int64:
        return QVariant::fromValue<qint64>(0);
    case QKAttributeType::Decimal:
        return QVariant::fromValue(QKDecimal());
    case QKAttributeType::Date:
        return QVariant::fromValue(QDate());
    case QKAttributeType::DateTime:
        return QVariant::fromValue(QDateTime());
    case QKAttributeType::Data:
        return QVariant(QByteArray(""));
    }
    return {};
}

#include "ui/util/value_transformers/QKValueTransformerValues.h"

#include "QKCore/QKDecimal.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QSequentialIterable>

#include <cmath>
#include <limits>

bool QKValueTransformerValues::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<QKDecimal>();
    }
}

bool QKValueTransformerValues::boolValue(const QVariant &value)
{
    if (!isNumber(value))
        return false;
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return !value.value<QKDecimal>().isZero();
    return value.toDouble() != 0.0;
}

int QKValueTransformerValues::int32Value(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().toInt();
    const double number = std::trunc(value.toDouble());
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

bool QKValueTransformerValues::isCollection(const QVariant &value)
{
    if (QKKeyValueCoding::isList(value))
        return true;
    // Sets of any element type.
    const QByteArray name = value.metaType().name() ? QByteArray(value.metaType().name()) : QByteArray();
    return name.startsWith("QSet<") && value.canConvert<QSequentialIterable>();
}

qsizetype QKValueTransformerValues::collectionCount(const QVariant &value)
{
    if (QKKeyValueCoding::isList(value))
        return QKKeyValueCoding::listFromValue(value).size();
    if (value.canConvert<QSequentialIterable>())
        return value.value<QSequentialIterable>().size();
    return 0;
}

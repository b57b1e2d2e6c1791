/*
 * Classifies and reads the variants handed to the transformers, so that they agree on what is
 * absent, a number or a collection. Decimals take their own branch in each number function,
 * because QKDecimal has no built-in type id to switch on. Callers test isNumber() before
 * int32Value(), which does not check the type itself.
 */
#include "ui/util/value_transformers/QKValueTransformerValues.h"

#include "QKCore/QKDecimal.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <QSequentialIterable>

#include <cmath>
#include <limits>

bool QKValueTransformerValues::isAbsent(const QVariant &value)
{
    if (!value.isValid())
        return true;
    // Asked before isNull(), so that the null object stays present whatever that test says of it.
    if (QKValueTransformer::isNullObject(value))
        return false;
    if (QKKeyValueCoding::isNull(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    case QMetaType::QString:
        // Null only: an empty string that is not null is present.
        return value.toString().isNull();
    default:
        // Applies to decimals alone; a NaN held as a double is present, and int32Value() reads it
        // as 0.
        return value.metaType() == QMetaType::fromType<QKDecimal>() && value.value<QKDecimal>().isNaN();
    }
}

QString QKValueTransformerValues::emptyString()
{
    return QStringLiteral("");
}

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
    // Decimals use their own conversion, so the truncating and clamping below do not apply to
    // them.
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().toInt();
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    const double number = std::trunc(value.toDouble());
    // NaN fails both range comparisons below, so it has to be caught before the cast.
    if (std::isnan(number))
        return 0;
    // Casting a double outside the range of int is undefined, hence the clamping: 3e9 gives
    // 2147483647.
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
    // The name keeps out other iterable types, and the conversion test ensures that
    // collectionCount() can count the set.
    return name.startsWith("QSet<") && value.canConvert<QSequentialIterable>();
}

// Counts other iterables than isCollection() accepts, and gives 0 for what cannot be counted, so 0
// alone does not mean an empty collection.
qsizetype QKValueTransformerValues::collectionCount(const QVariant &value)
{
    if (QKKeyValueCoding::isList(value))
        return QKKeyValueCoding::listFromValue(value).size();
    if (value.canConvert<QSequentialIterable>())
        return value.value<QSequentialIterable>().size();
    return 0;
}

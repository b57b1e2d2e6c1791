/*
 * Maps a date to whether it is set, and a boolean back to the current moment or to nothing.
 */
#include "ui/util/value_transformers/QKNonNilDateTransformer.h"

#include "QKCore/QKToday.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKNonNilDateTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(!QKValueTransformerValues::isAbsent(value));
}

QVariant QKNonNilDateTransformer::reverseTransformedValue(const QVariant &value, QKError *) const
{
    // The earlier date is not kept: false followed by true ends at the current moment.
    if (QKValueTransformerValues::isNumber(value) && QKValueTransformerValues::boolValue(value))
        return QKToday::now();
    return QVariant();
}

void QKNonNilDateTransformer::registerTransformer()
{
    registerTransformerClass<QKNonNilDateTransformer>(QStringLiteral("QKNonNilDateTransformer"));
}

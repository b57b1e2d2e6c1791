/*
 * Maps an amount to whether it is set, and a boolean back to zero or to nothing.
 */
#include "ui/util/value_transformers/QKNonZeroDecimalValueTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

#include "QKCore/QKDecimal.h"

QVariant QKNonZeroDecimalValueTransformer::transformedValue(const QVariant &value) const
{
    // Only an unset (NaN) decimal is absent, so 0 gives true.
    return QVariant(!QKValueTransformerValues::isAbsent(value));
}

QVariant QKNonZeroDecimalValueTransformer::reverseTransformedValue(const QVariant &value, QKError *) const
{
    // The earlier amount is not kept: false followed by true ends at zero.
    if (QKValueTransformerValues::isNumber(value) && QKValueTransformerValues::boolValue(value))
        return QVariant::fromValue(QKDecimal::zero());
    return QVariant();
}

void QKNonZeroDecimalValueTransformer::registerTransformer()
{
    registerTransformerClass<QKNonZeroDecimalValueTransformer>(QStringLiteral("QKNonZeroDecimalValueTransformer"));
}

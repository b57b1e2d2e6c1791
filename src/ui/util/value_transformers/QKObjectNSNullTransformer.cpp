/*
 * Swaps absent values for the null object on the way out and restores them on the way back.
 */
#include "ui/util/value_transformers/QKObjectNSNullTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKObjectNSNullTransformer::transformedValue(const QVariant &value) const
{
    // A null date or null string is replaced too, and returns as an invalid variant.
    return QKValueTransformerValues::isAbsent(value) ? nullObject() : value;
}

QVariant QKObjectNSNullTransformer::reverseTransformedValue(const QVariant &value, QKError *) const
{
    return isNullObject(value) ? QVariant() : value;
}

void QKObjectNSNullTransformer::registerTransformer()
{
    registerTransformerClass<QKObjectNSNullTransformer>(QStringLiteral("QKObjectNSNullTransformer"));
}

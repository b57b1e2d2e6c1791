/*
 * Lets a non-null string through and replaces other input with an empty one.
 */
#include "ui/util/value_transformers/QKNonNilStringTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKNonNilStringTransformer::transformedValue(const QVariant &value) const
{
    // Nothing is converted to text: the number 5 gives the empty string, not "5".
    if (value.typeId() == QMetaType::QString && !QKValueTransformerValues::isAbsent(value))
        return value;
    return QKValueTransformerValues::emptyString();
}

QVariant QKNonNilStringTransformer::reverseTransformedValue(const QVariant &value, QKError *) const
{
    // A null string coming back from a view therefore becomes an empty one.
    return transformedValue(value);
}

void QKNonNilStringTransformer::registerTransformer()
{
    registerTransformerClass<QKNonNilStringTransformer>(QStringLiteral("QKNonNilStringTransformer"));
}

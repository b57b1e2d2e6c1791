#include "ui/util/value_transformers/QKNonNilStringTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKNonNilStringTransformer::transformedValue(const QVariant &value) const
{
    return value.typeId() == QMetaType::QString ? value : QVariant(QString());
}

QVariant QKNonNilStringTransformer::reverseTransformedValue(const QVariant &value, QKError *) const
{
    return transformedValue(value);
}

void QKNonNilStringTransformer::registerTransformer()
{
    registerTransformerClass<QKNonNilStringTransformer>(QStringLiteral("QKNonNilStringTransformer"));
}

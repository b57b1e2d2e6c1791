#include "ui/util/value_transformers/QKNonNilDateTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

#include <QDateTime>

QVariant QKNonNilDateTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(value.isValid());
}

QVariant QKNonNilDateTransformer::reverseTransformedValue(const QVariant &value, QKError *) const
{
    if (QKValueTransformerValues::isNumber(value) && QKValueTransformerValues::boolValue(value))
        return QDateTime::currentDateTime();
    return QVariant();
}

void QKNonNilDateTransformer::registerTransformer()
{
    registerTransformerClass<QKNonNilDateTransformer>(QStringLiteral("QKNonNilDateTransformer"));
}

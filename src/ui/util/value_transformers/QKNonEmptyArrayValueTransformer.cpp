/*
 * Answers true for a collection with at least one element. A value that is no collection gives
 * false here and in QKEmptyArrayValueTransformer, so the two are not opposites.
 */
#include "ui/util/value_transformers/QKNonEmptyArrayValueTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKNonEmptyArrayValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(
        QKValueTransformerValues::isCollection(value) && QKValueTransformerValues::collectionCount(value) > 0);
}

void QKNonEmptyArrayValueTransformer::registerTransformer()
{
    registerTransformerClass<QKNonEmptyArrayValueTransformer>(QStringLiteral("QKNonEmptyArrayValueTransformer"));
}

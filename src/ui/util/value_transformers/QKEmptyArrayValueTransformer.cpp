/*
 * Answers true only for a collection whose count is zero.
 */
#include "ui/util/value_transformers/QKEmptyArrayValueTransformer.h"

#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKEmptyArrayValueTransformer::transformedValue(const QVariant &value) const
{
    // collectionCount() also gives 0 for a plain number, so the collection test must come first.
    return QVariant(
        QKValueTransformerValues::isCollection(value) && QKValueTransformerValues::collectionCount(value) == 0);
}

void QKEmptyArrayValueTransformer::registerTransformer()
{
    registerTransformerClass<QKEmptyArrayValueTransformer>(QStringLiteral("QKEmptyArrayValueTransformer"));
}

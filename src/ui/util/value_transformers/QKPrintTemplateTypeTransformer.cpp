/*
 * Looks a raw number up as a template type and gives its localized name, falling back to the empty
 * string.
 */
#include "ui/util/value_transformers/QKPrintTemplateTypeTransformer.h"

#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKPrintTemplateTypeTransformer::transformedValue(const QVariant &value) const
{
    // A NaN decimal counts as a number, so absence is tested separately.
    if (!QKValueTransformerValues::isNumber(value) || QKValueTransformerValues::isAbsent(value))
        return QKValueTransformerValues::emptyString();
    // The fraction is cut off first: 2.7 is looked up as 2.
    const std::optional<QKPrintTemplateType> type
        = QKPrintTemplateTypeFromRawValue(QKValueTransformerValues::int32Value(value));
    return type ? QKPrintTemplateTypeLocalizedName(*type) : QKValueTransformerValues::emptyString();
}

void QKPrintTemplateTypeTransformer::registerTransformer()
{
    registerTransformerClass<QKPrintTemplateTypeTransformer>(QStringLiteral("QKPrintTemplateTypeTransformer"));
}

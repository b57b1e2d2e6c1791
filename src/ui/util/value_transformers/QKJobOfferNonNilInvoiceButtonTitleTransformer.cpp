/*
 * Chooses between two localized button titles solely by whether the value is absent.
 */
#include "ui/util/value_transformers/QKJobOfferNonNilInvoiceButtonTitleTransformer.h"

#include "QKCore/Localized.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKJobOfferNonNilInvoiceButtonTitleTransformer::transformedValue(const QVariant &value) const
{
    // An unset relationship arrives as a null pointer, which is absent too.
    if (QKValueTransformerValues::isAbsent(value))
        return Localized("Create Invoice...");
    // The value's type is not checked: whatever is present gives this title, the null object and
    // an empty but non-null string included.
    return Localized("Show Invoice...");
}

void QKJobOfferNonNilInvoiceButtonTitleTransformer::registerTransformer()
{
    registerTransformerClass<QKJobOfferNonNilInvoiceButtonTitleTransformer>(
        QStringLiteral("QKJobOfferNonNilInvoiceButtonTitleTransformer"));
}

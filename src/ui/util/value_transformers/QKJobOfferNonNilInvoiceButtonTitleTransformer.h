#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// The title of a job offer's invoice button from the offer's invoice: without one the button
// makes it, with one it shows it.
class QKJobOfferNonNilInvoiceButtonTitleTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

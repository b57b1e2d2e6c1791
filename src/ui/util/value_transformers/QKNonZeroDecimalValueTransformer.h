#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// Whether an amount is present, whatever it is (a stored zero counts); back, true stores zero and anything else
// nothing.
class QKNonZeroDecimalValueTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value, QKError *error = nullptr) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

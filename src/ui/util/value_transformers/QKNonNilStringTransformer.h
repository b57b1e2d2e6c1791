#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// A string as it is; anything else, nothing included, as the empty string. Both ways.
class QKNonNilStringTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value, QKError *error = nullptr) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

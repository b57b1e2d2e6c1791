#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// Whether a date is present; back, true stores the current date and time and anything else nothing.
class QKNonNilDateTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value, QKError *error = nullptr) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

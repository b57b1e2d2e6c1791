#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// Whether a value is a list (or set) without elements.
class QKEmptyArrayValueTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

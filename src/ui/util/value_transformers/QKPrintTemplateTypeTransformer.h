#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// A template type's raw number as the type's name; a number that is no type, or no number at
// all, as an empty text.
class QKPrintTemplateTypeTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }

    // Registers the class under its own name.
    static void registerTransformer();
};

#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// A storage item as one line of text, "00012 - Screws"; anything else as nothing. One way.
class QKStorageItemToSingleCellValueTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return false; }

    // Registers the class under its own name.
    static void registerTransformer();
};

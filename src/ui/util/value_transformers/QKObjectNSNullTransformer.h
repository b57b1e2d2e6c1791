#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// Nothing as the null object and back; other values pass unchanged.
class QKObjectNSNullTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value, QKError *error = nullptr) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

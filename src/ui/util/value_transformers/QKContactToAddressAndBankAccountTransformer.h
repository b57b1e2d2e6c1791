#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// A contact as its address text, followed after an empty line by "account/bank" when it has both.
class QKContactToAddressAndBankAccountTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// A bank statement item's type as its name: 0 income, 1 expense, anything else "???".
class QKBankStatementItemTypeTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

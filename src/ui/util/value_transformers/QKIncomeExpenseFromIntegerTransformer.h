#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

// A cash-flow type number as the name of its kind: 0 is income, any other number expense.
class QKIncomeExpenseFromIntegerTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;

    // Registers the class under its own name.
    static void registerTransformer();
};

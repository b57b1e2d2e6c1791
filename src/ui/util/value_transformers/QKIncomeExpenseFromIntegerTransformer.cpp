/*
 * Names a number as income or expense, with the empty string for input that is no number or is
 * absent.
 */
#include "ui/util/value_transformers/QKIncomeExpenseFromIntegerTransformer.h"

#include "QKCore/Localized.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKIncomeExpenseFromIntegerTransformer::transformedValue(const QVariant &value) const
{
    if (!QKValueTransformerValues::isNumber(value) || QKValueTransformerValues::isAbsent(value))
        return QKValueTransformerValues::emptyString();
    // The fraction is cut off before the comparison: 0.5 gives income, -1 gives expense.
    return QKValueTransformerValues::int32Value(value) == 0 ? Localized("Income") : Localized("Expense");
}

void QKIncomeExpenseFromIntegerTransformer::registerTransformer()
{
    registerTransformerClass<QKIncomeExpenseFromIntegerTransformer>(
        QStringLiteral("QKIncomeExpenseFromIntegerTransformer"));
}

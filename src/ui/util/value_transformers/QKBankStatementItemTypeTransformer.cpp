/*
 * Turns a type number into a localized name through a fixed two-way match.
 */
#include "ui/util/value_transformers/QKBankStatementItemTypeTransformer.h"

#include "QKCore/Localized.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"

#include <QtGlobal>

QVariant QKBankStatementItemTypeTransformer::transformedValue(const QVariant &value) const
{
    // A NaN decimal passes isNumber(), so only the test for absence stops it here.
    if (QKValueTransformerValues::isAbsent(value) || !QKValueTransformerValues::isNumber(value))
        return QStringLiteral("???");
    // int32Value() clamps first and the cast then keeps the low 16 bits: 1e12 becomes 2147483647,
    // then -1, and ends in the default case.
    switch (qint16(QKValueTransformerValues::int32Value(value))) {
    case 0:
        return Localized("Income");
    case 1:
        return Localized("Expense");
    default:
        return QStringLiteral("???");
    }
}

void QKBankStatementItemTypeTransformer::registerTransformer()
{
    registerTransformerClass<QKBankStatementItemTypeTransformer>(QStringLiteral("QKBankStatementItemTypeTransformer"));
}

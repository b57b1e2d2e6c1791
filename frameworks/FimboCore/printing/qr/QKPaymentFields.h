#pragma once

#include "QKCore/QKDecimal.h"
#include "QKCore/QKResult.h"

#include <QString>

// The checks every payment format makes of the amount, the currency and the symbols, with the
// errors the user sees.
class QKPaymentFields
{
public:
    enum class Symbol { Variable, Constant, Specific };
    enum class AmountStyle {
        TwoDecimals, // "1000.00"
        Shortest, // "1000", "12.5"
    };

    // The amount as "." text: more than zero, at most `maximum`, and no finer than 0.01 (it is
    // what the payer sends; rounding belongs to the document, not to the code).
    static QKResult<QString> amountText(const QKDecimal &amount, const QKDecimal &maximum, AmountStyle style);
    // Three letters, in upper case.
    static QKResult<QString> currencyCode(const QString &text);
    // The symbol's digits without spaces; empty when there is none.
    static QKResult<QString> symbol(const QString &text, Symbol kind, int maximumLength);
};

#pragma once

#include "QKCore/QKDecimal.h"

// The discount of one line (the values of its `QKSale`): a percentage of the line, or an
// amount off the whole line. The amount is on the same footing as the line's unit price:
// VAT-exclusive on a VAT-exclusive line, VAT-inclusive on a VAT-inclusive one.
struct QKLineDiscount
{
    // The stored values of `QKSale.kind`.
    enum class Kind : int {
        Percentage = 0,
        Amount = 1,
    };

    Kind kind = Kind::Percentage;
    QKDecimal percentage;
    QKDecimal amount;

    static QKLineDiscount byPercentage(const QKDecimal &percentage) { return {Kind::Percentage, percentage, {}}; }
    static QKLineDiscount byAmount(const QKDecimal &amount) { return {Kind::Amount, {}, amount}; }

    // What the discount takes off a line of `lineAmount` (before rounding); exact.
    QKDecimal amountOff(const QKDecimal &lineAmount) const;
};

/*
 * Works out what a discount takes off a line: a fixed amount whatever the line's size, or a
 * percentage of it.
 */
#include "FimboCore/money/QKLineDiscount.h"

#include "FimboCore/money/QKMoneyRounding.h"

QKDecimal QKLineDiscount::amountOff(const QKDecimal &lineAmount) const
{
    switch (kind) {
    case Kind::Amount:
        return amount;
    case Kind::Percentage:
        break;
    }
    // 15 % of 80 is 1200 shifted two places, 12.
    return lineAmount.multiplying(percentage, QKMoneyRounding::exact()).multiplyingByPowerOf10(-2);
}

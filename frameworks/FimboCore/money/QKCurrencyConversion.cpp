/*
 * Converts foreign amounts by a rate quoted per number of units.
 */
#include "FimboCore/money/QKCurrencyConversion.h"

#include "FimboCore/money/QKMoneyRounding.h"

bool QKCurrencyConversion::isValid() const
{
    return !exchangeRate.isNaN() && !amount.isNaN() && !exchangeRate.isNegative() && amount.sign() > 0;
}

QKDecimal QKCurrencyConversion::toHomeCurrency(const QKDecimal &value) const
{
    if (!isValid())
        return QKDecimal::notANumber();
    // Multiplies before dividing, so only the last step can leave a remainder: 250 at 6.50 per 100
    // is 1625 / 100 = 16.25.
    return value.multiplying(exchangeRate, QKMoneyRounding::exact()).dividing(amount, QKMoneyRounding::exact());
}

#pragma once

#include "QKCore/QKDecimal.h"

#include <QString>

// The rate of a foreign currency: `exchangeRate` units of the account's currency for `amount`
// units of the foreign one (100 HUF = 6.50 CZK: rate 6.50, amount 100). Conversions are exact;
// whoever shows or stores the result rounds it (QKMoneyRounding::total).
struct QKCurrencyConversion
{
    QKDecimal exchangeRate = QKDecimal(1);
    QKDecimal amount = QKDecimal(1);

    // The account currency of a Czech account.
    static QString homeCurrencyAbbreviation() { return QStringLiteral("CZK"); }

    // A rate that can convert: a rate of zero or more for a positive amount of units.
    bool isValid() const;

    // `value` in the foreign currency, in the account's currency; NaN for an invalid rate.
    QKDecimal toHomeCurrency(const QKDecimal &value) const;
};

/*
 * Checks single payment values and returns them as text ready for a payload. The amount is judged
 * exactly as given and never adjusted, while the currency and the symbols are compacted first. The
 * methods share no state and can be called in any order.
 */
#include "FimboCore/printing/qr/QKPaymentFields.h"

#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKPaymentQRText.h"

#include "QKCore/Localized.h"

QKResult<QString> QKPaymentFields::amountText(const QKDecimal &amount, const QKDecimal &maximum, AmountStyle style)
{
    if (amount.isNaN() || amount.sign() <= 0)
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidAmount, Localized("The amount to pay must be more than zero."));
    if (amount > maximum)
        return QKPaymentQRError::make(QKPaymentQRError::InvalidAmount,
            Localized("The amount %@ is more than a payment QR code can carry.", amount.toString()),
            Localized("The largest amount is %@.", maximum.toString(2)));
    // An amount is fine enough when rounding leaves it equal: 12.5 passes, 12.345 does not.
    // Neither style below therefore loses a digit.
    if (amount.rounded(2, QKDecimal::RoundingMode::Plain) != amount)
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidAmount, Localized("The amount %@ has more than two decimals.", amount.toString()));
    return style == AmountStyle::TwoDecimals ? amount.toString(2) : amount.toString();
}

QKResult<QString> QKPaymentFields::currencyCode(const QString &text)
{
    const QString code = QKPaymentQRText::compacted(text);
    // Tests the form only: any three ASCII letters pass, whether or not such a currency exists.
    bool valid = code.size() == 3;
    for (const QChar c : code)
        valid = valid && c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    if (!valid)
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidCurrency, Localized("The currency code \"%@\" is not valid.", text));
    return code;
}

QKResult<QString> QKPaymentFields::symbol(const QString &text, Symbol kind, int maximumLength)
{
    const QString digits = QKPaymentQRText::compacted(text);
    // Empty needs its own test, as isDigits() refuses it. The symbol stays text, so leading zeros
    // survive: "0308" is not turned into "308".
    if (digits.isEmpty() || QKPaymentQRText::isDigits(digits, maximumLength))
        return digits;
    const QString reason = Localized("It has at most %i digits and nothing else.", maximumLength);
    switch (kind) {
    case Symbol::Variable:
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidSymbol, Localized("The variable symbol \"%@\" is not valid.", text), reason);
    case Symbol::Constant:
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidSymbol, Localized("The constant symbol \"%@\" is not valid.", text), reason);
    case Symbol::Specific:
        // Leaves the switch for the return at the end, so every path gives an error.
        break;
    }
    return QKPaymentQRError::make(
        QKPaymentQRError::InvalidSymbol, Localized("The specific symbol \"%@\" is not valid.", text), reason);
}

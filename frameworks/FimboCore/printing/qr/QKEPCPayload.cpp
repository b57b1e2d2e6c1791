/*
 * Builds the text of a SEPA payment QR code from payment details. Each field is checked in turn
 * and the first error is returned; only then are the lines joined, in the fixed order by which
 * readers recognise them, and the size of the whole is checked.
 */
#include "FimboCore/printing/qr/QKEPCPayload.h"

#include "FimboCore/printing/qr/QKIBAN.h"
#include "FimboCore/printing/qr/QKPaymentFields.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKPaymentQRText.h"

#include "QKCore/Localized.h"

#include <QStringList>

namespace {

// The second argument is the number of decimal places.
const QKDecimal maximumAmount = QKDecimal(99999999999LL, 2); // 999 999 999.99

} // namespace

QKResult<QString> QKEPCPayload::make(const QKPaymentDetails &details)
{
    const QKResult<QString> iban = QKIBAN::fromAccountText(details.account);
    if (!iban)
        return iban.error();
    const QKResult<QString> bic = QKIBAN::validatedBIC(details.bic);
    if (!bic)
        return bic.error();
    const QKResult<QString> currency = QKPaymentFields::currencyCode(details.currencyCode);
    if (!currency)
        return currency.error();
    if (*currency != QLatin1String("EUR"))
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidCurrency, Localized("A SEPA payment QR code pays euros only, not %@.", *currency));
    const QKResult<QString> amount
        = QKPaymentFields::amountText(details.amount, maximumAmount, QKPaymentFields::AmountStyle::TwoDecimals);
    if (!amount)
        return amount.error();
    // Control characters are dealt with first, since a line break in the name would shift the
    // lines after it. A name of spaces alone becomes empty and is refused below.
    const QString name = QKPaymentQRText::truncated(
        QKPaymentQRText::withoutControlCharacters(details.beneficiaryName).trimmed(), MaximumNameLength);
    if (name.isEmpty())
        return QKPaymentQRError::make(QKPaymentQRError::MissingBeneficiary,
            Localized("A SEPA payment QR code needs the name of the beneficiary."));

    QString remittance;
    const struct
    {
        const char *tag;
        const QString &value;
        QKPaymentFields::Symbol kind;
    } symbols[] = {
        {"/VS", details.variableSymbol, QKPaymentFields::Symbol::Variable},
        {"/SS", details.specificSymbol, QKPaymentFields::Symbol::Specific},
        {"/KS", details.constantSymbol, QKPaymentFields::Symbol::Constant},
    };
    // Symbols without a value leave no tag. Variable symbol 123 and constant symbol 308 give
    // "/VS123/KS308".
    for (const auto &symbol : symbols) {
        const QKResult<QString> digits = QKPaymentFields::symbol(symbol.value, symbol.kind, 10);
        if (!digits)
            return digits.error();
        if (!digits->isEmpty())
            remittance += QLatin1String(symbol.tag) + *digits;
    }
    const QString message = QKPaymentQRText::withoutControlCharacters(details.message).simplified();
    // The message follows the symbols, so when the remittance is too long its end is cut off
    // first.
    if (!message.isEmpty())
        remittance += (remittance.isEmpty() ? QString() : QStringLiteral(" ")) + message;

    // Fields are told apart by position, so the unused ones in the middle stay as empty lines.
    const QStringList lines = {
        QStringLiteral("BCD"),
        QStringLiteral("002"),
        QStringLiteral("1"), // UTF-8
        QStringLiteral("SCT"),
        *bic,
        name,
        *iban,
        QStringLiteral("EUR") + *amount,
        QString(), // purpose
        QString(), // structured creditor reference
        QKPaymentQRText::truncated(remittance, MaximumRemittanceLength),
    };
    QString payload = lines.join(QLatin1Char('\n'));
    // Only empty lines at the end may go. Without a remittance the payload ends in three line
    // breaks after the amount, and all three are dropped.
    while (payload.endsWith(QLatin1Char('\n')))
        payload.chop(1);
    // The limit is in UTF-8 bytes, not characters: an accented letter such as "č" counts as two.
    if (payload.toUtf8().size() > MaximumPayloadBytes)
        return QKPaymentQRError::make(QKPaymentQRError::PayloadTooLarge,
            Localized("The payment holds too much text for a SEPA payment QR code."));
    return payload;
}

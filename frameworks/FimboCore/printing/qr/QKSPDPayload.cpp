/*
 * Builds the SPD text from payment details. `make` validates the account, BIC, amount and currency
 * first and returns the first error it meets; then it appends the optional fields, leaving out the
 * empty ones. Free text passes through `escaped`, which folds, trims, escapes and shortens it, so
 * that a "*" in a name or message cannot be read as the separator that joins the fields.
 */
#include "FimboCore/printing/qr/QKSPDPayload.h"

#include "FimboCore/printing/qr/QKIBAN.h"
#include "FimboCore/printing/qr/QKPaymentFields.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKPaymentQRText.h"

#include "QKCore/Localized.h"

#include <QStringList>

namespace {

// AM holds ten characters: 9 999 999.99.
const QKDecimal maximumAmount = QKDecimal(999999999LL, 2);

} // namespace

QString QKSPDPayload::escaped(const QString &text, int maximumLength)
{
    // The limit counts the folded and escaped text, not what the user typed.
    const QString folded = QKPaymentQRText::folded(text).trimmed();
    QString result;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        QString piece = folded.at(i) == QLatin1Char('*') ? QStringLiteral("%2A") : QString(folded.at(i));
        // A surrogate pair is one piece, so the limit cannot leave half a character behind.
        if (folded.at(i).isHighSurrogate() && i + 1 < folded.size())
            piece += folded.at(++i);
        // A piece goes in whole or ends the text: with a limit of 5, "abc*d" gives "abc", since
        // "%2A" would make 6.
        if (result.size() + piece.size() > maximumLength)
            break;
        result += piece;
    }
    return result;
}

QKResult<QString> QKSPDPayload::make(const QKPaymentDetails &details)
{
    const QKResult<QString> iban = QKIBAN::fromAccountText(details.account);
    if (!iban)
        return iban.error();
    const QKResult<QString> bic = QKIBAN::validatedBIC(details.bic);
    if (!bic)
        return bic.error();
    const QKResult<QString> amount
        = QKPaymentFields::amountText(details.amount, maximumAmount, QKPaymentFields::AmountStyle::TwoDecimals);
    if (!amount)
        return amount.error();
    const QKResult<QString> currency = QKPaymentFields::currencyCode(details.currencyCode);
    if (!currency)
        return currency.error();

    QStringList fields = {QStringLiteral("SPD"), QStringLiteral("1.0")};
    // An empty validated BIC leaves out its "+" as well.
    fields << QStringLiteral("ACC:") + *iban + (bic->isEmpty() ? QString() : QStringLiteral("+") + *bic);
    fields << QStringLiteral("AM:") + *amount;
    fields << QStringLiteral("CC:") + *currency;

    const QString reference = QKPaymentQRText::compacted(details.reference);
    if (!reference.isEmpty()) {
        // The compacted form is checked and written; the error quotes the reference as it was
        // entered.
        if (!QKPaymentQRText::isDigits(reference, MaximumReferenceLength))
            return QKPaymentQRError::make(QKPaymentQRError::InvalidSymbol,
                Localized("The payment reference \"%@\" is not valid.", details.reference),
                Localized("It has at most %i digits.", MaximumReferenceLength));
        fields << QStringLiteral("RF:") + reference;
    }
    const QString name = escaped(details.beneficiaryName, MaximumNameLength);
    if (!name.isEmpty())
        fields << QStringLiteral("RN:") + name;

    const struct
    {
        const char *key;
        // Refers to the strings in `details`, which outlive this local table.
        const QString &value;
        QKPaymentFields::Symbol symbol;
    } symbols[] = {
        {"X-VS:", details.variableSymbol, QKPaymentFields::Symbol::Variable},
        {"X-SS:", details.specificSymbol, QKPaymentFields::Symbol::Specific},
        {"X-KS:", details.constantSymbol, QKPaymentFields::Symbol::Constant},
    };
    for (const auto &symbol : symbols) {
        const QKResult<QString> digits = QKPaymentFields::symbol(symbol.value, symbol.symbol, MaximumSymbolLength);
        if (!digits)
            return digits.error();
        // An empty symbol is no error; its key is left out with it.
        if (!digits->isEmpty())
            fields << QLatin1String(symbol.key) + *digits;
    }

    if (details.dueDate.isValid())
        fields << QStringLiteral("DT:") + details.dueDate.toString(QStringLiteral("yyyyMMdd"));
    if (details.instantPayment)
        fields << QStringLiteral("PT:IP");
    const QString message = escaped(details.message, MaximumMessageLength);
    if (!message.isEmpty())
        fields << QStringLiteral("MSG:") + message;
    return fields.join(QLatin1Char('*'));
}

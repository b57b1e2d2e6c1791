/*
 * Decides whether a printed document gets a payment code, in which format, and with what text.
 * `payload` runs the checks in turn, collects the values with `details` and hands them to the
 * builder of the chosen format; each refusal comes back as an error with a readable reason.
 * `format` follows the setup's choice and, when that is automatic, the print's language and the
 * account.
 */
#include "FimboCore/printing/render/QKPaymentQRCode.h"

#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/qr/QKCzechBankAccount.h"
#include "FimboCore/printing/qr/QKEPCPayload.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKSKQRCodeCache.h"
#include "FimboCore/printing/qr/QKSPDPayload.h"
#include "QKCore/Localized.h"

namespace {

using Field = QKPrintableDocumentField;

QString text(const QKPrintContext &context, Field field)
{
    const QVariant value = context.documentValue(field);
    return value.isValid() ? value.toString().trimmed() : QString();
}

} // namespace

bool QKPaymentQRCode::isPaidByTransfer(const QKPrintContext &context)
{
    // A printed object that is no QObject, or none at all, gives null and so no code.
    const QObject *object = dynamic_cast<const QObject *>(context.printedObject());
    if (!object || qobject_cast<const QKCashierDocument *>(object))
        return false;
    const QKInvoice *invoice = qobject_cast<const QKInvoice *>(object);
    // An advance bill is judged by the payment type of its invoice.
    if (const auto *bill = qobject_cast<const QKAdvanceBill *>(object))
        invoice = bill->invoice();
    // Without an invoice the document counts as paid by transfer; with one, payment type 1 rules
    // the code out.
    return !invoice || invoice->paymentType() != 1;
}

QKPaymentQRCode::Format QKPaymentQRCode::format(const QKPrintContext &context)
{
    switch (context.setup().qrCodeFormat()) {
    case QKQRCodeFormat::SPAYD:
        return Format::SPD;
    case QKQRCodeFormat::EPC:
        return Format::EPC;
    case QKQRCodeFormat::Automatic:
        break;
    }
    // The language outranks the account: a Slovak print with a CZ IBAN still gets PAY by square.
    if (context.language() == QLatin1String("sk"))
        return Format::PayBySquare;
    const QString iban = text(context, Field::IBAN).remove(QLatin1Char(' ')).toUpper();
    if (iban.startsWith(QLatin1String("CZ")))
        return Format::SPD;
    // The domestic number counts only when there is no IBAN, the same preference as in `details`.
    if (iban.isEmpty() && QKCzechBankAccount::parse(text(context, Field::BankAccountNumber)).ok())
        return Format::SPD;
    return Format::EPC;
}

QKPaymentDetails QKPaymentQRCode::details(const QKPrintContext &context)
{
    QKPaymentDetails details;
    details.account = text(context, Field::IBAN);
    if (details.account.isEmpty())
        details.account = text(context, Field::BankAccountNumber);
    details.bic = text(context, Field::BIC);
    const QVariant amount = context.documentValue(Field::AmountToPay);
    // A missing amount becomes NaN, which `payload` refuses before any builder sees it.
    details.amount = amount.isValid() ? amount.value<QKDecimal>() : QKDecimal::notANumber();
    details.currencyCode = text(context, Field::Currency);
    details.variableSymbol = text(context, Field::VariableSymbol);
    details.constantSymbol = text(context, Field::ConstantSymbol);
    details.dueDate = context.documentValue(Field::DueDate).toDate();
    details.message = context.documentText(Field::Title);
    details.beneficiaryName = text(context, Field::SupplierName);
    return details;
}

QKResult<QString> QKPaymentQRCode::payload(const QKPrintContext &context, std::optional<Format> format)
{
    if (!isPaidByTransfer(context))
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidAccount, Localized("A document paid in cash carries no payment code."));
    if (!context.printsPrices())
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidAmount, Localized("A document printed without prices carries no payment code."));
    const QKPaymentDetails details = QKPaymentQRCode::details(context);
    if (details.account.isEmpty())
        return QKPaymentQRError::make(
            QKPaymentQRError::InvalidAccount, Localized("The document names no bank account to pay to."));
    if (details.amount.isNaN() || details.amount <= QKDecimal())
        return QKPaymentQRError::make(QKPaymentQRError::InvalidAmount, Localized("Nothing is left to pay."));
    // The parameter hides the function `format`, hence the qualified name. `value_or` evaluates
    // that call even when a format was given.
    switch (format.value_or(QKPaymentQRCode::format(context))) {
    case Format::SPD:
        return QKSPDPayload::make(details);
    case Format::PayBySquare:
        // Waits here if `add` started this code and the pool has not finished it.
        return QKSKQRCodeCache::shared().payload(details);
    case Format::EPC:
        break;
    }
    return QKEPCPayload::make(details);
}

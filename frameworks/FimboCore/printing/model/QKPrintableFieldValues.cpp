#include "FimboCore/printing/model/QKPrintableFieldValues.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintSetup.h"

namespace {

using Field = QKPrintableDocumentField;

QVariant amount(const QKDecimal &value)
{
    return value.isNaN() ? QVariant() : QVariant::fromValue(value);
}

QVariant bankAccountNumber(const QKBankAccount *bankAccount)
{
    if (!bankAccount || bankAccount->accountNumber().isEmpty())
        return {};
    if (bankAccount->bankID().isEmpty())
        return bankAccount->accountNumber();
    return QStringLiteral("%1/%2").arg(bankAccount->accountNumber(), bankAccount->bankID());
}

QVariant ofBankAccount(const QKBankAccount *bankAccount, Field field)
{
    switch (field) {
    case Field::BankAccountNumber:
        return bankAccountNumber(bankAccount);
    case Field::IBAN:
        return bankAccount ? QKPrintableFieldValues::text(bankAccount->iban()) : QVariant();
    case Field::BIC:
        return bankAccount ? QKPrintableFieldValues::text(bankAccount->bic()) : QVariant();
    default:
        return {};
    }
}

QVariant paymentTypeText(int paymentType, const QKPrintSetup *context)
{
    const QString language = QKPrintableFieldValues::language(context);
    return paymentType == 1 ? QKPrintLocalized("Cash", language) : QKPrintLocalized("Bank Transfer", language);
}

QVariantList vatSummaryList(const QList<QKVATRateSummary> &summary)
{
    QVariantList list;
    for (const QKVATRateSummary &rate : summary) {
        list.append(QVariantMap {
            {QStringLiteral("vatPercentage"), QVariant::fromValue(rate.vatPercentage)},
            {QStringLiteral("VATExclusive"), QVariant::fromValue(rate.VATExclusive)},
            {QStringLiteral("VAT"), QVariant::fromValue(rate.VAT)},
            {QStringLiteral("VATInclusive"), QVariant::fromValue(rate.VATInclusive)},
        });
    }
    return list;
}

QVariant currencyValue(const QKCurrency *currency, const QKAccount *account, Field field)
{
    if (field == Field::ExchangeRate)
        return currency ? amount(currency->exchangeRate()) : QVariant();
    if (currency && !currency->abbreviation().isEmpty())
        return currency->abbreviation();
    return QKPrintableFieldValues::ofAccount(account, Field::Currency);
}

// What every document of a contact and a currency answers alike; nothing for other fields.
QVariant partyOrAccountValue(const QKContact *contact, const QKAccount *account, Field field)
{
    switch (field) {
    case Field::CustomerName:
    case Field::CustomerAddress:
    case Field::CustomerICO:
    case Field::CustomerDIC:
    case Field::ContactPerson:
    case Field::CustomerEmail:
        return QKPrintableFieldValues::ofContact(contact, field);
    default:
        return QKPrintableFieldValues::ofAccount(account, field);
    }
}

} // namespace

QString QKPrintableFieldValues::language(const QKPrintSetup *context)
{
    return context ? context->language() : QString();
}

QVariant QKPrintableFieldValues::text(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant QKPrintableFieldValues::day(const QDate &day)
{
    return day.isValid() ? QVariant(day) : QVariant();
}

QVariant QKPrintableFieldValues::ofAccount(const QKAccount *account, QKPrintableDocumentField field)
{
    const FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    switch (field) {
    case Field::SupplierName:
        return ofPreferences(account, QKPrintablePreferencesField::CompanyName);
    case Field::SupplierAddress:
        return ofPreferences(account, QKPrintablePreferencesField::Address);
    case Field::SupplierICO:
        return ofPreferences(account, QKPrintablePreferencesField::ICO);
    case Field::SupplierDIC:
        return ofPreferences(account, QKPrintablePreferencesField::DIC);
    case Field::Currency:
        if (preferences && !preferences->homeCurrencyAbbreviation().isEmpty())
            return preferences->homeCurrencyAbbreviation();
        return QStringLiteral("CZK");
    default:
        return {};
    }
}

QVariant QKPrintableFieldValues::ofPreferences(const QKAccount *account, QKPrintablePreferencesField field)
{
    const FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    if (!preferences)
        return {};
    switch (field) {
    case QKPrintablePreferencesField::CompanyName:
        return text(preferences->companyName().isEmpty() ? preferences->name() : preferences->companyName());
    case QKPrintablePreferencesField::Address:
        return text(preferences->address());
    case QKPrintablePreferencesField::DIC:
        return text(preferences->dic());
    case QKPrintablePreferencesField::ICO:
        return text(preferences->ico());
    }
    return {};
}

QVariant QKPrintableFieldValues::ofContact(const QKContact *contact, QKPrintableDocumentField field)
{
    if (!contact)
        return {};
    switch (field) {
    case Field::CustomerName:
        return text(contact->name());
    case Field::CustomerAddress:
        return text(contact->addressText());
    case Field::CustomerICO:
        return text(contact->ico());
    case Field::CustomerDIC:
        return text(contact->dic());
    case Field::ContactPerson:
        return text(contact->contactPerson());
    case Field::CustomerEmail:
        return text(contact->email());
    default:
        return {};
    }
}

QVariant QKPrintableFieldValues::ofInvoice(
    const QKInvoice *invoice, QKPrintableDocumentField field, const QKPrintSetup *context)
{
    if (!invoice)
        return {};
    const auto *sent = qobject_cast<const QKSentInvoice *>(invoice);
    const QKAccount *account = invoice->account();
    switch (field) {
    case Field::Title:
        return sent ? QKPrintLocalized("Invoice %@", language(context), invoice->itemID())
                    : QKPrintLocalized("Received Invoice %@", language(context), invoice->itemID());
    case Field::Number:
        return text(invoice->itemID());
    case Field::VariableSymbol:
        return text(invoice->variableSymbol());
    case Field::ConstantSymbol:
        return text(invoice->constantSymbol());
    case Field::DateOfIssue:
        return day(invoice->primaryDate());
    case Field::DateOfTaxableSupply:
        return day(invoice->dateOfTaxableSupply());
    case Field::DueDate:
        return day(invoice->payDueDate());
    case Field::PaidDate:
        return day(invoice->paidDate());
    case Field::BankAccountNumber:
    case Field::IBAN:
    case Field::BIC: {
        // Money is paid to the account's own bank account for a sent invoice; a received
        // invoice names the supplier's account only as the contact's account number.
        if (sent) {
            const QKBankAccount *bankAccount = sent->bankAccount();
            if (!bankAccount && account && account->bank())
                bankAccount = account->bank()->defaultBankAccount();
            return ofBankAccount(bankAccount, field);
        }
        const QKContact *contact = invoice->contact();
        if (field != Field::BankAccountNumber || !contact || contact->bankAccountNumber().isEmpty())
            return {};
        return contact->bankID().isEmpty()
            ? contact->bankAccountNumber()
            : QStringLiteral("%1/%2").arg(contact->bankAccountNumber(), contact->bankID());
    }
    case Field::PaymentType:
        return paymentTypeText(invoice->paymentType(), context);
    case Field::Currency:
    case Field::ExchangeRate:
        return currencyValue(invoice->currency(), account, field);
    case Field::TotalVATExclusive:
        return invoice->items().isEmpty() ? QVariant() : amount(invoice->VATExclusive());
    case Field::TotalVAT:
        return invoice->items().isEmpty() ? QVariant() : amount(invoice->VAT());
    case Field::TotalVATInclusive:
        return invoice->hasRoundedSum() ? amount(invoice->VATInclusive()) : QVariant();
    case Field::RoundingDifference:
        return invoice->hasRoundedSum() ? amount(invoice->roundingDifference()) : QVariant();
    case Field::AdvanceBillsDeducted: {
        QKDecimal paid;
        for (const QKAdvanceBill *bill : invoice->advanceBills()) {
            if (bill->isPaid())
                paid = paid + bill->value();
        }
        return QVariant::fromValue(paid);
    }
    case Field::AmountToPay:
        return invoice->hasRoundedSum() ? amount(invoice->remainingToPay()) : QVariant();
    case Field::VATSummary:
        return vatSummaryList(invoice->totals().vatSummary);
    case Field::Text:
        return text(invoice->text());
    case Field::DocumentNumber:
        return text(invoice->documentNumber());
    case Field::DeliveryNoteNumber:
        return sent ? text(sent->deliveryNoteNumber()) : QVariant();
    case Field::ShippingType:
        return sent && sent->shippingType() ? text(sent->shippingType()->name()) : QVariant();
    default:
        return partyOrAccountValue(invoice->contact(), account, field);
    }
}

QVariant QKPrintableFieldValues::ofAdvanceBill(
    const QKAdvanceBill *bill, QKPrintableDocumentField field, const QKPrintSetup *context)
{
    if (!bill)
        return {};
    const QKInvoice *invoice = bill->invoice();
    switch (field) {
    case Field::Title:
        return QKPrintLocalized("Advance Bill %@", language(context), bill->itemID());
    case Field::Number:
        return text(bill->itemID());
    case Field::Text:
        return text(bill->text());
    case Field::DueDate:
        return day(bill->payDueDate());
    case Field::PaidDate:
        return day(bill->paidDate());
    case Field::TotalVATInclusive:
    case Field::AmountToPay:
        return amount(bill->value());
    case Field::DateOfIssue:
        return invoice ? day(invoice->primaryDate()) : QVariant();
    // The bill is paid like its invoice: to the same account, under the same symbols.
    case Field::VariableSymbol:
    case Field::ConstantSymbol:
    case Field::BankAccountNumber:
    case Field::IBAN:
    case Field::BIC:
    case Field::PaymentType:
    case Field::Currency:
    case Field::ExchangeRate:
    case Field::CustomerName:
    case Field::CustomerAddress:
    case Field::CustomerICO:
    case Field::CustomerDIC:
    case Field::ContactPerson:
    case Field::CustomerEmail:
        return invoice ? ofInvoice(invoice, field, context) : ofAccount(bill->account(), field);
    default:
        return ofAccount(bill->account(), field);
    }
}

QVariant QKPrintableFieldValues::ofCashierDocument(
    const QKCashierDocument *document, QKPrintableDocumentField field, const QKPrintSetup *context)
{
    if (!document)
        return {};
    switch (field) {
    case Field::Title:
        return document->isExpense()
            ? QKPrintLocalized("Expense Cash Document %@", language(context), document->itemID())
            : QKPrintLocalized("Income Cash Document %@", language(context), document->itemID());
    case Field::Number:
        return text(document->itemID());
    case Field::DateOfIssue:
    case Field::DateOfTaxableSupply:
    case Field::PaidDate:
        return day(document->date());
    // The other party of a cash document is a name and a VAT number, not a contact.
    case Field::CustomerName:
        return text(document->referent());
    case Field::CustomerDIC:
        return text(document->dic());
    case Field::Text:
        return text(document->operation());
    case Field::DocumentNumber:
        return text(document->documentNumber());
    case Field::PaymentType:
        return paymentTypeText(1, context);
    case Field::TotalVATExclusive:
        return amount(document->VATExclusive());
    case Field::TotalVAT:
        return amount(document->VAT());
    case Field::TotalVATInclusive:
    case Field::AmountToPay:
        return amount(document->total());
    case Field::RoundingDifference:
        return document->items().isEmpty() ? QVariant() : amount(document->roundingDifference());
    case Field::VATSummary:
        return vatSummaryList(document->totals().vatSummary);
    default:
        return ofAccount(document->account(), field);
    }
}

QVariant QKPrintableFieldValues::ofJobOffer(
    const QKJobOffer *offer, QKPrintableDocumentField field, const QKPrintSetup *context)
{
    if (!offer)
        return {};
    switch (field) {
    case Field::Title:
        return QKPrintLocalized("Job Offer %@", language(context), offer->itemID());
    case Field::Number:
        return text(offer->itemID());
    case Field::DateOfIssue:
        return day(offer->initialDate());
    case Field::Text:
        return text(offer->text());
    case Field::TotalVATInclusive:
    case Field::AmountToPay:
        return amount(offer->preliminaryPrice());
    case Field::Currency:
    case Field::ExchangeRate:
        return currencyValue(offer->currency(), offer->account(), field);
    default:
        return partyOrAccountValue(offer->contact(), offer->account(), field);
    }
}

QVariant QKPrintableFieldValues::ofOverview(
    const QKAccount *account, const QString &title, QKPrintableDocumentField field)
{
    if (field == Field::Title)
        return title;
    return ofAccount(account, field);
}

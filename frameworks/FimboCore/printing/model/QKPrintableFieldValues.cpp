/*
 * Reads single field values from the account, its preferences, a contact, a bank account or a
 * currency and brings them to one form, in which an invalid QVariant means no value. Requests
 * narrow down step by step: the functions for overviews and for documents pass supplier fields to
 * ofAccount, which passes them on to ofPreferences. Most texts end in text(), where empty ones are
 * dropped. The functions keep no state, and a field that a source does not know gives no value, so
 * a caller can answer its own fields first and leave the rest to these.
 */
#include "FimboCore/printing/model/QKPrintableFieldValues.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintSetup.h"

namespace {

using Field = QKPrintableDocumentField;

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
    // A null account leaves this null too. The supplier fields then give no value, but the
    // currency still has an answer below.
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
        // The last resort, with no account, no preferences or an empty abbreviation, so Currency
        // has a value in every case.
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
        // The owner's name steps in when the company name is empty. If both are empty, text()
        // turns the result into no value.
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

QVariant QKPrintableFieldValues::ofOverview(
    const QKAccount *account, const QString &title, QKPrintableDocumentField field)
{
    // The title has to be answered here because ofAccount has no case for it and would give no
    // value.
    if (field == Field::Title)
        return title;
    return ofAccount(account, field);
}

QVariant QKPrintableFieldValues::amount(const QKDecimal &value)
{
    // NaN marks an amount that is not set. Zero is a real amount and stays a value.
    return value.isNaN() ? QVariant() : QVariant::fromValue(value);
}

QVariant QKPrintableFieldValues::bankAccountNumber(const QKBankAccount *bankAccount)
{
    if (!bankAccount || bankAccount->accountNumber().isEmpty())
        return {};
    // Without a bank code the slash is left out too: number 123 gives "123", and with code 0100 it
    // gives "123/0100".
    if (bankAccount->bankID().isEmpty())
        return bankAccount->accountNumber();
    return QStringLiteral("%1/%2").arg(bankAccount->accountNumber(), bankAccount->bankID());
}

QVariant QKPrintableFieldValues::ofBankAccount(const QKBankAccount *bankAccount, Field field)
{
    switch (field) {
    case Field::BankAccountNumber:
        return bankAccountNumber(bankAccount);
    case Field::IBAN:
        // The pointer is tested here and for the BIC because both read from it directly;
        // bankAccountNumber does its own test.
        return bankAccount ? text(bankAccount->iban()) : QVariant();
    case Field::BIC:
        return bankAccount ? text(bankAccount->bic()) : QVariant();
    default:
        return {};
    }
}

QVariant QKPrintableFieldValues::paymentTypeText(int paymentType, const QKPrintSetup *context)
{
    const QString language = QKPrintableFieldValues::language(context);
    // Any number other than 1 counts as a bank transfer, not just 0.
    return paymentType == 1 ? QKPrintLocalized("Cash", language) : QKPrintLocalized("Bank Transfer", language);
}

QVariantList QKPrintableFieldValues::vatSummaryList(const QList<QKVATRateSummary> &summary)
{
    QVariantList list;
    // The rates keep the order they come in, so the caller has to sort them. Figures go in as they
    // are, without the NaN test of amount(), and an empty summary gives an empty list.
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

QVariant QKPrintableFieldValues::currencyValue(const QKCurrency *currency, const QKAccount *account, Field field)
{
    // The rate is answered first and has no fallback: without a currency there is none. Every
    // other field is treated as a request for the abbreviation, so callers should pass just
    // ExchangeRate or Currency.
    if (field == Field::ExchangeRate)
        return currency ? amount(currency->exchangeRate()) : QVariant();
    if (currency && !currency->abbreviation().isEmpty())
        return currency->abbreviation();
    return ofAccount(account, Field::Currency);
}

QVariant QKPrintableFieldValues::partyOrAccountValue(const QKContact *contact, const QKAccount *account, Field field)
{
    switch (field) {
    case Field::CustomerName:
    case Field::CustomerAddress:
    case Field::CustomerICO:
    case Field::CustomerDIC:
    case Field::ContactPerson:
    case Field::CustomerEmail:
        // Customer fields stay with the contact even when it is null, which gives no value.
        return ofContact(contact, field);
    default:
        // Currency would get the account's home currency here, so a document in another currency
        // has to answer it through currencyValue beforehand. Fields such as Number or DueDate give
        // no value.
        return ofAccount(account, field);
    }
}

#pragma once

#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

#include <QList>
#include <QString>
#include <QVariant>

class QKAccount;
class QKBankAccount;
class QKContact;
class QKCurrency;
class QKDecimal;
class QKPrintSetup;
struct QKVATRateSummary;

// The values that the documents' printable fields share, one rule per field for all of them:
// each entity's valueForPrintableField answers through these. Texts that are empty and days or
// amounts that are not set give an invalid QVariant (no value). Texts the program writes itself
// (titles, the payment type) are in the print's language.
class QKPrintableFieldValues
{
public:
    QKPrintableFieldValues() = delete;

    // An overview or journey log: `title` for field 0, the account's own fields (supplier,
    // currency), nothing else.
    static QVariant ofOverview(const QKAccount *account, const QString &title, QKPrintableDocumentField field);

    // The account's own company (the supplier fields) and home currency.
    static QVariant ofAccount(const QKAccount *account, QKPrintableDocumentField field);
    // The other party of a document (the customer fields).
    static QVariant ofContact(const QKContact *contact, QKPrintableDocumentField field);
    static QVariant ofPreferences(const QKAccount *account, QKPrintablePreferencesField field);

    // The print's language; none (the interface's) without a print.
    static QString language(const QKPrintSetup *context);
    // A text as a value: none when empty.
    static QVariant text(const QString &text);
    static QVariant day(const QDate &day);
    // An amount that is not set (NaN) as no value.
    static QVariant amount(const QKDecimal &value);
    // "number/bank code", or the number alone.
    static QVariant bankAccountNumber(const QKBankAccount *bankAccount);
    // The account number, IBAN or BIC; nothing for other fields.
    static QVariant ofBankAccount(const QKBankAccount *bankAccount, QKPrintableDocumentField field);
    // 0 bank transfer, 1 cash, in the print's language.
    static QVariant paymentTypeText(int paymentType, const QKPrintSetup *context);
    static QVariantList vatSummaryList(const QList<QKVATRateSummary> &summary);
    // The document's currency (or the account's home currency) and its exchange rate.
    static QVariant currencyValue(const QKCurrency *currency, const QKAccount *account, QKPrintableDocumentField field);
    // What every document of a contact and a currency answers alike: the contact's fields for
    // the customer, the account's for the rest.
    static QVariant partyOrAccountValue(
        const QKContact *contact, const QKAccount *account, QKPrintableDocumentField field);
};

#pragma once

#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

#include <QVariant>

class QKAccount;
class QKAdvanceBill;
class QKCashierDocument;
class QKContact;
class QKInvoice;
class QKJobOffer;
class QKPrintSetup;

// The printable field values of the model's documents, one rule per field for all of them:
// the entities' valueForPrintableField answers through these. Texts that are empty and days or
// amounts that are not set give an invalid QVariant (no value). Texts the program writes itself
// (titles, the payment type) are in the print's language.
class QKPrintableFieldValues
{
public:
    QKPrintableFieldValues() = delete;

    static QVariant ofInvoice(
        const QKInvoice *invoice, QKPrintableDocumentField field, const QKPrintSetup *context = nullptr);
    static QVariant ofAdvanceBill(
        const QKAdvanceBill *bill, QKPrintableDocumentField field, const QKPrintSetup *context = nullptr);
    static QVariant ofCashierDocument(
        const QKCashierDocument *document, QKPrintableDocumentField field, const QKPrintSetup *context = nullptr);
    static QVariant ofJobOffer(
        const QKJobOffer *offer, QKPrintableDocumentField field, const QKPrintSetup *context = nullptr);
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
};

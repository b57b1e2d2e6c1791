#pragma once

#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintableGeneralField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

#include <QLocale>
#include <QString>

// The printed words of a document in the language of the print (Czech, Slovak, English, German):
// field titles, table headers and document headings. A print is read by the customer, so it
// follows the print's language, not the program's.
class QKPrintLabels
{
public:
    enum Label {
        Supplier,
        Customer,
        ICO,
        DIC,
        ItemText,
        ItemCount,
        ItemUnitPrice,
        ItemVATRate,
        ItemVATExclusive,
        ItemVAT,
        ItemTotal,
        VATSummaryTitle,
        VATRate,
        VATBase,
        VAT,
        VATTotal,
        Discount,
        Cash,
        BankTransfer,
        InvoiceTitle, // a VAT payer's invoice
        NonPayerInvoiceTitle,
        DeliveryNoteTitle,
        CashReceiptTitle,
        IncomeCashDocumentTitle,
        ExpenseCashDocumentTitle,
        JobOfferTitle,
        AdvanceBillTitle,
        OverviewNumber,
        OverviewDate,
        OverviewCompany,
        OverviewText,
        CashReceivedBy,
        CashReceivedFrom,
        CashPaidBy,
        CashPaidTo,
        // The headers of a VAT payer's table without VAT columns, whose prices include the VAT.
        ItemUnitPriceVATInclusive,
        ItemTotalVATInclusive,
        // "Rekapitulace DPH v %1": the VAT summary of a foreign-currency document in the
        // account's currency.
        VATSummaryInHomeCurrency,
        // The storage overview's columns and its closing row.
        StorageInStock,
        StoragePurchasePrice,
        StorageSellPrice,
        StorageValue,
        // The journey log's columns.
        JourneyRoute,
        MileageBefore,
        MileageAfter,
        Distance,
        RunningTotal,
        // The sum of a cash receipt: money taken, not asked for.
        AmountReceived,
    };

    QKPrintLabels() = delete;

    // "cs", "sk", "en" or "de" for a language identifier ("cs_CZ" → "cs"); null or empty gives
    // the program's language; a language without a table prints in English.
    static QString normalizedLanguage(const QString &language);
    static QLocale locale(const QString &language);

    static QString text(Label label, const QString &language);
    static QString documentFieldTitle(QKPrintableDocumentField field, const QString &language);
    static QString generalFieldTitle(QKPrintableGeneralField field, const QString &language);
    static QString preferencesFieldTitle(QKPrintablePreferencesField field, const QString &language);
    // The heading of a document printed with a template of `type` ("Faktura - daňový doklad");
    // null for the overviews, whose objects give their own titles.
    static QString documentTitle(QKPrintTemplateType type, bool paysVAT, bool isExpense, const QString &language);
    // "Strana 1 z 2".
    static QString pageOfPages(int page, int pageCount, const QString &language);
};

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The fields of a printed document that templates name (context-field elements and the
// "__$$n$$__" tokens of texts). The raw values are stored in templates: never renumber.
// Values are text (QString), days (QDate) or amounts (QKDecimal) as each line says; a field the
// document has no value for gives an invalid QVariant.
enum class QKPrintableDocumentField : qint16 {
    Title = 0, // text: the document's printed heading with its number ("Invoice 2024001")
    Number = 1, // text: the item ID
    VariableSymbol = 2, // text
    ConstantSymbol = 3, // text
    DateOfIssue = 4, // day: sent, received or issued
    DateOfTaxableSupply = 5, // day
    DueDate = 6, // day: payment due
    CustomerName = 7, // text: the contact (the other party); the first part of a PDF's file name
    CustomerAddress = 8, // text, several lines
    CustomerICO = 9, // text: company registration number (IČ)
    CustomerDIC = 10, // text: VAT number (DIČ)
    SupplierName = 11, // text: the account's company name, else its owner's name
    SupplierAddress = 12, // text, several lines
    SupplierICO = 13, // text
    SupplierDIC = 14, // text
    BankAccountNumber = 15, // text: "number/bank code" of the account paid to
    IBAN = 16, // text
    BIC = 17, // text
    PaymentType = 18, // text: "Bank Transfer" or "Cash"
    Currency = 19, // text: the currency's abbreviation ("CZK" for the account's own)
    TotalVATExclusive = 20, // amount: the sum of the lines' bases
    TotalVAT = 21, // amount
    TotalVATInclusive = 22, // amount: the document's total with VAT
    RoundingDifference = 23, // amount: total to pay − lines with VAT
    AdvanceBillsDeducted = 24, // amount: the paid advance bills taken off the total
    AmountToPay = 25, // amount: what is left to pay
    VATSummary = 26, // list, one map per rate, highest first: vatPercentage, VATExclusive, VAT, VATInclusive
    Text = 27, // text: the document's description
    DocumentNumber = 28, // text: the other party's number (order, their invoice number)
    DeliveryNoteNumber = 29, // text
    ShippingType = 30, // text: the shipping's name
    PaidDate = 31, // day
    ContactPerson = 32, // text: the contact's contact person
    CustomerEmail = 33, // text
    ExchangeRate = 34, // amount: crowns per the currency's amount; none for the account's own currency
};

std::optional<QKPrintableDocumentField> QKPrintableDocumentFieldFromRawValue(int rawValue);
// Every field in raw-value order (the order of the template editor's field menus).
const QList<QKPrintableDocumentField> &QKPrintableDocumentFieldAllCases();
QString QKPrintableDocumentFieldLocalizedName(QKPrintableDocumentField field);

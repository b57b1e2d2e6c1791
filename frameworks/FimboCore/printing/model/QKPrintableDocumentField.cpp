/*
 * Checks raw field numbers, lists the document fields and gives each its label. The three
 * functions share no state but rest on one rule: the fields are numbered from 0 to 34 without a
 * gap. The check and the list both count on that upper bound, and the labels need a case per
 * field. A field added at the end therefore means raising both bounds and adding a case.
 */
#include "FimboCore/printing/model/QKPrintableDocumentField.h"

#include "QKCore/Localized.h"

std::optional<QKPrintableDocumentField> QKPrintableDocumentFieldFromRawValue(int rawValue)
{
    // One range is enough because the numbers have no gap: 34 gives ExchangeRate, while 35 and -1
    // give nullopt. The int is compared before it is narrowed to the 16-bit enum, so a large
    // number cannot wrap round to a valid field.
    if (rawValue >= 0 && rawValue <= 34)
        return QKPrintableDocumentField(rawValue);
    return std::nullopt;
}

const QList<QKPrintableDocumentField> &QKPrintableDocumentFieldAllCases()
{
    // The lambda runs once, on the first call, and fills the list before it becomes const. Later
    // calls return the same list, so a reference to it can be kept.
    static const QList<QKPrintableDocumentField> fields = [] {
        QList<QKPrintableDocumentField> list;
        // Counting up makes a field's position equal its raw value: index 7 holds CustomerName.
        // The cast is unchecked, so the bound has to stay at the last enumerator.
        for (int raw = 0; raw <= 34; ++raw)
            list.append(QKPrintableDocumentField(raw));
        return list;
    }();
    return fields;
}

QString QKPrintableDocumentFieldLocalizedName(QKPrintableDocumentField field)
{
    // There is no default case, so a compiler that warns about incomplete switches points out a
    // field without a label.
    switch (field) {
    case QKPrintableDocumentField::Title:
        return Localized("Document Title");
    case QKPrintableDocumentField::Number:
        return Localized("Document Number");
    case QKPrintableDocumentField::VariableSymbol:
        return Localized("Variable Symbol");
    case QKPrintableDocumentField::ConstantSymbol:
        return Localized("Constant Symbol");
    case QKPrintableDocumentField::DateOfIssue:
        return Localized("Date of Issue");
    case QKPrintableDocumentField::DateOfTaxableSupply:
        return Localized("Date of Taxable Supply");
    case QKPrintableDocumentField::DueDate:
        return Localized("Due Date");
    case QKPrintableDocumentField::CustomerName:
        return Localized("Customer Name");
    case QKPrintableDocumentField::CustomerAddress:
        return Localized("Customer Address");
    case QKPrintableDocumentField::CustomerICO:
        return Localized("Customer Company ID");
    case QKPrintableDocumentField::CustomerDIC:
        return Localized("Customer VAT ID");
    case QKPrintableDocumentField::SupplierName:
        return Localized("Supplier Name");
    case QKPrintableDocumentField::SupplierAddress:
        return Localized("Supplier Address");
    case QKPrintableDocumentField::SupplierICO:
        return Localized("Supplier Company ID");
    case QKPrintableDocumentField::SupplierDIC:
        return Localized("Supplier VAT ID");
    case QKPrintableDocumentField::BankAccountNumber:
        return Localized("Bank Account");
    case QKPrintableDocumentField::IBAN:
        return Localized("IBAN");
    case QKPrintableDocumentField::BIC:
        return Localized("BIC");
    case QKPrintableDocumentField::PaymentType:
        return Localized("Payment Type");
    case QKPrintableDocumentField::Currency:
        return Localized("Currency");
    case QKPrintableDocumentField::TotalVATExclusive:
        return Localized("Total without VAT");
    case QKPrintableDocumentField::TotalVAT:
        return Localized("Total VAT");
    case QKPrintableDocumentField::TotalVATInclusive:
        return Localized("Total with VAT");
    case QKPrintableDocumentField::RoundingDifference:
        return Localized("Rounding");
    case QKPrintableDocumentField::AdvanceBillsDeducted:
        return Localized("Paid by Advance Bills");
    case QKPrintableDocumentField::AmountToPay:
        return Localized("Amount to Pay");
    case QKPrintableDocumentField::VATSummary:
        return Localized("VAT Summary");
    case QKPrintableDocumentField::Text:
        return Localized("Text");
    // This field is labelled "Reference Number" because "Document Number" already belongs to the
    // Number field, the document's own ID. The two labels have to differ for a user to tell the
    // fields apart.
    case QKPrintableDocumentField::DocumentNumber:
        return Localized("Reference Number");
    case QKPrintableDocumentField::DeliveryNoteNumber:
        return Localized("Delivery Note Number");
    case QKPrintableDocumentField::ShippingType:
        return Localized("Shipping");
    case QKPrintableDocumentField::PaidDate:
        return Localized("Date of Payment");
    case QKPrintableDocumentField::ContactPerson:
        return Localized("Contact Person");
    case QKPrintableDocumentField::CustomerEmail:
        return Localized("Customer E-mail");
    case QKPrintableDocumentField::ExchangeRate:
        return Localized("Exchange Rate");
    }
    // Reached just by a value that names no enumerator, for example one cast from an unchecked
    // number.
    return QString();
}

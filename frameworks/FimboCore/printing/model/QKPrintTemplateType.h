#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What a print template prints. The raw values are stored in templates and name the kinds in
// template dictionaries; 0 to 5 print one document, 100 and above an overview.
enum class QKPrintTemplateType : qint16 {
    Invoice = 0, // a sent invoice
    DeliveryNote = 1, // a sent invoice as a delivery note, with or without prices
    CashReceipt = 2, // the cash receipt of an invoice paid in cash
    CashierDocument = 3, // an income or expense cash document
    JobOffer = 4,
    AdvanceBill = 5,
    StorageOverview = 100,
    InvoicesOverview = 101,
    JourneyLog = 102,
    IncomeExpenseOverview = 103,
    CashflowOverview = 104,
    VATOverview = 105,
    YearlyOverview = 106,
};

// The type of a raw value: 0 to 5 and 100 to 106; any other number has none.
std::optional<QKPrintTemplateType> QKPrintTemplateTypeFromRawValue(int rawValue);
constexpr int QKPrintTemplateTypeRawValue(QKPrintTemplateType type)
{
    return int(type);
}
// Every type, documents first, in raw-value order.
const QList<QKPrintTemplateType> &QKPrintTemplateTypeAllValues();
// Types 0 to 5, which print one document (and can be previewed with one).
bool QKPrintTemplateTypeIsDocument(QKPrintTemplateType type);
// The user-visible name ("Invoice", "Storage Overview", ...).
QString QKPrintTemplateTypeLocalizedName(QKPrintTemplateType type);

/*
 * Turns raw numbers into print template types and tells a type's group and its name. A number has
 * to pass the range check before it becomes a type, which the group test and the name lookup then
 * take. The bounds are written out by hand, so a new type has to be added to the check, the list
 * and the name switch together.
 */
#include "FimboCore/printing/model/QKPrintTemplateType.h"

#include "QKCore/Localized.h"

std::optional<QKPrintTemplateType> QKPrintTemplateTypeFromRawValue(int rawValue)
{
    // The test comes before the cast because the enum is 16 bits wide: 65536 cast first would wrap
    // to 0 and pass for an invoice. Numbers in the gap, such as 6 or 99, give nullopt.
    if ((rawValue >= 0 && rawValue <= 5) || (rawValue >= 100 && rawValue <= 106))
        return QKPrintTemplateType(rawValue);
    return std::nullopt;
}

const QList<QKPrintTemplateType> &QKPrintTemplateTypeAllValues()
{
    // Written out by hand since the numbers jump from 5 to 100. The list is built on the first
    // call and kept, so the returned reference stays valid.
    static const QList<QKPrintTemplateType> values = {QKPrintTemplateType::Invoice, QKPrintTemplateType::DeliveryNote,
        QKPrintTemplateType::CashReceipt, QKPrintTemplateType::CashierDocument, QKPrintTemplateType::JobOffer,
        QKPrintTemplateType::AdvanceBill, QKPrintTemplateType::StorageOverview, QKPrintTemplateType::InvoicesOverview,
        QKPrintTemplateType::JourneyLog, QKPrintTemplateType::IncomeExpenseOverview,
        QKPrintTemplateType::CashflowOverview, QKPrintTemplateType::VATOverview, QKPrintTemplateType::YearlyOverview};
    return values;
}

bool QKPrintTemplateTypeIsDocument(QKPrintTemplateType type)
{
    // Goes by number alone: AdvanceBill (5) is a document, StorageOverview (100) is not.
    return int(type) >= 0 && int(type) <= 5;
}

QString QKPrintTemplateTypeLocalizedName(QKPrintTemplateType type)
{
    switch (type) {
    case QKPrintTemplateType::Invoice:
        return Localized("Invoice");
    case QKPrintTemplateType::DeliveryNote:
        return Localized("Delivery Note");
    case QKPrintTemplateType::CashReceipt:
        return Localized("Cash Receipt");
    case QKPrintTemplateType::CashierDocument:
        return Localized("Cash Register Document");
    case QKPrintTemplateType::JobOffer:
        return Localized("Job Offer");
    case QKPrintTemplateType::AdvanceBill:
        return Localized("Advance Bill");
    case QKPrintTemplateType::StorageOverview:
        return Localized("Storage Overview");
    case QKPrintTemplateType::InvoicesOverview:
        return Localized("Invoices Overview");
    case QKPrintTemplateType::JourneyLog:
        return Localized("Journey Log");
    case QKPrintTemplateType::IncomeExpenseOverview:
        return Localized("Income and Expense Overview");
    case QKPrintTemplateType::CashflowOverview:
        return Localized("Cash Flow Overview");
    case QKPrintTemplateType::VATOverview:
        return Localized("VAT Overview");
    case QKPrintTemplateType::YearlyOverview:
        return Localized("Yearly Overview");
    }
    return QString();
}

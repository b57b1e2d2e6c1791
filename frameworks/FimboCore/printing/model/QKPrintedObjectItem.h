#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

#include <optional>

class QKSale;

// One row of a printed document's table or of a printed overview: an invoice line, a cash
// document line, or a whole invoice or advance bill in the invoice book. Amounts are in the
// document's currency.
class QKPrintedObjectItem
{
public:
    virtual ~QKPrintedObjectItem() = default;

    virtual QString text() const = 0;
    // Rows left out of the VAT summary per rate.
    virtual bool excludeFromVATSummary() const = 0;
    // The row's discount, or none.
    virtual QKSale *sale() const = 0;
    // Whether the count is worth a column (it is not exactly 1).
    virtual bool shouldPrintUnitCountColumn() const = 0;
    virtual QKDecimal unitCount() const = 0;
    virtual QKDecimal unitPrice() const = 0;
    // 0 the unit price is VAT-exclusive, 1 VAT-inclusive.
    virtual int unitPriceType_Temp() const = 0;
    // NaN when the row has no one rate (a whole invoice of several rates).
    virtual QKDecimal VATPercentage() const = 0;
    virtual QKDecimal VAT() const = 0;
    virtual QKDecimal VATExclusive() const = 0;
    virtual QKDecimal VATInclusive() const = 0;

    // What an overview of documents shows of a row that is a whole document: an invoice, or an
    // advance bill listed under its invoice (so it names the invoice's customer and currency).
    struct OverviewRow
    {
        QString number;
        QDate date;
        QString companyName;
        QString currencyAbbreviation;
        bool isAdvanceBill = false;
        // An advance bill's invoice, when it has one.
        std::optional<QString> paidInvoiceNumber;
    };
    // None for a document's line.
    virtual std::optional<OverviewRow> overviewRow() const { return std::nullopt; }
};

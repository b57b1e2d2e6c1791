#pragma once

#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/receipts/QKReceiptEncoding.h"
#include "QKCore/QKDecimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QKCzechLocaleSpecificData;
class QKPrintedObjectItem;
namespace FimboCore {
class QKPreferences;
}

// What a cash receipt says, and its ESC/POS bytes for one printer. The documents that print
// receipts fill it from their own data; the layout and the printer commands live here.
class QKMobileReceipt
{
public:
    struct Line
    {
        QString text;
        QKDecimal unitCount;
        QKDecimal unitPrice;
        // The amount the customer pays for the line, VAT included.
        QKDecimal amount;
        // Whether the count is worth printing (it is not exactly 1).
        bool showsUnitCount = false;
    };

    // The EET block: the service's FIK with the BKP, or, for a sale the service has not
    // confirmed, the PKP with the BKP.
    struct EETCodes
    {
        QString fik;
        QString pkp;
        QString bkp;
    };

    // The seller.
    QString sellerName;
    QString sellerAddress;
    QString ico;
    QString dic;

    // "Faktura" or "Příjmový doklad", and the document's number.
    QString documentTitle;
    QString documentNumber;
    // The moment of the sale; a date without a time prints only the date.
    QDateTime saleTime;
    bool saleTimeHasTime = false;

    QList<Line> lines;
    // Printed for a VAT payer only.
    bool paysVAT = false;
    QList<QKVATRateSummary> vatSummary;
    QKDecimal roundingDifference;
    QKDecimal total;
    QString currency;

    std::optional<EETCodes> eet;

    // A line of a printed document, its amount and unit price VAT inclusive.
    static Line lineFromPrintedItem(const QKPrintedObjectItem &item);
    // The seller, the payer flag and the home currency from the account's preferences.
    void setSeller(const FimboCore::QKPreferences &preferences);
    // The EET block of a document's Czech data, and the sale's time as sent to the service;
    // nothing for a sale never sent.
    void setEET(const std::optional<QKCzechLocaleSpecificData> &data);

    // The printer's commands and text: initialisation, the code table for Latin-2, then the
    // receipt laid out so that no printed line is longer than `lineWidth` characters.
    QByteArray bytes(int lineWidth, QKReceiptEncoding encoding) const;
    // The printed lines alone, as the printer shows them (tests and previews).
    QStringList textLines(int lineWidth, QKReceiptEncoding encoding) const;

    // Money as a Czech receipt shows it: "1 234,50".
    static QString formattedAmount(const QKDecimal &amount);
};

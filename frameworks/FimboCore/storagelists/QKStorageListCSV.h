#pragma once

#include "FimboCore/storagelists/QKStorageListEntry.h"
#include "QKCore/QKCSVDocument.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class QKStorageItem;

// The storage list as CSV: one line per item under localised column titles (number, text, info,
// supplier's name, selling and purchase price, count in stock), then the item type and both VAT
// rates, so a file read back gives the same items. Numbers are written and read with "."
// whatever the locale; the count of an item whose stock is not kept is "∞".
class QKStorageListCSV
{
public:
    struct Result
    {
        QList<QKStorageListEntry> entries;
        // Rows left out: a cell missing, or a number that is no number.
        int refusedCount = 0;
    };

    enum ErrorCode { MissingColumn = 1, TooManyRows = 2 };
    static QString errorDomain() { return QStringLiteral("QKStorageListCSVErrorDomain"); }
    static constexpr int maximumRows = 100000;

    // The seven titles every file must have, in the order they are written.
    static QStringList requiredColumnTitles();
    // The titles written after them; a file without them gives new items' type and rates.
    static QStringList optionalColumnTitles();
    // ";" where the locale writes decimals with ",", so a spreadsheet there splits the columns.
    static QChar columnSeparator(const QLocale &locale = QLocale());

    // Text cells that a spreadsheet would run as formulas are made inert.
    static QKCSVDocument document(const QList<QKStorageItem *> &items, QChar separator);

    // The rows of `document` as entries, in file order. A file without one of the required
    // columns, or with more than maximumRows rows, is refused whole.
    static QKResult<Result> entries(const QKCSVDocument &document, const QString &fileName);
    static QKResult<Result> readFile(const QString &path, QChar separator);
};

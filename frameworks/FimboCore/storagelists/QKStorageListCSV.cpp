/*
 * Turns storage items into a CSV document and such a document back into QKStorageListEntry values.
 * Both directions address cells by localised title, taken from the same two title lists, so a
 * column's position in the file does not matter on reading. Reading first checks the file as a
 * whole, for missing columns and too many rows, then each row on its own: a row that fails is
 * counted and skipped, and the others still come through.
 */
#include "FimboCore/storagelists/QKStorageListCSV.h"

#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "QKCore/Localized.h"
#include "QKCore/QKStringHelpers.h"

#include <QFileInfo>
#include <QMap>
#include <QVariant>
#include <QVariantMap>

#include <limits>

namespace {

const QString NotCounted = QStringLiteral("∞");

// The enumerators index the lists of requiredColumnTitles() and, below, optionalColumnTitles(), so
// each pair must keep the same order: SellPrice is 4, the fifth required title, while ItemType
// starts again at 0.
enum Column { Document, Text, Info, ContactName, SellPrice, PurchasePrice, ItemsLeft };
enum OptionalColumn { ItemType, SellVATRate, PurchaseVATRate };

// An empty cell keeps the new item's value; a text that is no number refuses the row.
bool readDecimal(const QString &cell, std::optional<QKDecimal> &into)
{
    if (cell.trimmed().isEmpty())
        return true;
    const QKDecimal value = QKDecimal::fromString(cell);
    if (value.isNaN())
        return false;
    into = value;
    return true;
}

// A rate has to lie between 0 and 100, both included: "21" passes, "121" refuses the row, and an
// empty cell passes and leaves the rate unset.
bool readRate(const QString &cell, std::optional<QKDecimal> &into)
{
    if (!readDecimal(cell, into))
        return false;
    return !into || (*into >= QKDecimal(0) && *into <= QKDecimal(100));
}

bool readType(const QString &cell, std::optional<qint16> &into)
{
    if (cell.trimmed().isEmpty())
        return true;
    bool ok = false;
    const int type = cell.trimmed().toInt(&ok);
    // The upper bound keeps the cast to qint16 from changing the value: 32768 would turn into
    // -32768. A type within the range is not compared with the known ones.
    if (!ok || type < 0 || type > std::numeric_limits<qint16>::max())
        return false;
    into = qint16(type);
    return true;
}

} // namespace

QStringList QKStorageListCSV::requiredColumnTitles()
{
    return {Localized("Document"), Localized("Text"), Localized("Info"), Localized("Contact Name"),
        Localized("Sell Price"), Localized("Purchase Price"), Localized("Items Left")};
}

QStringList QKStorageListCSV::optionalColumnTitles()
{
    return {Localized("Item Type"), Localized("Sell VAT Rate"), Localized("Purchase VAT Rate")};
}

QChar QKStorageListCSV::columnSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QKCSVDocument QKStorageListCSV::document(const QList<QKStorageItem *> &items, QChar separator)
{
    const QStringList required = requiredColumnTitles();
    const QStringList optional = optionalColumnTitles();
    QList<QVariantMap> rows;
    rows.reserve(items.size());
    for (const QKStorageItem *item : items) {
        // Cells are keyed by title, so the order of the inserts has no effect; the column order
        // comes from setColumnTitles() below.
        QVariantMap row;
        row.insert(required[Document], item->itemID());
        row.insert(required[Text], item->text());
        row.insert(required[Info], item->info());
        row.insert(required[ContactName], item->contact() ? item->contact()->name() : QString());
        row.insert(required[SellPrice], QVariant::fromValue(item->sellPrice()));
        row.insert(required[PurchasePrice], QVariant::fromValue(item->purchasePrice()));
        // The count as a decimal, so it is written with "." and never made inert.
        row.insert(
            required[ItemsLeft], item->isGoods() ? QVariant::fromValue(item->numberOfItems()) : QVariant(NotCounted));
        row.insert(optional[ItemType], int(item->storageItemType()));
        row.insert(optional[SellVATRate], QVariant::fromValue(item->sellVATPercentage()));
        row.insert(optional[PurchaseVATRate], QVariant::fromValue(item->purchaseVATPercentage()));
        rows.append(row);
    }
    QKCSVDocument document(rows, QKCSVDocument::FormulaGuard::On);
    document.setColumnTitles(required + optional);
    document.setColumnSeparator(separator);
    return document;
}

QKResult<QKStorageListCSV::Result> QKStorageListCSV::entries(const QKCSVDocument &document, const QString &fileName)
{
    const QStringList required = requiredColumnTitles();
    const QStringList optional = optionalColumnTitles();
    const QString name = QFileInfo(fileName).fileName();
    // The titles are compared as localised now, so a file passes only under a language that gives
    // the titles it was written with.
    for (const QString &title : required)
        if (!document.columnTitles().contains(title))
            return QKError(errorDomain(), MissingColumn, Localized("The file “%@” cannot be imported.", name),
                Localized("Its first line has no column “%@”. The first line must hold the column titles of a "
                          "storage list export.",
                    title));
    // The document is already parsed here; the limit bounds the entries made from it, and exactly
    // 100000 rows still pass.
    if (document.rows().size() > maximumRows)
        return QKError(errorDomain(), TooManyRows, Localized("The file “%@” cannot be imported.", name),
            Localized("The file holds more than %i rows.", maximumRows));

    Result result;
    result.entries.reserve(document.rows().size());
    for (const QMap<QString, QString> &row : document.rows()) {
        bool complete = true;
        // A missing cell differs from an empty one: an absent key refuses the row, while an empty
        // price passes readDecimal() and stays unset.
        for (const QString &title : required)
            complete = complete && row.contains(title);
        if (!complete) {
            ++result.refusedCount;
            continue;
        }
        QKStorageListEntry entry;
        entry.itemID = row.value(required[Document]);
        entry.text = row.value(required[Text]);
        entry.info = row.value(required[Info]);
        entry.contactName = row.value(required[ContactName]);
        // The chain stops at the first cell that fails and leaves the later fields unset, which
        // does not matter because the entry is then dropped. An absent optional column yields an
        // empty text here, so its field stays unset.
        bool valid = readDecimal(row.value(required[SellPrice]), entry.sellPrice)
            && readDecimal(row.value(required[PurchasePrice]), entry.purchasePrice)
            && readType(row.value(optional[ItemType]), entry.storageItemType)
            && readRate(row.value(optional[SellVATRate]), entry.sellVATPercentage)
            && readRate(row.value(optional[PurchaseVATRate]), entry.purchaseVATPercentage);
        // The mark is tested before the number is read, and it leaves numberOfItems unset. A type
        // other than Goods given in the row is kept.
        const QString count = row.value(required[ItemsLeft]);
        if (count.trimmed() == NotCounted) {
            // Written for an item whose stock is not kept: such an item it stays.
            if (!entry.storageItemType || *entry.storageItemType == QKStorageItem::Goods)
                entry.storageItemType = QKStorageItem::Service;
        } else {
            valid = valid && readDecimal(count, entry.numberOfItems);
        }
        if (!valid) {
            ++result.refusedCount;
            continue;
        }
        result.entries.append(entry);
    }
    return result;
}

QKResult<QKStorageListCSV::Result> QKStorageListCSV::readFile(const QString &path, QChar separator)
{
    const QKResult<QKCSVDocument> document = QKCSVDocument::fromFile(path, false, separator);
    if (!document)
        return document.error();
    return entries(*document, path);
}

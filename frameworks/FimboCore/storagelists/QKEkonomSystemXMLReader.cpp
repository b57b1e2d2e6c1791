/*
 * Reads storage list entries from an XML export, given as bytes or as a file. QKXMLPathReader
 * collects the elements at EntryPath, and entriesOf() turns each into an entry or counts it as
 * incomplete. One bad element does not stop the import; a failed read or a file without entries
 * gives an error instead of a result.
 */
#include "FimboCore/storagelists/QKEkonomSystemXMLReader.h"

#include "FimboCore/storagelists/QKXMLPathReader.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKStringHelpers.h"

#include <QStringList>

namespace {

const QStringList EntryPath = {QStringLiteral("VFPData"), QStringLiteral("c_export")};

// Under the name of the import that skips the elements.
void log(const QString &message)
{
    ::QKLog(message, "_importEkonomSystemXML(at:)", __FILE__, __LINE__);
}

QKResult<QKEkonomSystemXMLReader::Result> entriesOf(const QKResult<QList<QKXMLPathReader::Element>> &elements)
{
    if (!elements)
        return elements.error();
    // Only a file without any matching element is an error. If elements exist but all are skipped,
    // the result is a success with no entries and a count above zero.
    if (elements->isEmpty())
        return QKEkonomSystemXMLReader::noEntriesError();
    QKEkonomSystemXMLReader::Result result;
    for (const QKXMLPathReader::Element &element : *elements) {
        const std::optional<QString> name = element.childText(QStringLiteral("název"));
        const std::optional<QString> number = element.childText(QStringLiteral("kód"));
        const std::optional<QString> vat = element.childText(QStringLiteral("dph"));
        const std::optional<QString> purchasePrice = element.childText(QStringLiteral("cena_s_dph"));
        const std::optional<QString> sellPrice = element.childText(QStringLiteral("cena1"));
        // All five children are required, even where only one price is of interest.
        if (!name || !number || !vat || !purchasePrice || !sellPrice) {
            log(QStringLiteral("Failed to import an item due to missing value from node ")
                + element.description(EntryPath.last()));
            ++result.incompleteCount;
            continue;
        }
        // A price that is no number ("12,50" included) would spread NaN into every sum and print.
        QKStorageListEntry entry;
        // Both prices are parsed before the check below, which rejects the whole element if either
        // of them or the rate is unusable.
        entry.purchasePrice = QKDecimal::fromString(*purchasePrice);
        entry.sellPrice = QKDecimal::fromString(*sellPrice);
        const std::optional<qint64> rate = integerValue(*vat);
        if (entry.purchasePrice->isNaN() || entry.sellPrice->isNaN() || !rate) {
            log(QStringLiteral("Failed to import an item due to a value that is no number in node ")
                + element.description(EntryPath.last()));
            ++result.incompleteCount;
            continue;
        }
        entry.text = *name;
        entry.itemID = *number;
        // The rate is stored for the purchase side only; no rate for the sell price is set here.
        entry.purchaseVATPercentage = QKDecimal(static_cast<long long>(*rate));
        // Reached only after both checks, so a skipped element leaves nothing behind but its count
        // and a log message.
        result.entries.append(entry);
    }
    return result;
}

} // namespace

QKError QKEkonomSystemXMLReader::noEntriesError()
{
    return QKError(importErrorDomain(), 0, Localized("The file could not be imported."),
        Localized("File doesn't contain any entries."));
}

// The readers do not return this error themselves: they hand back the good entries with
// incompleteCount, from which a caller can build it.
QKError QKEkonomSystemXMLReader::incompleteEntriesError(int count)
{
    return QKError(importErrorDomain(), 0, Localized("Some items could not be imported."),
        Localized("%i items were not imported because they were not in the correct format.", count));
}

QKResult<QKEkonomSystemXMLReader::Result> QKEkonomSystemXMLReader::read(const QByteArray &data, const QString &fileName)
{
    // Uses the same path and default limits as readFile(), so both accept the same content.
    return entriesOf(QKXMLPathReader::read(data, EntryPath, fileName, QKXMLPathReader::Limits()));
}

QKResult<QKEkonomSystemXMLReader::Result> QKEkonomSystemXMLReader::readFile(const QString &path)
{
    return entriesOf(QKXMLPathReader::readFile(path, EntryPath, QKXMLPathReader::Limits()));
}

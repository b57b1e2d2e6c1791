/*
 * Describes four tables as columns plus records keyed by column name, and turns them into files.
 * The constructor fills in file names and columns and leaves the records empty; a test adds
 * records, may alter the columns, then calls write(). Each table is checked and reordered by
 * writeTable() before DBFTableWriter produces the file.
 */
#include "ProFact3Book.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The prefix goes in front of each column name: an empty one gives "PSC", while "P" gives "PPSC"
// in the invoices table.
QList<DBFField> addressFields(const QString &prefix)
{
    return {{prefix + QStringLiteral("ADRESA1"), 'C', 40}, {prefix + QStringLiteral("ADRESA2"), 'C', 40},
        {prefix + QStringLiteral("PSC"), 'C', 6}, {prefix + QStringLiteral("MESTO"), 'C', 40},
        {prefix + QStringLiteral("STAT"), 'C', 30}};
}

// Lays each record out in the order of table.fields, because DBFTableWriter matches values to
// columns by position and knows nothing of the map's keys.
bool writeTable(const QString &folder, const ProFact3Book::Table &table)
{
    QList<QStringList> records;
    for (const ProFact3Book::Record &record : table.records) {
        QStringList values;
        // QMap::value() returns a null string for a column the record does not name, and the
        // writer skips nulls. An empty but non-null string is written as spaces.
        for (const DBFField &field : table.fields)
            values.append(record.value(field.name));
        // The loop above asks only for declared columns, so a misspelt key would be lost without a
        // trace. Here it fails the test before this table's file is touched.
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            const bool known = std::any_of(
                table.fields.cbegin(), table.fields.cend(), [&](const DBFField &f) { return f.name == it.key(); });
            if (!known) {
                ADD_FAILURE() << table.fileName.toStdString() << " has no field " << it.key().toStdString();
                return false;
            }
        }
        records.append(values);
    }
    return DBFTableWriter::write(QDir(folder).filePath(table.fileName), table.fields, records, table.options);
}

} // namespace

ProFact3Book::ProFact3Book()
{
    subject.fileName = QStringLiteral("subjekt.DBF");
    // Entries give name, type, width and, where needed, decimals; left out, decimals take
    // DBFField's default of 0.
    subject.fields = {{QStringLiteral("JMENO"), 'C', 40}, {QStringLiteral("NAZEV"), 'C', 60},
        {QStringLiteral("ICO"), 'C', 10}, {QStringLiteral("DIC"), 'C', 14}};
    subject.fields += addressFields(QString());
    subject.fields += {{QStringLiteral("UCET"), 'C', 20}, {QStringLiteral("BANKAKOD"), 'C', 4},
        {QStringLiteral("IBAN"), 'C', 34}, {QStringLiteral("SWIFT"), 'C', 11}};

    contacts.fileName = QStringLiteral("sf.DBF");
    contacts.fields = {{QStringLiteral("NAZEV"), 'C', 60}, {QStringLiteral("JMENO"), 'C', 40}};
    contacts.fields += addressFields(QString());
    contacts.fields += {{QStringLiteral("ICO"), 'C', 10}, {QStringLiteral("DIC"), 'C', 14},
        {QStringLiteral("TEL1"), 'C', 20}, {QStringLiteral("FAX"), 'C', 20}, {QStringLiteral("EMAIL"), 'C', 50},
        {QStringLiteral("BANKSPOJ"), 'C', 30}};

    invoices.fileName = QStringLiteral("faktury.DBF");
    invoices.fields = {{QStringLiteral("CF"), 'C', 12}, {QStringLiteral("PC"), 'N', 6}, {QStringLiteral("KS"), 'C', 4},
        {QStringLiteral("VS"), 'C', 10}, {QStringLiteral("DATUM"), 'D', 8}, {QStringLiteral("DV"), 'D', 8},
        {QStringLiteral("DUZP"), 'D', 8}, {QStringLiteral("SPLATNOST"), 'N', 3}, {QStringLiteral("DZ"), 'D', 8},
        {QStringLiteral("STORNO"), 'L', 1}, {QStringLiteral("DS"), 'D', 8}, {QStringLiteral("ZAOKROUH"), 'N', 12, 2},
        {QStringLiteral("DODANI"), 'C', 30}, {QStringLiteral("FU"), 'C', 30}, {QStringLiteral("PFIRMA"), 'C', 60},
        {QStringLiteral("PJMENO"), 'C', 40}};
    invoices.fields += addressFields(QStringLiteral("P"));
    invoices.fields
        += {{QStringLiteral("PIC"), 'C', 10}, {QStringLiteral("PDIC"), 'C', 14}, {QStringLiteral("PEMAIL"), 'C', 50},
            {QStringLiteral("SLEVA"), 'L', 1}, {QStringLiteral("MENA"), 'C', 3}, {QStringLiteral("KURZ"), 'N', 10, 3}};

    items.fileName = QStringLiteral("polozky.DBF");
    items.fields = {{QStringLiteral("CF"), 'C', 12}, {QStringLiteral("NAZEV"), 'C', 60},
        {QStringLiteral("MNOZSTVI"), 'N', 10, 3}, {QStringLiteral("CENA"), 'N', 12, 2},
        {QStringLiteral("DPH"), 'N', 5, 2}, {QStringLiteral("SLEVA"), 'L', 1}};
}

bool ProFact3Book::write(const QString &folder) const
{
    // Stops at the first table that fails, so the ones before it are already in the folder when
    // false is returned.
    for (const Table *table : {&subject, &contacts, &invoices, &items}) {
        if (!writeTable(folder, *table))
            return false;
    }
    return true;
}

void ProFact3Book::removeField(Table &table, const QString &name)
{
    // Column and values have to go together, since writeTable() rejects a record that still names
    // a missing column. Records added after this call must leave the column out as well.
    table.fields.removeIf([&](const DBFField &field) { return field.name == name; });
    for (Record &record : table.records)
        record.remove(name);
}

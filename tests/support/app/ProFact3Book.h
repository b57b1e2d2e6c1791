#pragma once

#include "DBFTableWriter.h"

#include <QList>
#include <QMap>
#include <QString>

// The four tables of an extracted ProFact 3 backup, written for a test. Each record is a map
// from column name to stored text; columns a record does not name stay blank. The fields are
// those of ProFact 3's tables and may be changed (a column dropped, its type changed) to make
// a damaged book.
struct ProFact3Book
{
    using Record = QMap<QString, QString>;

    struct Table
    {
        QString fileName;
        QList<DBFField> fields;
        QList<Record> records;
        DBFTableWriter::Options options;
    };

    Table subject;
    Table contacts;
    Table invoices;
    Table items;

    ProFact3Book();

    // Writes the tables into `folder`.
    bool write(const QString &folder) const;

    static void removeField(Table &table, const QString &name);
};

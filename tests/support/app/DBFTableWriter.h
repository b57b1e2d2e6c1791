#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One field of a table written for a test.
struct DBFField
{
    QString name;
    char type = 'C';
    int width = 10;
    int decimals = 0;
};

// Writes small dBase tables with shapelib's writer. Each value is the field's text as it is
// stored (numbers and dates as dBase writes them, "20150312"); text is stored in code page
// 852. A null value leaves the field blank.
namespace DBFTableWriter {

struct Options
{
    unsigned char languageDriver = 0x64; // code page 852
    QList<int> deletedRecords; // from 0
};

// False (with a GoogleTest failure) when the table cannot be written.
bool write(const QString &path, const QList<DBFField> &fields, const QList<QStringList> &records,
    const Options &options = Options());

} // namespace DBFTableWriter

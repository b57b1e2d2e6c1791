#pragma once

#include "QKCore/QKResult.h"
#include "importers/dbf_reader/QKDBFColumn.h"
#include "importers/dbf_reader/QKDBFStringEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// One dBase table (".DBF") read whole into memory: its columns and its records, each record a
// dictionary from column name to value (QKDBFColumn tells the value's type). The file access
// is shapelib's; what counts as a missing value, how text decodes and how numbers and dates
// read is decided here from each field's raw text, so it does not change with the library's
// version:
// - a field whose text is blank is missing (its key is absent), as is a date "00000000", a
//   number starting with "*" (dBase's overflow and NULL mark) and a logical "?";
// - numbers are read exactly (never through floating point); text that is not a number, or a
//   date that is not a calendar day, is an error naming the record and column;
// - character fields decode in the table's code page: the one its language-driver byte names
//   when that is one we read, else the one asked for. A table marked with another code page
//   reads as long as its text is plain ASCII, and is refused when it is not;
// - records marked deleted are left out.
// Everything read from the file is bounded by the file's size before anything is allocated.
class QKDBFFile
{
public:
    static const QString ErrorDomain; // "QKDBFFileErrorDomain"
    enum ErrorCode {
        CannotOpenError = 0,
        TooLargeError = 1,
        NotATableError = 2,
        TruncatedError = 3,
        BadValueError = 4,
        TextError = 5,
    };
    // Larger files are refused before they are read.
    static constexpr qint64 MaximumFileSize = qint64(256) << 20;

    // The table in the file at `path`.
    static QKResult<QKDBFFile> readFile(const QString &path, QKDBFStringEncoding encoding);
    // The table in `data`; `fileName` names it in messages.
    static QKResult<QKDBFFile> readData(const QByteArray &data, const QString &fileName, QKDBFStringEncoding encoding);

    QKDBFFile() = delete;

    // The file's path (empty for a table read from memory) and the name messages give it.
    const QString &filePath() const { return m_filePath; }
    const QString &fileName() const { return m_fileName; }
    // The code page the character fields were read in.
    QKDBFStringEncoding stringEncoding() const { return m_stringEncoding; }
    const QList<QKDBFColumn> &availableColumns() const { return m_availableColumns; }
    // The records that are not marked deleted, in file order. Of columns with the same name the
    // last one that holds a value in the record gives it.
    const QList<QVariantMap> &entries() const { return m_entries; }
    // The record number (from 1, deleted records counted) of entries()[entry], for messages.
    int recordNumberOfEntry(qsizetype entry) const { return m_recordNumbers.value(entry); }

    // The column called `name`, ignoring case, or none.
    const QKDBFColumn *columnNamed(QStringView name) const;

private:
    QKDBFFile(QString filePath, QString fileName, QKDBFStringEncoding encoding);
    QKError parse(const QByteArray &data, QKDBFStringEncoding requested);

    QString m_filePath;
    QString m_fileName;
    QKDBFStringEncoding m_stringEncoding;
    QList<QKDBFColumn> m_availableColumns;
    QList<QVariantMap> m_entries;
    QList<int> m_recordNumbers;
};

#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A table as comma-separated text: built from records and written with a title line, or
// read from a file into records keyed by the title line (or by column index).
//
// Written text: fields holding the separator, a quote, CR or LF are quoted, quotes doubled;
// lines end in LF; a line that would be empty (one empty field) is written as "". Read text:
// LF, CRLF or CR line ends; UTF-8 (with or without BOM) or UTF-16 with a BOM, anything else
// windows-1250; text holding NUL, broken UTF-16 and files over 64 MiB are refused; blank lines
// are skipped; a row shorter than the title line lacks the missing keys, cells beyond the
// title line are ignored.
class QKCSVDocument
{
public:
    // Whether text values that a spreadsheet would take for a formula are made inert.
    enum class FormulaGuard { Off, On };

    QKCSVDocument() = default;
    // Columns are the union of the records' keys in first-seen order. Values are written as
    // text: QKDecimal plainly with "." (toString()), dates and times in ISO 8601, the rest
    // through QVariant::toString(); a missing or null value is an empty field. With the guard
    // on, text values go through inertForSpreadsheets; numbers and decimals never do.
    explicit QKCSVDocument(const QList<QVariantMap> &dictionaries, FormulaGuard guard = FormulaGuard::Off);

    // `text` with a leading apostrophe when a spreadsheet would run it as a formula: it starts
    // with "=", "+", "-", "@", a tab or a carriage return (or a full-width sign) and is not a
    // plain number ("-5.50" stays as it is).
    static QString inertForSpreadsheets(const QString &text);

    // Reads a file. `headerless` keys the cells by column index ("0", "1", ...) and makes
    // every line a row. An unreadable file or a quote left open is an error naming the file
    // (and line); nothing is read then.
    static QKResult<QKCSVDocument> fromFile(const QString &path, bool headerless = false, QChar columnSeparator = u',');
    // The same for bytes already in memory; `fileName` names them in errors.
    static QKResult<QKCSVDocument> fromData(const QByteArray &data, bool headerless = false,
        QChar columnSeparator = u',', const QString &fileName = QString());

    QChar columnSeparator() const { return m_separator; }
    // A quote or a line break cannot separate columns; such a separator is refused.
    void setColumnSeparator(QChar separator);

    // The titles in column order; writing follows this order (set it to order the columns).
    const QStringList &columnTitles() const { return m_titles; }
    void setColumnTitles(const QStringList &titles) { m_titles = titles; }

    const QList<QMap<QString, QString>> &rows() const { return m_rows; }

    // The title line and one line per row.
    QString stringRepresentation() const;

private:
    QChar m_separator = u',';
    QStringList m_titles;
    QList<QMap<QString, QString>> m_rows;
};

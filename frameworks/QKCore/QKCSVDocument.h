#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <utility>
#include <vector>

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
    // How records become cells.
    struct Options
    {
        // Nested maps and lists become columns of their own, "key.inner" and "key[index]",
        // instead of one cell of the whole value.
        bool flattensNestedValues = false;
        // Text cells go through inertForSpreadsheets; numbers and decimals never do.
        bool makesFormulasInert = false;
    };

    QKCSVDocument() = default;
    // Columns are the union of the records' keys in first-seen order (each record's keys in
    // sorted order). Values are written as text: QKDecimal plainly with "." (toString()), dates
    // and times in ISO 8601, the rest through QVariant::toString(); a missing or null value is
    // an empty field.
    explicit QKCSVDocument(const QList<QVariantMap> &dictionaries, FormulaGuard guard = FormulaGuard::Off);
    QKCSVDocument(const QList<QVariantMap> &dictionaries, const Options &options);
    // An empty document that records are appended to one at a time, so that a large export
    // never holds all of them at once.
    explicit QKCSVDocument(const Options &options);
    // A record's new keys become columns after those there are.
    void appendRecord(const QVariantMap &record);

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

    const QList<QMap<QString, QString>> &rows() const;

    // The title line and one line per row.
    QString stringRepresentation() const;
    // The same as UTF-8, the bytes a file gets.
    QByteArray dataRepresentation() const;

private:
    QChar m_separator = u',';
    QStringList m_titles;
    // A document built from records keeps its cells by column (in the titles' first order)
    // and makes the rows' maps only when they are asked for: writing thousands of records
    // costs no map per row.
    Options m_options;
    QStringList m_cellColumns;
    QHash<QString, int> m_columnOf;
    std::vector<std::vector<std::pair<int, QString>>> m_cells;
    mutable QList<QMap<QString, QString>> m_rows;
    mutable bool m_rowsMade = true;
};

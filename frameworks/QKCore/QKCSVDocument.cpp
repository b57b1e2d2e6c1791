#include "QKCore/QKCSVDocument.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLog.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString ErrorDomain = QStringLiteral("QKCSVDocumentErrorDomain");

enum ErrorCode {
    UnreadableFile = 1,
    UnterminatedQuote = 2,
    UnknownEncoding = 3,
    InvalidText = 4,
};

// Larger files are refused before they are read; storage lists and bank files are far smaller.
constexpr qint64 MaximumFileSize = qint64(64) << 20;

QString textOf(const QVariant &value, const QKCSVDocument::Options &options)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().toString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return options.makesFormulasInert ? QKCSVDocument::inertForSpreadsheets(value.toString()) : value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    case QMetaType::QStringList:
        return value.toStringList().join(QStringLiteral(", "));
    default:
        return value.toString();
    }
}

QKError readError(int code, const QString &fileName, const QString &reason, const QVariantMap &userInfo = {})
{
    return QKError(
        ErrorDomain, code, Localized("The file %@ could not be read.", fileName), reason, QKError(), userInfo);
}

bool hasUnpairedSurrogate(const QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), UTF-16/32 when a BOM says so,
// else windows-1250, the encoding Czech Windows programs write. Text a BOM announces must
// decode whole: an odd byte or an unpaired surrogate gives nothing.
std::optional<QString> decoded(const QByteArray &data)
{
    if (const auto encoding = QStringConverter::encodingForData(data);
        encoding && *encoding != QStringConverter::Utf8) {
        const bool utf16 = *encoding == QStringConverter::Utf16BE || *encoding == QStringConverter::Utf16LE
            || *encoding == QStringConverter::Utf16;
        if (data.size() % (utf16 ? 2 : 4) != 0)
            return std::nullopt;
        QStringDecoder decoder(*encoding);
        QString text = decoder.decode(data);
        if (decoder.hasError() || hasUnpairedSurrogate(text))
            return std::nullopt;
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1250("windows-1250");
    if (!windows1250.isValid())
        return std::nullopt;
    return QString(windows1250.decode(data));
}

struct Record
{
    QStringList fields;
};

// The bytes as text, or why they are not text a table can be read from.
QKResult<QString> textOfData(const QByteArray &data, const QString &name)
{
    const std::optional<QString> decodedText = decoded(data);
    if (!decodedText)
        return readError(UnknownEncoding, name, Localized("The text encoding is not supported."));
    QString text = *decodedText;
    // A byte-order mark repeated (files concatenated, or converted twice) is no part of a title.
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.contains(QChar(u'\0')))
        return readError(InvalidText, name, Localized("The file holds a NUL character, which text cannot hold."));
    return text;
}

// Where reading stands in the text.
struct TextPosition
{
    qsizetype index = 0;
    int line = 1;
};

// Reads a quoted field from its opening quote to past its closing quote, doubled quotes
// taken as one; line breaks inside it are counted. False when the text ends first.
bool readQuotedField(const QString &text, TextPosition *position, QString *field)
{
    const qsizetype n = text.size();
    qsizetype i = position->index + 1;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"') {
            if (i + 1 < n && text[i + 1] == u'"') {
                *field += u'"';
                i += 2;
                continue;
            }
            position->index = i + 1;
            return true;
        }
        if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
            ++position->line;
        *field += c;
        ++i;
    }
    position->index = i;
    return false;
}

// Reads one line's fields and its line end. `openedAt` gets the line of a quoted field the
// text ends in, which is then an error.
bool readRecord(
    const QString &text, QChar separator, TextPosition *position, Record *record, bool *anyContent, int *openedAt)
{
    const qsizetype n = text.size();
    QString field;
    *anyContent = false; // a blank line is no record
    while (true) {
        if (position->index < n && text[position->index] == u'"') {
            *anyContent = true;
            *openedAt = position->line;
            if (!readQuotedField(text, position, &field))
                return false;
        }
        // Unquoted text, or what follows a closing quote up to the separator.
        qsizetype i = position->index;
        while (i < n && text[i] != separator && text[i] != u'\n' && text[i] != u'\r') {
            field += text[i];
            ++i;
        }
        position->index = i;
        if (i < n && text[i] == separator) {
            *anyContent = true;
            record->fields.append(field);
            field.clear();
            ++position->index;
            continue;
        }
        *anyContent = *anyContent || !field.isEmpty();
        record->fields.append(field);
        if (i < n) {
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            position->index = i + 1;
            ++position->line;
        }
        return true;
    }
}

// Every non-blank line's fields; a quoted field left open is an error naming its line.
QKResult<QList<Record>> readRecords(const QString &text, QChar separator, const QString &name)
{
    QList<Record> records;
    TextPosition position;
    while (position.index < text.size()) {
        Record record;
        bool anyContent = false;
        int openedAt = 0;
        if (!readRecord(text, separator, &position, &record, &anyContent, &openedAt)) {
            const QVariantMap info {{QStringLiteral("file"), name}, {QStringLiteral("line"), openedAt}};
            return readError(
                UnterminatedQuote, name, Localized("%@, line %i: a quoted field is not closed.", name, openedAt), info);
        }
        if (anyContent)
            records.append(record);
    }
    return records;
}

// "0", "1", ... for as many columns as the widest record has.
QStringList columnIndexTitles(const QList<Record> &records)
{
    qsizetype width = 0;
    for (const Record &record : records)
        width = std::max(width, record.fields.size());
    QStringList titles;
    for (qsizetype column = 0; column < width; ++column)
        titles.append(QString::number(column));
    return titles;
}

QList<QMap<QString, QString>> rowsByColumnIndex(const QList<Record> &records, const QStringList &titles)
{
    QList<QMap<QString, QString>> rows;
    for (const Record &record : records) {
        QMap<QString, QString> row;
        for (qsizetype column = 0; column < record.fields.size(); ++column)
            row.insert(titles[column], record.fields[column]);
        rows.append(row);
    }
    return rows;
}

// The records after the title line, keyed by its titles.
QList<QMap<QString, QString>> rowsUnderTitleLine(const QList<Record> &records, const QStringList &titles)
{
    QList<QMap<QString, QString>> rows;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const Record &record = records[r];
        QMap<QString, QString> row;
        const qsizetype width = std::min(record.fields.size(), titles.size());
        for (qsizetype column = 0; column < width; ++column)
            if (!row.contains(titles[column])) // of repeated titles the first column counts
                row.insert(titles[column], record.fields[column]);
        rows.append(row);
    }
    return rows;
}

struct Cell
{
    QString key;
    QString text;
};

// The cells of one record, nested values flattened when the options say so.
void appendCells(
    const QVariant &value, const QString &key, const QKCSVDocument::Options &options, std::vector<Cell> &cells)
{
    if (options.flattensNestedValues) {
        switch (value.metaType().id()) {
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                appendCells(it.value(), key.isEmpty() ? it.key() : key + QLatin1Char('.') + it.key(), options, cells);
            return;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            for (qsizetype i = 0; i < list.size(); ++i)
                appendCells(list.at(i), key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), options, cells);
            return;
        }
        default:
            break;
        }
    }
    cells.push_back({key, textOf(value, options)});
}

void appendQuoted(QString &text, const QString &field, QChar separator)
{
    // A leading U+FEFF unquoted would read back as a byte-order mark and be dropped.
    if (!field.startsWith(QChar(0xFEFF)) && !field.contains(separator) && !field.contains(u'"')
        && !field.contains(u'\n') && !field.contains(u'\r')) {
        text += field;
        return;
    }
    text += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            text += u'"';
        text += c;
    }
    text += u'"';
}

} // namespace

QKCSVDocument::QKCSVDocument(const QList<QVariantMap> &dictionaries, FormulaGuard guard)
    : QKCSVDocument(dictionaries, Options {false, guard == FormulaGuard::On})
{ }

QString QKCSVDocument::inertForSpreadsheets(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Spreadsheets also read a formula after a leading tab or carriage return, and take the
    // full-width signs for their ASCII forms. Decimals come as text ("-5.50"): a plain number
    // is no formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r\uFF1D\uFF0B\uFF0D\uFF20");
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (formulaStarts.contains(text.front()) && !plainNumber.match(text).hasMatch())
        return QLatin1Char('\'') + text;
    return text;
}

QKCSVDocument::QKCSVDocument(const QList<QVariantMap> &dictionaries, const Options &options)
    : QKCSVDocument(options)
{
    m_cells.reserve(dictionaries.size());
    for (const QVariantMap &dictionary : dictionaries)
        appendRecord(dictionary);
}

QKCSVDocument::QKCSVDocument(const Options &options)
    : m_options(options)
{ }

void QKCSVDocument::appendRecord(const QVariantMap &record)
{
    // Kept between records: the buffer's strings are reused.
    thread_local std::vector<Cell> cells;
    cells.clear();
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        appendCells(it.value(), it.key(), m_options, cells);
    // Mostly in order already: a nested key sorts where its parent does unless a sibling shares
    // its start ("items[10]" before "items[2]").
    const auto byKey = [](const Cell &a, const Cell &b) { return a.key < b.key; };
    if (!std::is_sorted(cells.begin(), cells.end(), byKey))
        std::stable_sort(cells.begin(), cells.end(), byKey);
    std::vector<std::pair<int, QString>> row;
    row.reserve(cells.size());
    for (Cell &cell : cells) {
        auto found = m_columnOf.constFind(cell.key);
        int column;
        if (found == m_columnOf.cend()) {
            column = int(m_cellColumns.size());
            m_columnOf.insert(cell.key, column);
            m_cellColumns.append(cell.key);
            m_titles.append(cell.key);
        } else {
            column = found.value();
        }
        // A key met twice in one record keeps its last value, as a map would.
        if (!row.empty() && row.back().first == column)
            row.back().second = std::move(cell.text);
        else
            row.emplace_back(column, std::move(cell.text));
    }
    m_cells.push_back(std::move(row));
    m_rowsMade = false;
}

const QList<QMap<QString, QString>> &QKCSVDocument::rows() const
{
    if (!m_rowsMade) {
        m_rows.clear();
        m_rows.reserve(qsizetype(m_cells.size()));
        for (const auto &cells : m_cells) {
            QMap<QString, QString> row;
            for (const auto &[column, text] : cells)
                row.insert(m_cellColumns.at(column), text);
            m_rows.append(std::move(row));
        }
        m_rowsMade = true;
    }
    return m_rows;
}

void QKCSVDocument::setColumnSeparator(QChar separator)
{
    if (separator == u'"' || separator == u'\n' || separator == u'\r') {
        QK_LOG(QStringLiteral("Refused CSV column separator %1").arg(separator));
        return;
    }
    m_separator = separator;
}

QString QKCSVDocument::stringRepresentation() const
{
    QString text;
    // A reader skips blank lines, so a line of one empty field is written as "".
    const auto appendLine = [&](auto fieldAt) {
        const qsizetype start = text.size();
        for (qsizetype i = 0; i < m_titles.size(); ++i) {
            if (i > 0)
                text += m_separator;
            appendQuoted(text, fieldAt(i), m_separator);
        }
        if (text.size() == start && !m_titles.isEmpty())
            text += QStringLiteral("\"\"");
        text += u'\n';
    };
    appendLine([this](qsizetype i) -> const QString & { return m_titles.at(i); });
    if (!m_cells.empty()) {
        // Where each column's cells go in the titles' order; a column without a title is left out.
        QHash<QString, qsizetype> titleAt;
        for (qsizetype i = m_titles.size() - 1; i >= 0; --i)
            titleAt.insert(m_titles.at(i), i);
        std::vector<qsizetype> placeOf(m_cellColumns.size(), -1);
        for (qsizetype column = 0; column < m_cellColumns.size(); ++column)
            placeOf[column] = titleAt.value(m_cellColumns.at(column), -1);
        QStringList fields;
        for (const auto &cells : m_cells) {
            fields.fill(QString(), m_titles.size());
            for (const auto &[column, value] : cells) {
                if (const qsizetype place = placeOf[column]; place >= 0)
                    fields[place] = value;
            }
            appendLine([&fields](qsizetype i) -> const QString & { return fields.at(i); });
        }
        return text;
    }
    for (const auto &row : m_rows) {
        // A row's keys are sorted, the titles are not: one look-up per cell.
        appendLine([this, &row](qsizetype i) { return row.value(m_titles.at(i)); });
    }
    return text;
}

QByteArray QKCSVDocument::dataRepresentation() const
{
    return stringRepresentation().toUtf8();
}

QKResult<QKCSVDocument> QKCSVDocument::fromFile(const QString &path, bool headerless, QChar columnSeparator)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readError(UnreadableFile, fileName, file.errorString(), {{QStringLiteral("file"), path}});
    if (file.size() > MaximumFileSize)
        return readError(
            UnreadableFile, fileName, Localized("The file is too large."), {{QStringLiteral("file"), path}});
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return readError(UnreadableFile, fileName, file.errorString(), {{QStringLiteral("file"), path}});
    return fromData(data, headerless, columnSeparator, fileName);
}

QKResult<QKCSVDocument> QKCSVDocument::fromData(
    const QByteArray &data, bool headerless, QChar columnSeparator, const QString &fileName)
{
    const QString name = fileName.isEmpty() ? QStringLiteral("CSV") : fileName;
    QKResult<QString> text = textOfData(data, name);
    if (!text)
        return text.error();
    QKResult<QList<Record>> records = readRecords(*text, columnSeparator, name);
    if (!records)
        return records.error();

    QKCSVDocument document;
    document.m_separator = columnSeparator;
    if (headerless) {
        document.m_titles = columnIndexTitles(*records);
        document.m_rows = rowsByColumnIndex(*records, document.m_titles);
    } else if (!records->isEmpty()) {
        document.m_titles = records->first().fields;
        document.m_rows = rowsUnderTitleLine(*records, document.m_titles);
    }
    return document;
}

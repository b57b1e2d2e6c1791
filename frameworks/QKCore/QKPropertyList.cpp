/*
 * Turns QVariant trees into property lists and back. Writing first passes the whole tree through
 * plainValue(), which checks it and narrows it to a few types, and only then hands it to the XML
 * or the binary writer, so XmlWriter needs no error path of its own. Reading picks the reader by
 * the first bytes; XmlReader descends recursively through the elements of a QXmlStreamReader. Both
 * directions stop at the first problem and return it as a QKError, which names the path of the
 * value when writing and the line when reading XML.
 */
#include "QKCore/QKPropertyList.h"

#include "QKCore/Localized.h"
#include "QKCore/QKBinaryPropertyListReader.h"
#include "QKCore/QKBinaryPropertyListWriter.h"
#include "QKCore/QKDecimal.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace {

QKError readError(const QString &reason)
{
    return QKError(QKPropertyList::errorDomain(), QKPropertyList::NotAPropertyList,
        Localized("The file is not a readable property list."), reason);
}

QKError valueError(const QString &path, const QString &reason)
{
    // The path leads the reason, as in "books/0/title: an invalid date"; for the top value it is
    // empty and the reason stands alone.
    return QKError(QKPropertyList::errorDomain(), QKPropertyList::NotAPropertyListValue,
        Localized("The data cannot be saved as a property list."),
        path.isEmpty() ? reason : path + QStringLiteral(": ") + reason);
}

// Gives the not-finite values the words that XmlReader::realValue() recognizes, and other numbers
// the fewest digits that read back as the same double, so 0.1 becomes "0.1".
QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString childPath(const QString &path, const QString &child)
{
    return path.isEmpty() ? child : path + QLatin1Char('/') + child;
}

// ---- writing ----

QKResult<QVariant> plainValue(const QVariant &value, const QString &path, int depth);

QKResult<QVariant> plainText(const QString &string, const QString &path)
{
    if (!QKPropertyList::canHoldText(string))
        return valueError(path, QStringLiteral("text holds characters that a property list cannot hold"));
    return QVariant(string);
}

// A map, or a hash in the order of its keys.
QVariantMap sortedMap(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    // The iteration order of a hash can differ between runs; sorting the keys makes equal data
    // give equal output.
    QVariantMap sorted;
    const QVariantHash hash = value.toHash();
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        sorted.insert(it.key(), it.value());
    return sorted;
}

QKResult<QVariant> plainMap(const QVariantMap &map, const QString &path, int depth)
{
    QVariantMap plain;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Built before the key is checked, so that an error about the key itself can also say
        // where it is.
        const QString itemPath = childPath(path, it.key());
        if (!QKPropertyList::canHoldText(it.key()))
            return valueError(itemPath, QStringLiteral("text holds characters that a property list cannot hold"));
        QKResult<QVariant> item = plainValue(it.value(), itemPath, depth + 1);
        // The error already holds the full path from the top, so it is passed up unchanged.
        if (!item)
            return item;
        plain.insert(it.key(), std::move(item).value());
    }
    return QVariant(std::move(plain));
}

QKResult<QVariant> plainList(const QVariantList &list, const QString &path, int depth)
{
    QVariantList plain;
    plain.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        // List items go by their index from 0 in the path: the second item of "books" is
        // "books/1".
        QKResult<QVariant> item = plainValue(list.at(i), childPath(path, QString::number(i)), depth + 1);
        if (!item)
            return item;
        plain.append(std::move(item).value());
    }
    return QVariant(std::move(plain));
}

// A date at midnight UTC, a date and time in UTC; years 1 to 9999 only.
QKResult<QVariant> plainDate(const QVariant &value, const QString &path)
{
    // A plain date starts at midnight UTC, not local midnight: two hours east of UTC, local
    // midnight of 1 March would become 22:00 on the last day of February.
    const QDateTime date
        = (value.typeId() == QMetaType::QDate ? value.toDate().startOfDay(QTimeZone::utc()) : value.toDateTime())
              .toUTC();
    // The year is tested after the change to UTC, which can cross a year: 9999-12-31 23:30 one
    // hour west of UTC falls in year 10000 and is refused.
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return valueError(path, QStringLiteral("an invalid date"));
    return QVariant(date);
}

// The value with every part brought to the plain types both writers take (QVariantMap,
// QVariantList, QString, bool, qint64, quint64, double, UTC QDateTime, QByteArray), or the
// error naming the first part that has no property-list form.
QKResult<QVariant> plainValue(const QVariant &value, const QString &path, int depth)
{
    // The top value has depth 0, so a value inside 256 containers is still accepted and one inside
    // 257 is not. Testing before descending bounds the recursion here and in
    // XmlWriter::writeValue().
    if (depth > QKPropertyList::maximumDepth)
        return valueError(path, QStringLiteral("nested too deeply"));
    if (!value.isValid())
        return valueError(path, QStringLiteral("an empty (null) value"));
    const QMetaType type = value.metaType();
    // Compared outside the switch because the id of a custom type is assigned at run time and
    // cannot be a case label.
    if (type == QMetaType::fromType<QKDecimal>())
        return plainText(value.value<QKDecimal>().toString(), path);
    switch (type.id()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return plainMap(sortedMap(value), path, depth);
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return plainList(value.toList(), path, depth);
    case QMetaType::QString:
        return plainText(value.toString(), path);
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const quint64 number = value.toULongLong();
        // Unsigned numbers that fit become qint64, so a plain quint64 is always above
        // 9223372036854775807. integerValue() splits the range at the same point, so an integer
        // keeps its type through writing and reading XML.
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return QVariant(qint64(number));
        return QVariant(number);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // A float is widened without rounding, so 0.1f is written as 0.10000000149011612.
        return QVariant(value.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return plainDate(value, path);
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    default:
        return valueError(path,
            QStringLiteral("a value of type %1 has no property-list form")
                .arg(QString::fromLatin1(type.name() ? type.name() : "unknown")));
    }
}

// Writes plain values (see plainValue) as an XML property list.
class XmlWriter
{
public:
    // Writes into `output` without owning it; the array must outlive the writer.
    explicit XmlWriter(QByteArray *output)
        : m_writer(output)
    {
        // A negative indent counts tabs instead of spaces: one tab for each level.
        m_writer.setAutoFormattingIndent(-1);
    }

    // `value` must come from plainValue(): writeValue() treats a type it does not list as an
    // integer, and nothing here reports a failure.
    void write(const QVariant &value)
    {
        m_writer.setAutoFormatting(true);
        m_writer.writeStartDocument();
        m_writer.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        m_writer.writeStartElement(QStringLiteral("plist"));
        m_writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        writeValue(value);
        m_writer.writeEndElement();
        m_writer.writeEndDocument();
    }

private:
    // A reader turns a CR of the text into LF, so CRs are written as references.
    void writeText(const QString &element, const QString &text)
    {
        if (!text.contains(u'\r')) {
            m_writer.writeTextElement(element, text);
            return;
        }
        m_writer.writeStartElement(element);
        // "a\rb" gives the pieces "a" and "b" with one reference between them. A CR at either end
        // leaves an empty piece there, so its reference is still written.
        const QStringList pieces = text.split(u'\r');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                m_writer.writeEntityReference(QStringLiteral("#13"));
            m_writer.writeCharacters(pieces.at(i));
        }
        m_writer.writeEndElement();
    }

    void writeValue(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::QVariantMap: {
            // Kept in a local because toMap() returns a new map for each call, and both iterators
            // must belong to the same one.
            const QVariantMap map = value.toMap();
            m_writer.writeStartElement(QStringLiteral("dict"));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                writeText(QStringLiteral("key"), it.key());
                writeValue(it.value());
            }
            m_writer.writeEndElement();
            return;
        }
        case QMetaType::QVariantList: {
            m_writer.writeStartElement(QStringLiteral("array"));
            for (const QVariant &item : value.toList())
                writeValue(item);
            m_writer.writeEndElement();
            return;
        }
        case QMetaType::QString:
            writeText(QStringLiteral("string"), value.toString());
            return;
        case QMetaType::Bool:
            m_writer.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return;
        // Needs its own case, as reading the number as qint64 would turn 18446744073709551615 into
        // -1.
        case QMetaType::ULongLong:
            m_writer.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return;
        case QMetaType::Double:
            m_writer.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
            return;
        case QMetaType::QDateTime:
            // The quoted Z is literal text, and true only because plainDate() has already changed
            // the value to UTC. Fractions of a second are not written.
            m_writer.writeTextElement(
                QStringLiteral("date"), value.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
            return;
        case QMetaType::QByteArray:
            m_writer.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
            return;
        default: // qint64, the one plain type left
            m_writer.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return;
        }
    }

    QXmlStreamWriter m_writer;
};

// ---- reading XML ----

class XmlReader
{
public:
    explicit XmlReader(const QByteArray &bytes)
        : m_reader(bytes)
    { }

    // Skips the prolog up to the first element, which must be <plist>, reads the single value in
    // it and then runs to the end of the document, so that damage after the value is an error too.
    QKResult<QVariant> read()
    {
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            // Refused before the root element is read, so no declared entity is ever expanded into
            // content. A DOCTYPE without entity declarations, such as the one XmlWriter writes,
            // passes.
            if (token == QXmlStreamReader::DTD && !m_reader.entityDeclarations().isEmpty())
                return fail(QStringLiteral("entity declarations are not accepted"));
            if (token == QXmlStreamReader::StartElement)
                break;
        }
        if (m_reader.hasError() || !m_reader.isStartElement())
            return fail(QStringLiteral("no XML element"));
        if (m_reader.name() != QLatin1String("plist"))
            return fail(QStringLiteral("the top element is <%1>, not <plist>").arg(m_reader.name()));
        if (!nextElement())
            return fail(QStringLiteral("an empty <plist>"));
        QKResult<QVariant> value = readValue(0);
        if (!value)
            return value;
        // Nothing but the end of </plist> may follow.
        if (nextElement())
            return fail(QStringLiteral("more than one value in <plist>"));
        // Reading on makes the parser check what follows </plist>; a second root element, for
        // instance, raises an error.
        while (!m_reader.atEnd())
            m_reader.readNext();
        if (m_reader.hasError())
            return fail(m_reader.errorString());
        return value;
    }

private:
    // An error of the stream reader takes precedence over `reason`, being the earlier cause.
    // Callers that can only get here through such an error pass an empty string.
    QKError fail(const QString &reason)
    {
        const QString where = QStringLiteral("line %1: ").arg(m_reader.lineNumber());
        return readError(where + (m_reader.hasError() ? m_reader.errorString() : reason));
    }

    // Moves to the next child start element of the current element; false at its end.
    bool nextElement()
    {
        // Expects the previous child to be read through its end tag; otherwise that tag would be
        // taken for the end of the parent. Comments and white space are skipped. False also comes
        // back after an error, so callers check hasError() before they take the container as
        // complete.
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !m_reader.isWhitespace()) {
                m_reader.raiseError(QStringLiteral("unexpected text \"%1\"").arg(m_reader.text().left(20)));
                return false;
            }
        }
        return false;
    }

    QKResult<QString> text()
    {
        // Stops on the element's own end tag, as nextElement() needs; a child element inside the
        // text is an error.
        const QString value = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_reader.hasError())
            return fail(QString());
        // Character references can name what XML text itself cannot hold ("&#0;").
        if (!QKPropertyList::canHoldText(value))
            return fail(QStringLiteral("text holds characters that a property list cannot hold"));
        return value;
    }

    // Starts on the start tag of the value and, on success, leaves the reader on the matching end
    // tag. `depth` counts the enclosing containers as plainValue() does, so both directions share
    // one limit.
    QKResult<QVariant> readValue(int depth)
    {
        if (m_reader.hasError())
            return fail(QString());
        if (depth > QKPropertyList::maximumDepth)
            return fail(QStringLiteral("nested too deeply"));
        // Copied, because name() is a view into the reader that is not valid after text() has
        // moved on.
        const QString element = m_reader.name().toString();
        if (element == QLatin1String("dict"))
            return readDictionary(depth);
        if (element == QLatin1String("array"))
            return readArray(depth);
        if (element == QLatin1String("true") || element == QLatin1String("false"))
            return readBoolean(element);
        QKResult<QString> content = text();
        if (!content)
            return content.error();
        return scalarValue(element, *content);
    }

    // Reads strict pairs of a <key> and a value. When a key occurs twice, the later value replaces
    // the earlier one.
    QKResult<QVariant> readDictionary(int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            if (m_reader.name() != QLatin1String("key"))
                return fail(QStringLiteral("<%1> where a <key> belongs").arg(m_reader.name()));
            QKResult<QString> key = text();
            if (!key)
                return key.error();
            if (!nextElement())
                return fail(QStringLiteral("the key \"%1\" has no value").arg(*key));
            QKResult<QVariant> value = readValue(depth + 1);
            if (!value)
                return value;
            map.insert(*key, std::move(value).value());
        }
        // The loop also ends when the input breaks off; without this check a truncated dictionary
        // would pass for a complete one.
        if (m_reader.hasError())
            return fail(QString());
        return QVariant(map);
    }

    QKResult<QVariant> readArray(int depth)
    {
        QVariantList list;
        while (nextElement()) {
            QKResult<QVariant> value = readValue(depth + 1);
            if (!value)
                return value;
            list.append(std::move(value).value());
        }
        // As for dictionaries, tells the end of the array from an error in the middle of it.
        if (m_reader.hasError())
            return fail(QString());
        return QVariant(list);
    }

    QKResult<QVariant> readBoolean(const QString &element)
    {
        // Even <true/> has to be read through its end tag, or nextElement() would take that tag
        // for the end of the container. White space inside is accepted.
        QKResult<QString> content = text();
        if (!content)
            return content.error();
        if (!content->trimmed().isEmpty())
            return fail(QStringLiteral("<%1> holds text").arg(element));
        return QVariant(element == QLatin1String("true"));
    }

    // The value of an element that holds only text.
    QKResult<QVariant> scalarValue(const QString &element, const QString &content)
    {
        // Only numbers and dates use the trimmed text. White space in a <string> is part of the
        // value, and dataValue() removes its own.
        const QString trimmed = content.trimmed();
        if (element == QLatin1String("string"))
            return QVariant(content);
        if (element == QLatin1String("integer"))
            return integerValue(trimmed);
        if (element == QLatin1String("real"))
            return realValue(trimmed);
        if (element == QLatin1String("date"))
            return dateValue(trimmed);
        if (element == QLatin1String("data"))
            return dataValue(content);
        return fail(QStringLiteral("unknown element <%1>").arg(element));
    }

    QKResult<QVariant> integerValue(const QString &trimmed)
    {
        bool ok = false;
        // Signed comes first, so quint64 is left for numbers above its range:
        // "9223372036854775808" becomes quint64, while "18446744073709551616" fits neither and is
        // refused.
        const qint64 number = trimmed.toLongLong(&ok);
        if (ok)
            return QVariant(number);
        const quint64 unsignedNumber = trimmed.toULongLong(&ok);
        if (ok)
            return QVariant(unsignedNumber);
        return fail(QStringLiteral("\"%1\" is not an integer").arg(trimmed.left(40)));
    }

    QKResult<QVariant> realValue(const QString &trimmed)
    {
        const QString lower = trimmed.toLower();
        if (lower == QLatin1String("nan"))
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (lower == QLatin1String("+infinity") || lower == QLatin1String("infinity") || lower == QLatin1String("inf"))
            return QVariant(std::numeric_limits<double>::infinity());
        if (lower == QLatin1String("-infinity") || lower == QLatin1String("-inf"))
            return QVariant(-std::numeric_limits<double>::infinity());
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("\"%1\" is not a number").arg(trimmed.left(40)));
        return QVariant(number);
    }

    QKResult<QVariant> dateValue(const QString &trimmed)
    {
        QDateTime date = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        // The Z is required because a time without a zone would be read as local time and differ
        // between machines; an offset such as +02:00 is refused as well.
        if (!date.isValid() || !trimmed.endsWith(QLatin1Char('Z')))
            return fail(QStringLiteral("\"%1\" is not a UTC date").arg(trimmed.left(40)));
        return QVariant(date.toUTC());
    }

    QKResult<QVariant> dataValue(const QString &content)
    {
        QByteArray base64 = content.toLatin1();
        // Files commonly wrap and indent base64, and the strict decoding below would stop at that
        // white space.
        base64.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
        // Characters outside Latin-1 have become '?' by now, which is not in the base64 alphabet,
        // so they fail here instead of being dropped.
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("<data> is not base64"));
        return QVariant(*decoded);
    }

    QXmlStreamReader m_reader;
};

} // namespace

bool QKPropertyList::canHoldText(QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // A character above U+FFFF takes two units: U+1F600 is D83D DE00, and the pair is accepted
        // and stepped over together. A high surrogate at the end or before anything but a low one
        // is refused.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == size || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i; // every supplementary character is allowed
            continue;
        }
        // The gap between D7FF and E000 refuses a low surrogate that no high one precedes.
        const bool allowed
            = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed)
            return false;
    }
    return true;
}

QKResult<QVariant> QKPropertyList::read(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return readError(QStringLiteral("no data"));
    // Whatever lacks the binary header is tried as XML, so unrelated bytes are reported as an XML
    // error.
    if (bytes.startsWith("bplist"))
        return QKBinaryPropertyListReader(bytes).read();
    return XmlReader(bytes).read();
}

QKResult<QVariant> QKPropertyList::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QKError(errorDomain(), FileError, Localized("The file could not be opened."),
            path + QStringLiteral(": ") + file.errorString());
    // The limit is 268435456 bytes; a file of exactly that size is still read.
    if (file.size() > maximumFileSize)
        return QKError(errorDomain(), NotAPropertyList, Localized("The file is not a readable property list."),
            path + QStringLiteral(", too large for a property list"));
    const QKResult<QVariant> result = read(file.readAll());
    // Keeps the code and description of the error and puts the path before its reason.
    if (!result)
        return QKError(errorDomain(), result.error().code(), result.error().localizedDescription(),
            path + QStringLiteral(", ") + result.error().localizedFailureReason());
    return result;
}

QKResult<QByteArray> QKPropertyList::write(const QVariant &value, Format format)
{
    QKResult<QVariant> plain = plainValue(value, QString(), 0);
    if (!plain)
        return plain.error();
    if (format == Format::Binary) {
        // Tested on the plain value, so a QVariantHash or QStringList at the top has already
        // become a map or list and passes. XML takes a scalar at the top as well.
        const int type = plain->typeId();
        if (type != QMetaType::QVariantMap && type != QMetaType::QVariantList)
            return valueError(
                QString(), QStringLiteral("a binary property list needs a dictionary or an array at the top"));
        return QKBinaryPropertyListWriter::write(*plain);
    }
    QByteArray xml;
    // The temporary writer is gone at the end of this statement, before `xml` is returned.
    XmlWriter(&xml).write(*plain);
    return xml;
}

QKError QKPropertyList::writeFile(const QVariant &value, const QString &path, Format format)
{
    // Converted in full before the file is opened, so a value that cannot be written never touches
    // the disk.
    const QKResult<QByteArray> bytes = write(value, format);
    if (!bytes)
        return bytes.error();
    QSaveFile file(path);
    // The order matters: commit() renames only after every byte was accepted. After a short write
    // it is not reached, and QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return QKError(errorDomain(), FileError, Localized("The file could not be saved."),
            path + QStringLiteral(": ") + file.errorString());
    // An empty QKError means success.
    return {};
}

#include "QKCore/QKPropertyList.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <plist/plist++.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Nesting deeper than this is refused rather than risking the stack on hostile input.
constexpr int MaximumDepth = 256;

QKError readError(const QString &reason)
{
    return QKError(QKPropertyList::errorDomain(), QKPropertyList::NotAPropertyList,
                   Localized("The file is not a readable property list."), reason);
}

QKError valueError(const QString &path, const QString &reason)
{
    return QKError(QKPropertyList::errorDomain(), QKPropertyList::NotAPropertyListValue,
                   Localized("The data cannot be saved as a property list."),
                   path.isEmpty() ? reason : path + QStringLiteral(": ") + reason);
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isXmlText(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (!isXmlCharacter(c))
            return false;
    return true;
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// ---- writing (XML; the binary form is made from it by libplist) ----

class XmlWriter
{
public:
    explicit XmlWriter(QByteArray *output) : m_writer(output) { m_writer.setAutoFormattingIndent(-1); }

    QKError write(const QVariant &value)
    {
        m_writer.setAutoFormatting(true);
        m_writer.writeStartDocument();
        m_writer.writeDTD(QStringLiteral(
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        m_writer.writeStartElement(QStringLiteral("plist"));
        m_writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        if (QKError error = writeValue(value, QString(), 0))
            return error;
        m_writer.writeEndElement();
        m_writer.writeEndDocument();
        return {};
    }

private:
    QKError writeText(const QString &element, const QString &text, const QString &path)
    {
        if (!isXmlText(text))
            return valueError(path, QStringLiteral("text holds characters that a property list cannot hold"));
        m_writer.writeTextElement(element, text);
        return {};
    }

    QKError writeValue(const QVariant &value, const QString &path, int depth)
    {
        if (depth > MaximumDepth)
            return valueError(path, QStringLiteral("nested too deeply"));
        if (!value.isValid())
            return valueError(path, QStringLiteral("an empty (null) value"));
        const QMetaType type = value.metaType();
        if (type == QMetaType::fromType<QKDecimal>())
            return writeText(QStringLiteral("string"), value.value<QKDecimal>().toString(), path);
        switch (type.id()) {
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: {
            const QVariantMap map = type.id() == QMetaType::QVariantMap ? value.toMap() : [&] {
                QVariantMap sorted;
                const QVariantHash hash = value.toHash();
                for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                    sorted.insert(it.key(), it.value());
                return sorted;
            }();
            m_writer.writeStartElement(QStringLiteral("dict"));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                const QString childPath = path.isEmpty() ? it.key() : path + QLatin1Char('/') + it.key();
                if (QKError error = writeText(QStringLiteral("key"), it.key(), childPath))
                    return error;
                if (QKError error = writeValue(it.value(), childPath, depth + 1))
                    return error;
            }
            m_writer.writeEndElement();
            return {};
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const QVariantList list = value.toList();
            m_writer.writeStartElement(QStringLiteral("array"));
            for (qsizetype i = 0; i < list.size(); ++i) {
                const QString childPath = (path.isEmpty() ? QString() : path + QLatin1Char('/')) + QString::number(i);
                if (QKError error = writeValue(list.at(i), childPath, depth + 1))
                    return error;
            }
            m_writer.writeEndElement();
            return {};
        }
        case QMetaType::QString:
            return writeText(QStringLiteral("string"), value.toString(), path);
        case QMetaType::Bool:
            m_writer.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return {};
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::SChar:
            m_writer.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return {};
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            m_writer.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return {};
        case QMetaType::Double:
        case QMetaType::Float:
            m_writer.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
            return {};
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QDateTime date = type.id() == QMetaType::QDate ? value.toDate().startOfDay(QTimeZone::utc())
                                                                 : value.toDateTime();
            if (!date.isValid())
                return valueError(path, QStringLiteral("an invalid date"));
            m_writer.writeTextElement(QStringLiteral("date"), date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
            return {};
        }
        case QMetaType::QByteArray:
            m_writer.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
            return {};
        default:
            return valueError(path, QStringLiteral("a value of type %1 has no property-list form")
                                        .arg(QString::fromLatin1(type.name() ? type.name() : "unknown")));
        }
    }

    QXmlStreamWriter m_writer;
};

// ---- reading XML ----

class XmlReader
{
public:
    explicit XmlReader(const QByteArray &bytes) : m_reader(bytes) {}

    QKResult<QVariant> read()
    {
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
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
        while (!m_reader.atEnd())
            m_reader.readNext();
        if (m_reader.hasError())
            return fail(m_reader.errorString());
        return value;
    }

private:
    QKError fail(const QString &reason)
    {
        const QString where = QStringLiteral("line %1: ").arg(m_reader.lineNumber());
        return readError(where + (m_reader.hasError() ? m_reader.errorString() : reason));
    }

    // Moves to the next child start element of the current element; false at its end.
    bool nextElement()
    {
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
        const QString value = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_reader.hasError())
            return fail(QString());
        return value;
    }

    QKResult<QVariant> readValue(int depth)
    {
        if (m_reader.hasError())
            return fail(QString());
        if (depth > MaximumDepth)
            return fail(QStringLiteral("nested too deeply"));
        const QString element = m_reader.name().toString();
        if (element == QLatin1String("dict")) {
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
            if (m_reader.hasError())
                return fail(QString());
            return QVariant(map);
        }
        if (element == QLatin1String("array")) {
            QVariantList list;
            while (nextElement()) {
                QKResult<QVariant> value = readValue(depth + 1);
                if (!value)
                    return value;
                list.append(std::move(value).value());
            }
            if (m_reader.hasError())
                return fail(QString());
            return QVariant(list);
        }
        if (element == QLatin1String("true") || element == QLatin1String("false")) {
            QKResult<QString> content = text();
            if (!content)
                return content.error();
            if (!content->trimmed().isEmpty())
                return fail(QStringLiteral("<%1> holds text").arg(element));
            return QVariant(element == QLatin1String("true"));
        }
        QKResult<QString> content = text();
        if (!content)
            return content.error();
        const QString trimmed = content->trimmed();
        if (element == QLatin1String("string"))
            return QVariant(*content);
        if (element == QLatin1String("integer")) {
            bool ok = false;
            const qint64 number = trimmed.toLongLong(&ok);
            if (ok)
                return QVariant(number);
            const quint64 unsignedNumber = trimmed.toULongLong(&ok);
            if (ok)
                return QVariant(unsignedNumber);
            return fail(QStringLiteral("\"%1\" is not an integer").arg(trimmed.left(40)));
        }
        if (element == QLatin1String("real")) {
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
        if (element == QLatin1String("date")) {
            QDateTime date = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
            if (!date.isValid() || !trimmed.endsWith(QLatin1Char('Z')))
                return fail(QStringLiteral("\"%1\" is not a UTC date").arg(trimmed.left(40)));
            return QVariant(date.toUTC());
        }
        if (element == QLatin1String("data")) {
            QByteArray base64 = content->toLatin1();
            base64.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
            auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return fail(QStringLiteral("<data> is not base64"));
            return QVariant(*decoded);
        }
        return fail(QStringLiteral("unknown element <%1>").arg(element));
    }

    QXmlStreamReader m_reader;
};

// ---- binary, through libplist ----

// libplist++ 2.2 cannot walk the arrays of a parsed list (its wrapper leaves them empty), so
// the binary list is turned into XML by the C layer and read by the strict reader above.
QKResult<QVariant> readBinary(const QByteArray &bytes)
{
    const std::vector<char> data(bytes.cbegin(), bytes.cend());
    std::unique_ptr<PList::Structure> root(PList::Structure::FromBin(data));
    if (!root)
        return readError(QStringLiteral("a damaged binary property list, or one without a dictionary or array at the top"));
    const std::string xml = root->ToXml();
    return XmlReader(QByteArray::fromStdString(xml)).read();
}

} // namespace

QKResult<QVariant> QKPropertyList::read(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return readError(QStringLiteral("no data"));
    if (bytes.startsWith("bplist"))
        return readBinary(bytes);
    return XmlReader(bytes).read();
}

QKResult<QVariant> QKPropertyList::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QKError(errorDomain(), FileError, Localized("The file could not be opened."),
                       path + QStringLiteral(": ") + file.errorString());
    const QKResult<QVariant> result = read(file.readAll());
    if (!result)
        return QKError(errorDomain(), result.error().code(), result.error().localizedDescription(),
                       path + QStringLiteral(", ") + result.error().localizedFailureReason());
    return result;
}

QKResult<QByteArray> QKPropertyList::write(const QVariant &value, Format format)
{
    QByteArray xml;
    if (QKError error = XmlWriter(&xml).write(value))
        return error;
    if (format == Format::XML)
        return xml;

    const int type = value.metaType().id();
    if (type != QMetaType::QVariantMap && type != QMetaType::QVariantHash && type != QMetaType::QVariantList
        && type != QMetaType::QStringList)
        return valueError(QString(), QStringLiteral("a binary property list needs a dictionary or an array at the top"));
    std::unique_ptr<PList::Structure> root(PList::Structure::FromXml(xml.toStdString()));
    if (!root)
        return valueError(QString(), QStringLiteral("the binary form could not be made"));
    const std::vector<char> binary = root->ToBin();
    if (binary.empty())
        return valueError(QString(), QStringLiteral("the binary form could not be made"));
    return QByteArray(binary.data(), qsizetype(binary.size()));
}

QKError QKPropertyList::writeFile(const QVariant &value, const QString &path, Format format)
{
    const QKResult<QByteArray> bytes = write(value, format);
    if (!bytes)
        return bytes.error();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return QKError(errorDomain(), FileError, Localized("The file could not be saved."),
                       path + QStringLiteral(": ") + file.errorString());
    return {};
}

/*
 * Streams through an XML document once and collects the elements at a given path with the text of
 * their direct children. readFile() bounds and loads the bytes, then read() follows the open
 * elements on a stack and compares them with the path level by level. A broken limit, a refused
 * construct or a syntax error gives an error in place of the list, so callers get no partial
 * result.
 */
#include "FimboCore/storagelists/QKXMLPathReader.h"

#include "QKCore/Localized.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

QKError readError(QKXMLPathReader::ErrorCode code, const QString &fileName, const QString &reason)
{
    return QKError(QKXMLPathReader::errorDomain(), code,
        Localized("The file “%@” cannot be read.", QFileInfo(fileName).fileName()), reason);
}

QString megabytes(qint64 size)
{
    return QString::number(size / (1024 * 1024));
}

} // namespace

std::optional<QString> QKXMLPathReader::Element::childText(const QString &name) const
{
    for (const auto &child : children)
        if (child.first == name)
            return child.second;
    return std::nullopt;
}

QString QKXMLPathReader::Element::description(const QString &name) const
{
    return QStringLiteral("%1 at line %2").arg(name).arg(lineNumber);
}

QKResult<QList<QKXMLPathReader::Element>> QKXMLPathReader::read(
    const QByteArray &data, const QStringList &path, const QString &fileName, const Limits &limits)
{
    if (data.size() > limits.maximumSize)
        return readError(
            TooLarge, fileName, Localized("The file is larger than %@ MB.", megabytes(limits.maximumSize)));
    // Checked on the raw bytes before parsing. UTF-16 text is refused here too, since its ASCII
    // characters contain a zero byte.
    if (data.contains('\0'))
        return readError(Refused, fileName, Localized("The file holds text that is not XML."));

    QXmlStreamReader xml(data);
    QList<Element> elements;
    // How far the open elements follow `path`: the elements read are at depth path.size().
    QStringList open;
    // Number of leading path levels that the open elements match. For VFPData/c_export the root
    // raises it to 1 and a c_export below it to 2; under another root it stays 0, so a c_export
    // there is not taken.
    int matched = 0;
    int elementDepth = 0;
    QString childText;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // Predefined references, such as the one for an ampersand, arrive as Characters and are
        // still read.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return readError(Refused, fileName,
                Localized("Line %i: the file declares a document type or entities, which are not read.",
                    int(xml.lineNumber())));
        case QXmlStreamReader::StartElement: {
            const QString name = xml.qualifiedName().toString();
            open.append(name);
            const int depth = int(open.size());
            if (depth > limits.maximumDepth)
                return readError(TooLarge, fileName,
                    Localized("Line %i: the elements are nested deeper than %i levels.", int(xml.lineNumber()),
                        limits.maximumDepth));
            if (matched == depth - 1 && depth <= path.size() && name == path.at(depth - 1))
                matched = depth;
            if (matched == path.size() && depth == path.size()) {
                if (elements.size() >= limits.maximumElements)
                    return readError(
                        TooLarge, fileName, Localized("The file holds more than %i entries.", limits.maximumElements));
                Element element;
                element.lineNumber = int(xml.lineNumber());
                elements.append(element);
                elementDepth = depth;
            } else if (elementDepth && depth == elementDepth + 1) {
                childText.clear();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Text directly in the wanted element is skipped; only text inside a child counts. A
            // grandchild's text joins that of its child, since childText is cleared only at depth
            // elementDepth + 1.
            if (elementDepth && open.size() > elementDepth)
                childText += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const int depth = int(open.size());
            if (elementDepth && depth == elementDepth + 1)
                elements.last().children.append({open.last(), childText});
            if (depth == elementDepth)
                elementDepth = 0;
            if (matched == depth)
                matched = depth - 1;
            open.removeLast();
            break;
        }
        default:
            break;
        }
    }
    // The loop also ends on a syntax error, so this test is what drops the elements found before
    // it.
    if (xml.hasError())
        return readError(Malformed, fileName,
            Localized("Line %i, column %i: %@", int(xml.lineNumber()), int(xml.columnNumber()), xml.errorString()));
    return elements;
}

QKResult<QList<QKXMLPathReader::Element>> QKXMLPathReader::readFile(
    const QString &filePath, const QStringList &path, const Limits &limits)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return readError(Malformed, filePath, file.errorString());
    if (file.size() > limits.maximumSize)
        return readError(
            TooLarge, filePath, Localized("The file is larger than %@ MB.", megabytes(limits.maximumSize)));
    // One byte beyond the limit is asked for, so a file that outgrew the size checked above still
    // fails the size test in read().
    return read(file.read(limits.maximumSize + 1), path, filePath, limits);
}

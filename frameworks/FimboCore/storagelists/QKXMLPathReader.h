#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the elements found at one path of an XML document ("VFPData/c_export": the root named
// VFPData, its children named c_export) with the text of each one's child elements. Nothing
// else of the document is kept. Document types and entity references are refused, never
// expanded; the size, the depth and the number of elements are bounded while reading, and a
// document that is not well formed is an error naming its line: no elements then.
class QKXMLPathReader
{
public:
    enum ErrorCode { Malformed = 1, TooLarge = 2, Refused = 3 };

    struct Limits
    {
        qint64 maximumSize = qint64(32) << 20;
        int maximumDepth = 64;
        int maximumElements = 200000;
    };

    class Element
    {
    public:
        int lineNumber = 0;
        // Child names (qualified, compared exactly) with their whole text, in document order.
        QList<QPair<QString, QString>> children;

        // The text of the first child called exactly `name`; none without such a child. An empty
        // child is present with an empty text.
        std::optional<QString> childText(const QString &name) const;
        // "c_export at line 12", for logs.
        QString description(const QString &name) const;
    };

    static QString errorDomain() { return QStringLiteral("QKXMLPathReaderErrorDomain"); }

    // `path` names the elements from the root down; `fileName` names the document in errors.
    static QKResult<QList<Element>> read(
        const QByteArray &data, const QStringList &path, const QString &fileName, const Limits &limits);
    static QKResult<QList<Element>> readFile(const QString &filePath, const QStringList &path, const Limits &limits);
};

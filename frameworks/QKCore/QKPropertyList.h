#pragma once

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property lists, XML and binary. Values map to QVariant as: dict <-> QVariantMap,
// array <-> QVariantList, string <-> QString, integer <-> qint64, real <-> double,
// true/false <-> bool, date <-> QDateTime (UTC), data <-> QByteArray. QKDecimal values are
// written as strings holding every decimal. Anything else cannot be written and is an error,
// as is any input that is not a well-formed property list.
class QKPropertyList
{
public:
    enum class Format { XML, Binary };

    enum ErrorCode {
        NotAPropertyList = 1, // bytes that do not form a property list
        NotAPropertyListValue = 2, // a value that has no property-list form
        FileError = 3,
    };
    static QString errorDomain() { return QStringLiteral("QKPropertyListErrorDomain"); }

    // Reads either format, told apart by the binary header ("bplist").
    static QKResult<QVariant> read(const QByteArray &bytes);
    static QKResult<QVariant> readFile(const QString &path);

    // Binary property lists need a dictionary or an array at the top.
    static QKResult<QByteArray> write(const QVariant &value, Format format = Format::XML);
    // Writes beside the file and renames, so a failure leaves an earlier file intact.
    static QKError writeFile(const QVariant &value, const QString &path, Format format = Format::XML);
};

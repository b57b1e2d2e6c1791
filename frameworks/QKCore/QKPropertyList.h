#pragma once

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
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

    // Containers nested deeper than this are refused, in reading and in writing, so that
    // hostile input cannot exhaust the stack.
    static constexpr int maximumDepth = 256;
    // Files larger than this are refused before they are read.
    static constexpr qint64 maximumFileSize = qint64(256) << 20;

    // Whether a property list can hold `text`: no NUL, no other control character but tab,
    // LF and CR, no unpaired surrogate, no U+FFFE or U+FFFF. Both readers refuse other text,
    // so that whatever is read can be written again.
    static bool canHoldText(QStringView text);

    // Reads either format, told apart by the binary header ("bplist").
    static QKResult<QVariant> read(const QByteArray &bytes);
    static QKResult<QVariant> readFile(const QString &path);

    // Binary property lists need a dictionary or an array at the top.
    static QKResult<QByteArray> write(const QVariant &value, Format format = Format::XML);
    // Writes beside the file and renames, so a failure leaves an earlier file intact.
    static QKError writeFile(const QVariant &value, const QString &path, Format format = Format::XML);
};

#pragma once

#include "FimboCore/contacts/QKVCard.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads vCard files of versions 2.1, 3.0 and 4.0: folded lines, backslash escapes, the
// quoted-printable encoding and the character sets of 2.1. A file is read whole or refused:
// damaged structure, an unknown version or character set, bytes that are not text, or a file
// past the size bound give an error naming the line, and no cards.
class QKVCardReader
{
public:
    static QString errorDomain() { return QStringLiteral("QKVCardReaderErrorDomain"); }
    enum ErrorCode {
        Damaged = 1,
        TooLarge = 2,
        UnsupportedCharset = 3,
        UnsupportedVersion = 4,
        Empty = 5,
        Unreadable = 6
    };
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;
    static constexpr int maximumCards = 50000;
    static constexpr int maximumPropertiesPerCard = 5000;

    QKVCardReader() = delete;

    // `fileName` names the file in errors.
    [[nodiscard]] static QKResult<QList<QKVCard>> read(const QByteArray &data, const QString &fileName);
    [[nodiscard]] static QKResult<QList<QKVCard>> readFile(const QString &path);
};

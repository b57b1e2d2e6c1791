#pragma once

#include "FimboCore/contacts/QKContactListRecord.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QKContact;

// Reads the XML contact list with Czech element names that older database programs export:
// the records are the element children of the root, each with one element per field
// ("JMÉNO_fmy", "IČO", "ULICE", "PSČ", …). The file is read whole or refused: malformed XML,
// a document type or entity declaration, a file past the size bound or nesting past the depth
// bound gives an error naming the line, and no records.
class QKContactListReader
{
public:
    static QString errorDomain() { return QStringLiteral("QKContactListReaderErrorDomain"); }
    enum ErrorCode { Malformed = 1, TooLarge = 2, DocumentType = 3, Unreadable = 4 };
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;
    static constexpr int maximumDepth = 32;
    static constexpr int maximumRecords = 100000;

    QKContactListReader() = delete;

    [[nodiscard]] static QKResult<QList<QKContactListRecord>> read(const QByteArray &data, const QString &fileName);
    [[nodiscard]] static QKResult<QList<QKContactListRecord>> readFile(const QString &path);

    // Sets the contact's fields from the record; a missing element gives an empty text.
    static void fillContact(const QKContactListRecord &record, QKContact *contact);
};

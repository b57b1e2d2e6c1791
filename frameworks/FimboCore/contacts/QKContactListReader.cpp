/*
 * Turns an XML contact list into records in one forward pass, and copies a record's fields into a
 * contact. Nesting depth alone decides what an element is: 1 is the root, 2 a record, 3 a field;
 * the names of root and records are not checked. readFile() bounds and loads the file, read()
 * parses it, and fillContact() looks the fields up by name.
 */
#include "FimboCore/contacts/QKContactListReader.h"

#include "FimboCore/model/contacts/QKContact.h"
#include "QKCore/Localized.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

QKError listError(QKContactListReader::ErrorCode code, const QString &fileName, const QString &reason)
{
    // Only the last part of the path is shown, so callers may pass a full path as `fileName`.
    return QKError(QKContactListReader::errorDomain(), code,
        Localized("The contact list “%@” cannot be read.", QFileInfo(fileName).fileName()), reason);
}

QKError malformed(const QString &fileName, const QXmlStreamReader &xml, const QString &what)
{
    return listError(QKContactListReader::Malformed, fileName,
        Localized("Line %i, column %i: %@", int(xml.lineNumber()), int(xml.columnNumber()), what));
}

} // namespace

QKResult<QList<QKContactListRecord>> QKContactListReader::read(const QByteArray &data, const QString &fileName)
{
    // Repeated from readFile() because read() also takes bytes directly, and because a file may
    // grow after its size was checked.
    if (data.size() > maximumFileSize)
        return listError(
            TooLarge, fileName, Localized("The file is larger than %i MB.", int(maximumFileSize / (1024 * 1024))));

    QXmlStreamReader xml(data);
    // Entities are never expanded: a document type is refused before it could declare one, and
    // an undeclared entity is an error of the reader.
    QList<QKContactListRecord> records;
    int depth = 0;
    QString elementName; // the field being read (depth 3)
    QString text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return listError(DocumentType, fileName,
                Localized("The file declares a document type or entities, which are not accepted."));
        case QXmlStreamReader::StartElement:
            // The depth is raised before the test, so 32 levels pass and the 33rd is refused.
            if (++depth > maximumDepth)
                return malformed(fileName, xml, Localized("The elements are nested too deeply."));
            if (depth == 2) {
                if (records.size() >= maximumRecords)
                    return listError(
                        TooLarge, fileName, Localized("The file holds more than %i records.", maximumRecords));
                records.append(QKContactListRecord());
            } else if (depth == 3) {
                elementName = xml.name().toString();
                text.clear();
            }
            break;
        // One text can arrive as several tokens, so the pieces are appended; white space between
        // records or fields lies at depth 1 or 2 and is dropped.
        case QXmlStreamReader::Characters:
            // A field's text is all the text inside it, also of elements nested in it.
            if (depth >= 3)
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            // The depth still counts the element being closed, so 3 means a field ends here; its
            // record was appended when depth 2 was entered.
            if (depth == 3)
                records.last().append(elementName, text);
            --depth;
            break;
        default:
            break;
        }
    }
    // The loop also ends on an error, so a document cut off in the middle is told from a complete
    // one only here.
    if (xml.hasError())
        return malformed(fileName, xml, xml.errorString());
    return records;
}

QKResult<QList<QKContactListRecord>> QKContactListReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return listError(Unreadable, path, file.errorString());
    if (file.size() > maximumFileSize)
        return listError(
            TooLarge, path, Localized("The file is larger than %i MB.", int(maximumFileSize / (1024 * 1024))));
    // Asking for one byte past the limit lets read() notice a file that grew after the check
    // above.
    return read(file.read(maximumFileSize + 1), path);
}

void QKContactListReader::fillContact(const QKContactListRecord &record, QKContact *contact)
{
    // An absent element and an empty one look the same through this helper; the phone and contact
    // person below need the difference and ask the record directly.
    auto text = [&](const char *name) { return record.value(QString::fromUtf8(name)).value_or(QString()); };
    contact->setName(text("JMÉNO_fmy"));
    contact->setEmail(text("adresaEmail"));
    contact->setIco(text("IČO"));
    contact->setDic(text("DIČ"));
    contact->setBankID(text("č_banky"));
    contact->setBankAccountNumber(text("Č_ÚČTU"));
    // The first phone element present wins, also when it is empty.
    QString phone;
    for (const char *name : {"mobil", "telefon_1", "telefon_2"}) {
        if (const std::optional<QString> value = record.value(QString::fromUtf8(name))) {
            phone = *value;
            break;
        }
    }
    contact->setPhone(phone);
    contact->setFax(text("Fax"));
    const std::optional<QString> first = record.value(QStringLiteral("jméno"));
    const std::optional<QString> last = record.value(QStringLiteral("příjmení"));
    // With one element absent the other is used alone, without a joining space.
    if (first && last)
        contact->setContactPerson(*first + QLatin1Char(' ') + *last);
    else
        contact->setContactPerson(first ? *first : last.value_or(QString()));
    // A street text that itself ends in a line break would leave a blank line: "Dlouhá 1\n\n110 00
    // Praha" is reduced to a single break.
    QString address = text("ULICE") + QLatin1Char('\n') + text("PSČ") + QLatin1Char(' ') + text("MĚSTO");
    contact->setAddress(address.replace(QStringLiteral("\n\n"), QStringLiteral("\n")));
}

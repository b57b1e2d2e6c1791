/*
 * Parses vCard 2.1, 3.0 and 4.0 text into cards and refuses the whole input at the first error.
 * checkedText() screens the raw bytes, unfold() joins continued lines, and parseProperty() splits
 * each into name, parameters and value, still as bytes. readProperty() then undoes the transfer
 * encoding, decodes the character set, and lets applyValue() split and unescape, in that order.
 * read() holds the state between lines: the open card, the depth of cards nested in it and its
 * property count. The version chooses the escaping rules, so it takes effect from the VERSION line
 * on.
 */
#include "FimboCore/contacts/QKVCardReader.h"

#include "QKCore/Localized.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace {

QKError readError(QKVCardReader::ErrorCode code, const QString &fileName, const QString &reason)
{
    return QKError(QKVCardReader::errorDomain(), code,
        Localized("The contacts in “%@” cannot be read.", QFileInfo(fileName).fileName()), reason);
}

QKError damaged(const QString &fileName, int line)
{
    return readError(QKVCardReader::Damaged, fileName, Localized("Line %i is damaged.", line));
}

// A logical line keeps the number of its first physical line, so errors can still point into the
// file after joining.
struct Line
{
    QByteArray text; // unfolded
    int number = 0; // of its first physical line
};

// The value stays in bytes because its character set is named by the property's own parameters.
struct Property
{
    QByteArray name; // upper case, without its group
    QList<QPair<QByteArray, QByteArray>> parameters; // names upper case; a bare 2.1 value has an empty name
    QByteArray value;
};

// The index of the first `ch` outside double quotes, or -1.
qsizetype indexOutsideQuotes(const QByteArray &text, char ch, qsizetype from = 0)
{
    // The quote state starts fresh at `from`, so that position must lie outside quotes;
    // parseProperty() passes 0 or the place just after an unquoted semicolon.
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (text.at(i) == ch && !quoted)
            return i;
    }
    return -1;
}

// Runs before the property is parsed, so it searches the whole head; this covers both
// "ENCODING=QUOTED-PRINTABLE" and the bare form.
bool isQuotedPrintable(const QByteArray &head)
{
    return head.toUpper().contains("QUOTED-PRINTABLE");
}

// Appends each continuation to the last logical line, so a value may run over any number of
// physical lines.
QList<Line> unfold(const QByteArray &data)
{
    QList<Line> lines;
    const QList<QByteArray> physical = data.split('\n');
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray text = physical.at(i);
        if (text.endsWith('\r'))
            text.chop(1);
        if (!lines.isEmpty()) {
            Line &last = lines.last();
            // Looked up in the text joined so far, since the head itself may be folded before its
            // colon.
            const qsizetype colon = indexOutsideQuotes(last.text, ':');
            // A quoted-printable value of 2.1 goes on after a soft line break ("=" at the end).
            if (colon >= 0 && last.text.endsWith('=') && isQuotedPrintable(last.text.left(colon))) {
                // Tested before folding, because a leading blank after a soft break belongs to the
                // value: "a=" followed by " b" gives "a b".
                last.text.chop(1);
                last.text += text;
                continue;
            }
            if (!text.isEmpty() && (text.at(0) == ' ' || text.at(0) == '\t')) {
                // Only the one blank that marks the fold is removed: "NOTE:ab" followed by "  cd"
                // gives "NOTE:ab cd".
                last.text += text.mid(1);
                continue;
            }
        }
        // Blank lines are kept here, so the numbering stays that of the file; read() passes over
        // them.
        lines.append(Line {text, int(i + 1)});
    }
    return lines;
}

// Splits a logical line at its first unquoted colon, and the part before it at unquoted
// semicolons. For example, item1.TEL;TYPE="a;b";HOME:123 gives the name TEL, the parameters TYPE =
// a;b and a nameless HOME, and the value 123.
std::optional<Property> parseProperty(const QByteArray &text)
{
    const qsizetype colon = indexOutsideQuotes(text, ':');
    // A colon at position 0 leaves no name, which is refused like a missing colon.
    if (colon <= 0)
        return std::nullopt;
    Property property;
    property.value = text.mid(colon + 1);
    const QByteArray head = text.left(colon);
    qsizetype start = 0;
    bool first = true;
    // After the last piece `start` is one past the size, which ends the loop; a closing semicolon
    // only adds an empty piece, which is skipped.
    while (start <= head.size()) {
        qsizetype end = indexOutsideQuotes(head, ';', start);
        if (end < 0)
            end = head.size();
        const QByteArray piece = head.mid(start, end - start).trimmed();
        if (first) {
            // Whatever stands before the last dot is the property's group and is dropped.
            const qsizetype dot = piece.lastIndexOf('.');
            property.name = (dot >= 0 ? piece.mid(dot + 1) : piece).toUpper();
            if (property.name.isEmpty())
                return std::nullopt;
            first = false;
        } else if (!piece.isEmpty()) {
            const qsizetype equals = piece.indexOf('=');
            QByteArray name = equals >= 0 ? piece.left(equals).trimmed().toUpper() : QByteArray();
            QByteArray value = equals >= 0 ? piece.mid(equals + 1).trimmed() : piece;
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            property.parameters.append({name, value});
        }
        start = end + 1;
    }
    return property;
}

// The first parameter of that name wins; an absent one and an empty one both give empty bytes.
QByteArray parameter(const Property &property, const QByteArray &name)
{
    for (const auto &[key, value] : property.parameters)
        if (key == name)
            return value;
    return QByteArray();
}

bool hasBareParameter(const Property &property, const QByteArray &value)
{
    for (const auto &[key, v] : property.parameters)
        if (key.isEmpty() && v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Gives bytes, not characters: "=C3=A9" becomes two bytes that form one letter only when decoded
// as UTF-8. Soft line breaks must already be gone, as unfold() leaves them.
std::optional<QByteArray> decodeQuotedPrintable(const QByteArray &value)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != '=') {
            bytes.append(value.at(i));
            continue;
        }
        // Both digits must exist: in "=4" the second would be at index 2, past the end, so the
        // value is refused.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = hexValue(value.at(i + 1));
        const int low = hexValue(value.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return bytes;
}

// The character sets that vCard files of address books are met in; anything else is refused
// rather than guessed.
std::optional<QByteArray> supportedCharset(const QByteArray &name)
{
    const QByteArray upper = name.toUpper();
    // A property without a CHARSET parameter arrives with an empty name and is read as UTF-8,
    // which includes ASCII.
    if (upper.isEmpty() || upper == "UTF-8" || upper == "UTF8" || upper == "US-ASCII" || upper == "ASCII")
        return QByteArray("UTF-8");
    // windows-1252 agrees with ISO-8859-1 except at bytes 80 to 9F, where it has mostly printable
    // characters instead of control codes.
    if (upper == "ISO-8859-1" || upper == "LATIN1" || upper == "WINDOWS-1252" || upper == "CP1252")
        return QByteArray("windows-1252");
    if (upper == "ISO-8859-2" || upper == "LATIN2")
        return QByteArray("ISO-8859-2");
    if (upper == "WINDOWS-1250" || upper == "CP1250")
        return QByteArray("windows-1250");
    return std::nullopt;
}

// Splits at unescaped `separator`; escapes are resolved afterwards.
QStringList splitEscaped(const QString &value, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The backslash stays with its character, so unescape() can still resolve it: "a\;b;c"
        // gives the parts "a\;b" and "c".
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
        } else if (c == separator) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part is added even when empty, so the result has at least one part.
    parts.append(current);
    return parts;
}

QString unescape(const QString &value, bool legacy)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as text.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        // 2.1 escapes only the separator; a backslash there is otherwise text.
        if (legacy && next != QLatin1Char(';')) {
            // Only the backslash is consumed, and the next character takes its own turn, so
            // "C:\new" stays as it is in a 2.1 card.
            text += c;
            continue;
        }
        // Steps over the escaped character, so the second backslash of "\\n" does not begin a line
        // break.
        ++i;
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            text += QLatin1Char('\n');
        else
            text += next;
    }
    return text;
}

// Cards may leave out trailing components; a missing one reads as empty.
QString component(const QStringList &parts, qsizetype index, bool legacy)
{
    return index < parts.size() ? unescape(parts.at(index), legacy) : QString();
}

// The file's bytes without a byte order mark, or the error when they cannot be a vCard file.
QKResult<QByteArray> checkedText(const QByteArray &input, const QString &fileName)
{
    if (input.size() > QKVCardReader::maximumFileSize)
        return readError(QKVCardReader::TooLarge, fileName,
            Localized("The file is larger than %i MB.", int(QKVCardReader::maximumFileSize / (1024 * 1024))));
    // UTF-16 text, for instance, has zero bytes in its plain letters and is refused here instead
    // of failing line by line.
    if (input.contains('\0'))
        return readError(QKVCardReader::Damaged, fileName, Localized("The file is not a text file."));
    QByteArray data = input;
    // Left in place, the mark would become part of the first property's name, and BEGIN would not
    // be recognised.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    return data;
}

// Returns an empty error on success, which read() tests as false. The offending version is cut to
// 20 characters for the message.
QKError readVersion(const Property &property, QKVCard &card, const QString &fileName, int lineNumber)
{
    const QString version = QString::fromLatin1(property.value.trimmed());
    if (version != QLatin1String("2.1") && version != QLatin1String("3.0") && version != QLatin1String("4.0"))
        return readError(QKVCardReader::UnsupportedVersion, fileName,
            Localized("Line %i names vCard version “%@”, which is not supported.", lineNumber, version.left(20)));
    card.version = version;
    return {};
}

// The property's value as text: its transfer encoding undone, its character set decoded.
QKResult<QString> decodedValue(const Property &property, const QString &fileName, int lineNumber)
{
    QByteArray bytes = property.value;
    const QByteArray encoding = parameter(property, "ENCODING").toUpper();
    // The encoding may be given as a named parameter or as the bare word of 2.1.
    if (encoding == "QUOTED-PRINTABLE" || hasBareParameter(property, "QUOTED-PRINTABLE")) {
        const std::optional<QByteArray> decoded = decodeQuotedPrintable(bytes);
        if (!decoded)
            return damaged(fileName, lineNumber);
        bytes = *decoded;
    } else if (!encoding.isEmpty() && encoding != "8BIT" && encoding != "7BIT") {
        // A text property in base64 is not something address books write.
        return damaged(fileName, lineNumber);
    }
    const QByteArray charsetName = parameter(property, "CHARSET");
    const std::optional<QByteArray> charset = supportedCharset(charsetName);
    if (!charset)
        return readError(QKVCardReader::UnsupportedCharset, fileName,
            Localized("Line %i uses the character set “%@”, which is not supported.", lineNumber,
                QString::fromLatin1(charsetName.left(40))));
    // Stateless makes a character cut off at the end of the value an error, rather than something
    // kept for a further call.
    QStringDecoder decoder(charset->constData(), QStringDecoder::Flag::Stateless);
    QString value = decoder.decode(bytes);
    // isValid() is false when Qt has no converter for the character set, hasError() when the bytes
    // do not fit it.
    if (!decoder.isValid() || decoder.hasError())
        return readError(QKVCardReader::Unreadable, fileName,
            Localized("Line %i is not valid text in its character set.", lineNumber));
    // Quoted-printable line breaks are CR LF; the account keeps plain line feeds.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return value;
}

// Puts the decoded value of the property `name` into the card.
void applyValue(QKVCard &card, const QByteArray &name, const QString &value)
{
    const bool legacy = card.version == QLatin1String("2.1");
    if (name == "UID") {
        card.uid = unescape(value, legacy).trimmed();
    } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND") {
        card.kind = unescape(value, legacy).trimmed().toLower();
    } else if (name == "FN") {
        card.formattedName = unescape(value, legacy);
    } else if (name == "N") {
        // Split before unescaping, so an escaped semicolon stays inside its component.
        const QStringList parts = splitEscaped(value, QLatin1Char(';'));
        card.familyName = component(parts, 0, legacy);
        card.givenName = component(parts, 1, legacy);
    } else if (name == "NICKNAME") {
        // Later nicknames count only while the card has none, so an empty first one does not block
        // them.
        if (card.nickname.isEmpty())
            card.nickname = component(splitEscaped(value, QLatin1Char(',')), 0, legacy);
    } else if (name == "ORG") {
        card.organization = component(splitEscaped(value, QLatin1Char(';')), 0, legacy);
    } else if (name == "EMAIL") {
        card.emails.append(unescape(value, legacy));
    } else if (name == "TEL") {
        card.phones.append(unescape(value, legacy));
    } else if (name == "NOTE") {
        card.note = unescape(value, legacy);
    } else if (name == "ADR") {
        const QStringList parts = splitEscaped(value, QLatin1Char(';'));
        // The fields are filled by position, so this order must match the declaration of
        // QKVCardAddress.
        card.addresses.append(QKVCardAddress {component(parts, 0, legacy), component(parts, 1, legacy),
            component(parts, 2, legacy), component(parts, 3, legacy), component(parts, 4, legacy),
            component(parts, 5, legacy), component(parts, 6, legacy)});
    } else if (name == "CATEGORIES") {
        for (const QString &category : splitEscaped(value, QLatin1Char(','))) {
            // Trimming comes before the comparison, so "a, a" gives one category, and blank
            // entries give none.
            const QString text = unescape(category, legacy).trimmed();
            if (!text.isEmpty() && !card.categories.contains(text))
                card.categories.append(text);
        }
    } else if (name == "MEMBER" || name == "X-ADDRESSBOOKSERVER-MEMBER") {
        // The "urn:uuid:" prefix is kept here; QKVCardAddressBook strips it when it matches
        // members to people.
        card.members.append(unescape(value, legacy).trimmed());
    }
}

// One property of an open card; those the account has no use for are passed over.
QKError readProperty(const Property &property, QKVCard &card, const QString &fileName, int lineNumber)
{
    if (property.name == "VERSION")
        return readVersion(property, card, fileName, lineNumber);
    static const QList<QByteArray> used = {"UID", "KIND", "X-ADDRESSBOOKSERVER-KIND", "FN", "N", "NICKNAME", "ORG",
        "EMAIL", "TEL", "NOTE", "ADR", "CATEGORIES", "MEMBER", "X-ADDRESSBOOKSERVER-MEMBER"};
    // Passed over before decoding, so a picture in base64 or an odd character set in an unused
    // property does not refuse the card.
    if (!used.contains(property.name))
        return {};
    const QKResult<QString> value = decodedValue(property, fileName, lineNumber);
    if (!value)
        return value.error();
    applyValue(card, property.name, *value);
    return {};
}

} // namespace

QKResult<QList<QKVCard>> QKVCardReader::read(const QByteArray &input, const QString &fileName)
{
    const QKResult<QByteArray> data = checkedText(input, fileName);
    if (!data)
        return data.error();

    QList<QKVCard> cards;
    std::optional<QKVCard> card;
    int properties = 0;
    int nested = 0; // 2.1 cards embedded in a property (AGENT) are skipped
    int cardLine = 0;
    for (const Line &line : unfold(*data)) {
        if (line.text.trimmed().isEmpty())
            continue;
        const std::optional<Property> parsed = parseProperty(line.text);
        if (!parsed)
            return damaged(fileName, line.number);
        const Property &property = *parsed;
        const QByteArray upperValue = property.value.trimmed().toUpper();
        if (property.name == "BEGIN" && upperValue == "VCARD") {
            // Each nested BEGIN raises the depth and each nested END lowers it, so BEGIN, BEGIN,
            // END, END yields one card, closed by the last END.
            if (card) {
                ++nested;
                continue;
            }
            if (cards.size() >= maximumCards)
                return readError(TooLarge, fileName, Localized("The file holds more than %i contacts.", maximumCards));
            card = QKVCard();
            properties = 0;
            cardLine = line.number;
            continue;
        }
        if (property.name == "END" && upperValue == "VCARD") {
            if (!card)
                return damaged(fileName, line.number);
            if (nested > 0) {
                --nested;
                continue;
            }
            cards.append(*card);
            card.reset();
            continue;
        }
        // Between cards only blank lines are allowed; any property there refuses the file.
        if (!card)
            return damaged(fileName, line.number);
        // Lines of a nested card have been parsed by now, so a malformed one still refuses the
        // file, but they are neither counted nor stored.
        if (nested > 0)
            continue;
        if (++properties > maximumPropertiesPerCard)
            return damaged(fileName, line.number);
        if (QKError error = readProperty(property, *card, fileName, line.number))
            return error;
    }
    // Names the line of the open card's BEGIN, since the end of the input would not tell which
    // contact is incomplete.
    if (card)
        return readError(Damaged, fileName, Localized("The contact that begins on line %i does not end.", cardLine));
    // Reached with empty input or blank lines only, as any other line outside a card has already
    // been refused.
    if (cards.isEmpty())
        return readError(Empty, fileName, Localized("The file holds no vCard."));
    return cards;
}

QKResult<QList<QKVCard>> QKVCardReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readError(Unreadable, path, file.errorString());
    // Checked before reading, so an oversized file is not loaded into memory.
    if (file.size() > maximumFileSize)
        return readError(
            TooLarge, path, Localized("The file is larger than %i MB.", int(maximumFileSize / (1024 * 1024))));
    // One byte past the bound tells a file that grew while read.
    return read(file.read(maximumFileSize + 1), path);
}

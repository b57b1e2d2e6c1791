/*
 * Stored template text and displayed text are converted into each other here. On the way in, one
 * pass per field kind replaces tokens in a shared string with U+FFFC characters, each with an
 * attachment at its position; on the way out, each attachment is written back as its token. A
 * token whose number names no field stays plain text in both directions.
 */
#include "ui/modules/printeditor/fields/QKAttributedStringWithAttachmentsTransformer.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Prefix and suffix are escaped because "$" would otherwise act as an end anchor and document
// tokens would not match. At least one digit is required, so "__$$$$__" stays text.
QRegularExpression tokenPattern(QKFieldType type)
{
    return QRegularExpression(QRegularExpression::escape(QKFieldTypeTokenPrefix(type)) + QStringLiteral("[0-9]+")
        + QRegularExpression::escape(QKFieldTypeTokenSuffix(type)));
}

} // namespace

QVariant QKAttributedStringWithAttachmentsTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<QKAttributedText>())
        return value;
    return QVariant::fromValue(attributedText(value.toString()));
}

QVariant QKAttributedStringWithAttachmentsTransformer::reverseTransformedValue(
    const QVariant &value, QKError *error) const
{
    Q_UNUSED(error);
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<QKAttributedText>())
        return storedText(value.value<QKAttributedText>());
    return value.toString();
}

QKAttributedText QKAttributedStringWithAttachmentsTransformer::attributedText(const QString &storedText)
{
    QKAttributedText string(storedText);
    for (const QKFieldType type : {QKFieldType::document, QKFieldType::general, QKFieldType::preferences})
        _replacePlaceholdersWithRegexString(tokenPattern(type), QKFieldTypeTokenPrefix(type), type, string);
    return string;
}

void QKAttributedStringWithAttachmentsTransformer::_replacePlaceholdersWithRegexString(
    const QRegularExpression &regex, const QString &prefix, QKFieldType fieldType, QKAttributedText &string)
{
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = regex.match(string.text, from);
        if (!match.hasMatch())
            return;
        const qsizetype start = match.capturedStart();
        const qsizetype length = match.capturedLength();
        // The match holds prefix, digits and suffix in one piece, so the digits are counted again
        // from behind the prefix. isDigit() also accepts digits of other scripts; the limit of 128
        // keeps to the ASCII ones the pattern matches.
        QStringView digits = QStringView(string.text).mid(start + prefix.size());
        qsizetype count = 0;
        while (count < digits.size() && digits[count].isDigit() && digits[count].unicode() < 128)
            ++count;
        bool ok = false;
        const qlonglong number = digits.first(count).toLongLong(&ok);
        // The attachment stores a qint16, so 32768 and above are refused here instead of wrapping
        // to another number in the cast below. A number too long for qlonglong leaves ok false and
        // is refused as well.
        const bool inRange = ok && number <= std::numeric_limits<qint16>::max();
        const QString title = inRange ? QKFieldTypeFieldTitle(fieldType, int(number)) : QString();
        if (title.isNull()) {
            // Names no field: kept as written, and the search goes on behind it.
            from = start + length;
            continue;
        }
        // For "A __$$12$$__" the match starts at 2 and is 10 long: the token is cut out, the
        // placeholder goes in at 2 and the search resumes at 3. Attachments from earlier passes
        // that lie behind it move along.
        string.replace(start, length, QString());
        string.insertAttachment(start, QKFieldTextAttachment(fieldType, qint16(number), title));
        from = start + 1;
    }
}

QString QKAttributedStringWithAttachmentsTransformer::storedText(const QKAttributedText &displayedText)
{
    // Without attachments no U+FFFC can stand for a field, so all of them are removed at once.
    if (displayedText.text.isEmpty() || !displayedText.containsAttachments())
        return QString(displayedText.text).remove(QKAttributedText::ObjectReplacementCharacter);
    QString result;
    // The shortest token has 9 characters (4 + 1 + 4) and replaces one, hence 8 more per
    // attachment. Longer numbers merely make the string grow.
    result.reserve(displayedText.text.size() + 8 * displayedText.attachments.size());
    for (qsizetype i = 0; i < displayedText.text.size(); ++i) {
        const QChar c = displayedText.text[i];
        if (c != QKAttributedText::ObjectReplacementCharacter) {
            result += c;
            continue;
        }
        const auto attachment = displayedText.attachments.constFind(i);
        if (attachment != displayedText.attachments.cend())
            result += attachment->token();
    }
    return result;
}

void QKAttributedStringWithAttachmentsTransformer::registerTransformer()
{
    registerTransformerClass<QKAttributedStringWithAttachmentsTransformer>(
        QStringLiteral("QKAttributedStringWithAttachmentsTransformer"));
}

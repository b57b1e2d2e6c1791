/*
 * Cleans and tests text before it enters a payload, returning copies and leaving the argument
 * alone.
 */
#include "FimboCore/printing/qr/QKPaymentQRText.h"

QString QKPaymentQRText::withoutControlCharacters(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // The two separators are named because their category is not Other_Control.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return result;
}

QString QKPaymentQRText::folded(const QString &text)
{
    // Decomposing splits "ř" into "r" and a mark, which the loop drops. The last step recomposes
    // what was split without such a mark, such as Korean syllables.
    const QString decomposed = withoutControlCharacters(text).normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    }
    return result.normalized(QString::NormalizationForm_C);
}

QString QKPaymentQRText::truncated(const QString &text, int maximumLength)
{
    if (text.size() <= maximumLength)
        return text;
    int length = maximumLength;
    // With a limit of 140, a pair starting at index 139 is left out whole, giving 139 units.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

bool QKPaymentQRText::isDigits(const QString &text, int maximumLength)
{
    if (text.isEmpty() || text.size() > maximumLength)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString QKPaymentQRText::compacted(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            result.append(c.toUpper());
    }
    return result;
}

/*
 * Reads numbers from the start of a text and reworks texts for URLs, file names, display and
 * search. Both number readers skip white space through skipSpace and take ASCII digits only, so a
 * digit of another script ends the number. The functions keep no state between calls.
 */
#include "QKCore/QKStringHelpers.h"

#include <QUrl>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipSpace(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

} // namespace

std::optional<qint64> integerValue(const QString &text)
{
    qsizetype i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulated negatively: the negative range holds one more number than the positive one.
    qint64 value = 0;
    // Each step computes value * 10 - digit, so "12" goes 0, -1, -12. An overflow in either
    // operation refuses the whole text, and "-9223372036854775808" still fits.
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        if (__builtin_mul_overflow(value, 10, &value)
            || __builtin_sub_overflow(value, text[i].unicode() - u'0', &value))
            return std::nullopt;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart, so negating it would overflow:
    // "9223372036854775808" is refused here, while the same digits after a minus were returned
    // above.
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

double doubleValue(const QString &text)
{
    // The longest prefix that reads as a number; std::from_chars ignores the C locale, which
    // a Czech desktop sets to a decimal comma.
    qsizetype i = skipSpace(text);
    std::string number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        // Only a minus is copied, because std::from_chars does not accept a leading plus.
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    bool sawDigit = false;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i, sawDigit = true)
        number += char(text[i].unicode());
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i, sawDigit = true)
            number += char(text[i].unicode());
    }
    if (!sawDigit)
        return 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // The exponent is gathered apart and joined only when it has a digit, so "12e" and "12e+"
        // still read as 12.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            exponent += char(text[j++].unicode());
        if (j < text.size() && isAsciiDigit(text[j])) {
            for (; j < text.size() && isAsciiDigit(text[j]); ++j)
                exponent += char(text[j].unicode());
            number += exponent;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero, keeping the sign.
        const bool negative = number.front() == '-';
        const qsizetype e = qsizetype(number.find('e'));
        const bool tiny = e != qsizetype(std::string::npos) && number[size_t(e) + 1] == '-';
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return error == std::errc() ? value : 0;
}

QString deletingPrefix(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString encodingIllegalURLCharacters(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$&'()*+,;=:@")));
}

QString truncatingMiddle(const QString &text, int maximumLength)
{
    if (text.size() <= maximumLength)
        return text;
    if (maximumLength <= 0)
        return QString();
    const QChar ellipsis(0x2026);
    // One unit is set aside for the ellipsis, and the head gets the odd one: a limit of 6 keeps 5
    // units, 3 in front and 2 at the end.
    const qsizetype kept = maximumLength - 1;
    qsizetype head = (kept + 1) / 2;
    qsizetype tail = kept - head;
    // A cut inside a surrogate pair would leave half a character, so that half is dropped too. The
    // result can then be one or two units shorter than the limit.
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.left(head) + ellipsis + text.right(tail);
}

QString safeFileName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        name.append(separator || c.category() == QChar::Other_Control ? QLatin1Char('-') : c);
    }
    // Dots and blanks are skipped in one loop because they can alternate: ". .name" becomes
    // "name". Trimming alone would stop at the first dot.
    qsizetype start = 0;
    while (start < name.size() && (name.at(start) == QLatin1Char('.') || name.at(start).isSpace()))
        ++start;
    return name.mid(start).trimmed();
}

QString foldedForSearch(const QString &text)
{
    // Decomposition has to come first: it splits "Š" into "S" and a combining caron, which the
    // loop can then drop. A precomposed letter is no mark and would keep its accent.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        result.append(c);
    }
    return result.toCaseFolded();
}

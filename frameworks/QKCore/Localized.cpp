/*
 * Looks up a text through Qt's translators and fills its printf-like placeholders from a list of
 * variants. QKFormatString() walks the format once, parses each placeholder into a Directive and
 * picks the argument by position or in turn. converted() then turns that argument into text with
 * the helper that suits the conversion letter, and padded() applies sign and width last. An
 * argument's own type decides how it is read, so a mismatch between letter and variant is
 * converted and not read as raw memory. The only state kept between calls is the set of formats
 * already logged, which a mutex guards.
 */
#include "QKCore/Localized.h"

#include "QKCore/QKDecimal.h"
#include "QKCore/QKLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QSet>

namespace {

// One log line per faulty format, however often a list rebuild asks for it.
void logMissingArgument(const QString &format, int index)
{
    // Both statics are shared by all threads; the mutex guards the set, while the language itself
    // makes their first initialization thread-safe.
    static QMutex mutex;
    static QSet<QString> reported;
    {
        // The inner block releases the mutex before QK_LOG runs, so logging never happens under
        // the lock.
        QMutexLocker locker(&mutex);
        if (reported.contains(format))
            return;
        reported.insert(format);
    }
    // `index` counts from zero, the message from one. Since the set holds only the format, a
    // format that lacks two arguments is logged just for the first.
    QK_LOG(QStringLiteral("Missing argument %1 for format \"%2\"").arg(index + 1).arg(format));
}

bool isDecimal(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QKDecimal>();
}

bool isFloatingPoint(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Text for %@ and %s. An invalid or null variant gives an empty string, a bool gives "1" or "0"
// instead of Qt's "true" and "false", and a floating-point value gets the fewest digits that read
// back as the same number, so 0.1 stays "0.1".
QString objectText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (isDecimal(value))
        return value.value<QKDecimal>().toString();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isFloatingPoint(value))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODate);
    return value.toString();
}

// Integer for the whole-number and character conversions. A double loses its fraction towards
// zero, so 2.9 gives 2 and -2.9 gives -2; a string is parsed as a decimal first and counts as 0
// when it is not a number.
long long integerValue(const QVariant &value)
{
    if (isDecimal(value))
        return value.value<QKDecimal>().toLongLong();
    if (isFloatingPoint(value))
        return static_cast<long long>(value.toDouble());
    if (value.metaType().id() == QMetaType::QString) {
        const QKDecimal parsed = QKDecimal::fromString(value.toString());
        return parsed.isNaN() ? 0 : parsed.toLongLong();
    }
    return value.toLongLong();
}

// Fixed decimals without ever passing an exact value through double.
QString fixedText(const QVariant &value, int decimals)
{
    if (isDecimal(value))
        return value.value<QKDecimal>().toString(decimals);
    if (isFloatingPoint(value))
        return QString::number(value.toDouble(), 'f', decimals);
    if (value.metaType().id() == QMetaType::QString) {
        const QKDecimal parsed = QKDecimal::fromString(value.toString());
        // Text that is not a number is shown as zero with the requested decimals, never as a NaN
        // text.
        return (parsed.isNaN() ? QKDecimal() : parsed).toString(decimals);
    }
    if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::ULong)
        return QString::number(value.toDouble(), 'f', decimals);
    return QKDecimal(value.toLongLong()).toString(decimals);
}

struct Directive
{
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    int width = 0;
    // -1 means that no precision was given, which converted() replaces by 6. A bare "." sets 0, so
    // "%.f" shows no decimals.
    int precision = -1;
    bool wide = false; // l, ll, q, z, t, j
    bool half = false; // h, hh
};

// Adds the sign, then fills up to the width; longer text is never cut. With width 6 and zeroPad,
// "-42" becomes "-00042"; with leftAlign it becomes "-42" and three spaces.
QString padded(QString text, const Directive &directive, bool numeric)
{
    if (numeric && !text.startsWith(QLatin1Char('-'))) {
        if (directive.plusSign)
            text.prepend(QLatin1Char('+'));
        else if (directive.spaceSign)
            text.prepend(QLatin1Char(' '));
    }
    if (text.size() >= directive.width)
        return text;
    const qsizetype missing = directive.width - text.size();
    // Tested before zeroPad, so "-" wins when a placeholder has both flags; zeros on the right
    // would change the number.
    if (directive.leftAlign)
        return text + QString(missing, QLatin1Char(' '));
    if (directive.zeroPad && numeric) {
        // The zeros go between sign and digits, so a leading sign or space has to be split off
        // first.
        const qsizetype signLength = (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))
                                         || text.startsWith(QLatin1Char(' ')))
            ? 1
            : 0;
        return text.left(signLength) + QString(missing, QLatin1Char('0')) + text.mid(signLength);
    }
    return QString(missing, QLatin1Char(' ')) + text;
}

QString converted(QChar conversion, const QVariant &value, const Directive &directive)
{
    switch (conversion.unicode()) {
    case '@':
    case 's':
    case 'S':
        return padded(objectText(value), directive, false);
    case 'd':
    case 'i':
        return padded(QString::number(integerValue(value)), directive, true);
    case 'u': {
        const long long v = integerValue(value);
        // Without a length modifier the value is cut to 32 bits: -1 shows as 4294967295 with %u
        // and as 18446744073709551615 with %lu.
        return padded(directive.wide ? QString::number(static_cast<unsigned long long>(v))
                                     : QString::number(static_cast<unsigned int>(v)),
            directive, true);
    }
    case 'x':
    case 'X': {
        const long long v = integerValue(value);
        QString text = directive.wide ? QString::number(static_cast<unsigned long long>(v), 16)
                                      : QString::number(static_cast<unsigned int>(v), 16);
        return padded(conversion == QLatin1Char('X') ? text.toUpper() : text, directive, true);
    }
    case 'o':
        return padded(QString::number(static_cast<unsigned long long>(integerValue(value)), 8), directive, true);
    case 'c':
    case 'C': {
        const uint code = static_cast<uint>(integerValue(value));
        // Code 0 yields an empty string, so no NUL character gets into the text.
        return padded(
            code ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1) : QString(), directive, false);
    }
    case 'f':
    case 'F':
        return padded(fixedText(value, directive.precision < 0 ? 6 : directive.precision), directive, true);
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        const double v = isDecimal(value) ? value.value<QKDecimal>().toDouble() : value.toDouble();
        return padded(QString::number(v, conversion.toLatin1(), directive.precision < 0 ? 6 : directive.precision),
            directive, true);
    }
    default:
        return {};
    }
}

bool isConversion(QChar c)
{
    return QStringLiteral("@sSdiuxXocCfFeEgG").contains(c);
}

} // namespace

// Builds the text in one pass over `format`. Example: "%2$05.1f" with the arguments "a" and
// 3.14159 gives position 1, zeroPad, width 5 and precision 1; fixedText() returns "3.1" and
// padded() makes it "003.1".
QString QKFormatString(const QString &format, const QVariantList &arguments)
{
    QString result;
    result.reserve(format.size() + 16);
    int nextArgument = 0;
    const qsizetype length = format.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            continue;
        }
        const qsizetype start = i;
        qsizetype j = i + 1;
        if (j < length && format.at(j) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            i = j;
            continue;
        }
        // Positional argument: digits followed by '$'.
        int position = -1;
        {
            // Looks ahead with `k` and moves `j` only when a '$' follows the digits. In "%12d"
            // none does, so `j` stays put and the 12 is read again below as the width.
            qsizetype k = j;
            int number = 0;
            while (k < length && format.at(k).isDigit() && k - j < 4)
                number = number * 10 + format.at(k++).digitValue();
            if (k > j && k < length && format.at(k) == QLatin1Char('$') && number > 0) {
                position = number - 1;
                j = k + 1;
            }
        }
        Directive directive;
        for (; j < length; ++j) {
            const QChar flag = format.at(j);
            if (flag == QLatin1Char('-'))
                directive.leftAlign = true;
            else if (flag == QLatin1Char('0'))
                directive.zeroPad = true;
            else if (flag == QLatin1Char('+'))
                directive.plusSign = true;
            else if (flag == QLatin1Char(' '))
                directive.spaceSign = true;
            else if (flag != QLatin1Char('#') && flag != QLatin1Char('\''))
                break;
        }
        // The bound keeps the width at four digits at most, so it cannot overflow. A leading zero
        // never gets here because the flag loop took it. A digit left over is no conversion
        // letter, and the placeholder is then kept as plain text.
        while (j < length && format.at(j).isDigit() && directive.width < 1000)
            directive.width = directive.width * 10 + format.at(j++).digitValue();
        if (j < length && format.at(j) == QLatin1Char('.')) {
            ++j;
            directive.precision = 0;
            while (j < length && format.at(j).isDigit() && directive.precision < 100)
                directive.precision = directive.precision * 10 + format.at(j++).digitValue();
        }
        while (j < length && QStringLiteral("lhqLztj").contains(format.at(j))) {
            if (format.at(j) == QLatin1Char('h'))
                directive.half = true;
            else
                directive.wide = true;
            ++j;
        }
        if (j >= length || !isConversion(format.at(j))) {
            // Not a placeholder we know: keep the text as written.
            result += format.mid(start, j - start);
            // The loop's ++i continues at `j`, so the character that stopped the parse is examined
            // afresh and may itself be a '%'. In "5% tax" the parser takes the space as a flag and
            // the 't' as a length modifier, stops at 'a', and copies "% t" unchanged.
            i = j - 1;
            continue;
        }
        // A positional placeholder does not advance the counter: in "%2$@ %@" the second
        // placeholder takes the first argument.
        const int index = position >= 0 ? position : nextArgument++;
        // A placeholder without an argument adds nothing to the result, and the text around it
        // stays.
        if (index < arguments.size())
            result += converted(format.at(j), arguments.at(index), directive);
        else
            logMissingArgument(format, index);
        i = j;
    }
    return result;
}

QString Localized(const char *key)
{
    // Without arguments the text is shown as translated: a lone "%" is not a placeholder.
    return QCoreApplication::translate("Localizable", key);
}

// The template overload of Localized() ends up here. Placeholders are read from the translated
// text, not from the key, so a translation can reorder its arguments with the %1$@ form.
QString LocalizedWithArguments(const char *key, const QVariantList &arguments)
{
    return QKFormatString(QCoreApplication::translate("Localizable", key), arguments);
}

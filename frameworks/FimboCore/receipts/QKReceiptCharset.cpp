/*
 * Converts text to the characters a receipt printer can show, and those to single bytes.
 * printable() comes first and picks asciiOf() or latin2Of(); encode() then writes exactly one byte
 * for each QChar, so the length layout measured is the length printed. Latin-2 looks characters up
 * in the cp852 table in both steps and falls back on asciiOf() for those it lacks.
 */
#include "FimboCore/receipts/QKReceiptCharset.h"

#include <array>

namespace {

// Unicode of the bytes 0x80–0xFF of code page 852.
// clang-format off
constexpr std::array<char16_t, 128> cp852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};
// clang-format on

int cp852Byte(char16_t unicode)
{
    // The position gives the byte: the first entry is 0x80 and the last, at index 127, is 0xFF.
    // The order of the table must therefore not change.
    for (int i = 0; i < int(cp852.size()); ++i) {
        if (cp852[std::size_t(i)] == unicode)
            return 0x80 + i;
    }
    // Plain ASCII is not in the table either, so callers test for it before they ask.
    return -1;
}

// Letters whose decomposition leaves no plain letter.
QString asciiReplacement(char16_t c)
{
    switch (c) {
    case u'ß':
        return QStringLiteral("ss");
    case u'Ł':
        return QStringLiteral("L");
    case u'ł':
        return QStringLiteral("l");
    case u'Đ':
        return QStringLiteral("D");
    case u'đ':
        return QStringLiteral("d");
    case u'€':
        return QStringLiteral("EUR");
    case u'–':
    case u'—':
        return QStringLiteral("-");
    case u'„':
    case u'“':
    case u'”':
        return QStringLiteral("\"");
    case u'‚':
    case u'‘':
    case u'’':
        return QStringLiteral("'");
    case 0x00A0:
        return QStringLiteral(" ");
    // Empty means that there is no replacement, and asciiOf() then writes "?".
    default:
        return QString();
    }
}

QString asciiOf(QStringView text)
{
    QString result;
    result.reserve(text.size());
    // The decomposition splits "ř" into "r" and a combining caron; the loop keeps the letter and
    // drops the mark. The mark has to be tested before the replacements, or it would print as "?".
    // The result can be longer than the text, as "ß" becomes "ss".
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    for (QChar c : decomposed) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            result.append(u' ');
        else if (u < 0x80)
            result.append(c);
        else if (c.category() == QChar::Mark_NonSpacing)
            continue;
        else if (const QString replacement = asciiReplacement(u); !replacement.isEmpty())
            result.append(replacement);
        else
            result.append(u'?');
    }
    return result;
}

QString latin2Of(QStringView text)
{
    QString result;
    result.reserve(text.size());
    // Composed, so "u" with a combining ring finds "ů" in the table.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    // A character from the table stays as it is until encode(). Others go through asciiOf() one at
    // a time, so "€" becomes "EUR" and a combining mark that found no composed form disappears.
    for (QChar c : composed) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            result.append(u' ');
        else if (u < 0x80 || cp852Byte(u) >= 0)
            result.append(c);
        else
            result.append(asciiOf(QStringView(&c, 1)));
    }
    return result;
}

} // namespace

QString QKReceiptCharset::printable(QStringView text, QKReceiptEncoding encoding)
{
    return encoding == QKReceiptEncoding::Latin2 ? latin2Of(text) : asciiOf(text);
}

QByteArray QKReceiptCharset::encode(QStringView printable, QKReceiptEncoding encoding)
{
    QByteArray bytes;
    bytes.reserve(printable.size());
    for (QChar c : printable) {
        const char16_t u = c.unicode();
        // Control characters and 0x7F fail this test and are not in the table, so they come out as
        // "?" even in a text that did not pass through printable().
        if (u >= 0x20 && u < 0x7F) {
            bytes.append(char(u));
            continue;
        }
        const int byte = encoding == QKReceiptEncoding::Latin2 ? cp852Byte(u) : -1;
        bytes.append(byte >= 0 ? char(byte) : '?');
    }
    return bytes;
}

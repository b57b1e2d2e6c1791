/*
 * Holds the steps shared by the readers of bank files, from bytes to typed fields. readFile bounds
 * the input, decodedText picks the encoding and rejects binary content, and lines splits the
 * result while keeping positions usable as line numbers. The field parsers return nullopt for text
 * they do not accept and leave the wording to the caller, while the file-level steps build their
 * errors through error and lineError.
 */
#include "FimboCore/bankfiles/QKBankFileText.h"

#include "FimboCore/bankfiles/QKBankStatementFile.h"
#include "QKCore/Localized.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace {

// windows-1250 above 0x7F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 128> windows1250
    = {0x20AC, 0, 0x201A, 0, 0x201E, 0x2026, 0x2020, 0x2021, 0, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E,
        0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC,
        0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F,
        0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C,
        0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6,
        0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4,
        0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148,
        0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

bool isRefusedControl(char16_t c)
{
    // Covers the controls below space except tab and line ends, then DEL and the range 0x80 to
    // 0x9F. The last can only come from UTF-8 input, since the table above maps no byte there.
    return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

QKResult<QString> decoded(QByteArray data, const QString &fileName, const std::array<char16_t, 128> &eightBit)
{
    // Works on its own copy, so the caller's bytes stay as they are. Only one end mark is dropped;
    // another before it is refused as a control character.
    if (data.endsWith('\x1A'))
        data.chop(1);
    // Comes before decoding, so text in UTF-16, where ASCII characters carry a zero byte, is
    // reported as binary instead of as a stray control character.
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0)
        return QKBankFileText::error(
            fileName, Localized("The file holds binary data (a NUL byte at offset %li), not text.", (long)nul));

    QString text;
    // Stateless makes a sequence cut off at the end of the data count as an error, where a decoder
    // with state would wait for more bytes. Pure ASCII takes this branch, with the same result as
    // the other one.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString asUTF8 = utf8.decode(data);
    if (!utf8.hasError() && !asUTF8.contains(QChar::ReplacementCharacter)) {
        if (asUTF8.startsWith(QChar(0xFEFF)))
            asUTF8.remove(0, 1);
        text = asUTF8;
    } else {
        text.reserve(data.size());
        for (qsizetype i = 0; i < data.size(); ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            // The table starts at 0x80, so byte 0x9E reads entry 0x1E. A zero can only mean an
            // undefined byte, as NUL bytes were refused above.
            const char16_t c = byte < 0x80 ? char16_t(byte) : eightBit[byte - 0x80];
            if (c == 0)
                return QKBankFileText::error(fileName,
                    Localized("The file is neither UTF-8 nor in a Czech code page (byte 0x%@ at offset %li).",
                        QString::number(byte, 16).toUpper(), (long)i));
            text.append(QChar(c));
        }
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isRefusedControl(text[i].unicode())) {
            const int line = int(QStringView(text).left(i).count(u'\n')) + 1;
            return QKBankFileText::lineError(fileName, line,
                Localized("The text holds the control character U+%@.",
                    QStringLiteral("%1").arg(int(text[i].unicode()), 4, 16, QChar(u'0')).toUpper()));
        }
    }
    return text;
}

} // namespace

QKResult<QByteArray> QKBankFileText::readFile(const QString &path)
{
    const QString name = displayName(path);
    QFile file(path);
    const QFileInfo info(path);
    // Tested before opening, so that a folder gets its own message and not the system's.
    if (info.isDir())
        return error(name, Localized("It is a folder, not a file."));
    if (!file.open(QIODevice::ReadOnly))
        return error(name, Localized("The file cannot be opened: %@", file.errorString()));
    // Spares reading a file that reports itself too large. A file of exactly the limit passes here
    // and below.
    if (file.size() > QKBankStatementFile::MaximumFileSize)
        return error(name,
            Localized("The file is larger than %i MB, more than any bank statement.",
                int(QKBankStatementFile::MaximumFileSize / (1024 * 1024))));
    // Read one byte past the limit, in case the size lied (a pipe, a growing file).
    QByteArray data = file.read(QKBankStatementFile::MaximumFileSize + 1);
    if (data.size() > QKBankStatementFile::MaximumFileSize)
        return error(name,
            Localized("The file is larger than %i MB, more than any bank statement.",
                int(QKBankStatementFile::MaximumFileSize / (1024 * 1024))));
    // A failed read can return no bytes or only some, which would look like an empty or shorter
    // file; the error state tells them apart.
    if (file.error() != QFileDevice::NoError)
        return error(name, Localized("The file cannot be opened: %@", file.errorString()));
    return data;
}

QKResult<QString> QKBankFileText::decodedText(const QByteArray &data, const QString &fileName)
{
    return decoded(data, fileName, windows1250);
}

QStringList QKBankFileText::lines(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList result = text.split(lineEnd);
    while (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

QKError QKBankFileText::error(const QString &fileName, const QString &reason)
{
    // Domain and code are the same for every refusal, so only the reason tells them apart.
    return QKError(QKBankStatementFile::errorDomain(), 1,
        Localized("The bank statement “%@” cannot be imported.", fileName), reason);
}

QKError QKBankFileText::lineError(const QString &fileName, int line, const QString &reason)
{
    return error(fileName, Localized("Line %i: %@", line, reason));
}

std::optional<QDate> QKBankFileText::dateDDMMYY(QStringView text)
{
    if (text.size() != 6)
        return std::nullopt;
    // isDigit also accepts digits of other scripts, hence the ASCII limit.
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return std::nullopt;
    const int day = text.mid(0, 2).toInt();
    const int month = text.mid(2, 2).toInt();
    const int yy = text.mid(4, 2).toInt();
    // "290224" is 29 February 2024 and "311299" is 31 December 1999. "290223" names no real day
    // and "000000" has month 0, so both give nullopt; a caller for whom zeros mean "no date" has
    // to test for them first.
    const QDate date(yy < 70 ? 2000 + yy : 1900 + yy, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> QKBankFileText::dateCzech(QStringView text)
{
    static const QRegularExpression czech(QStringLiteral("^(\\d{1,2})\\.\\s?(\\d{1,2})\\.\\s?(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString trimmed = text.trimmed().toString();
    // Stays null, and so invalid, when neither pattern matches; a matching text with an impossible
    // day ends the same way. "5. 3. 2024" gives 5 March 2024.
    QDate date;
    if (const QRegularExpressionMatch m = czech.match(trimmed); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const QRegularExpressionMatch m = iso.match(trimmed); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QKDecimal> QKBankFileText::hundredths(QStringView digits)
{
    // Eighteen digits are the most that surely fit a long long, so the loop cannot overflow.
    // "000000012345" gives 123.45, while an empty field is refused and not read as zero.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return QKDecimal(value, 2);
}

std::optional<QKDecimal> QKBankFileText::signedAmount(QStringView text)
{
    // Groups after the first must have exactly three digits, so "1 23" is refused. Comma and dot
    // are both decimal marks: "1.234" is one and a fraction, and "1.234,50" does not match.
    static const QRegularExpression amount(QStringLiteral("^([+-]?)(\\d{1,3}(?:[ \\x{00A0}\\x{202F}']\\d{3})+|\\d+)?"
                                                          "(?:[.,](\\d+))?$"));
    QString t = text.trimmed().toString();
    if (t.startsWith(u'='))
        t.remove(0, 1);
    if (t.size() > 40)
        return std::nullopt;
    const QRegularExpressionMatch m = amount.match(t);
    // Every part of the pattern is optional, so an empty text or a lone sign matches and has to be
    // refused here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // Puts the amount in plain form for fromString: "1 234,5" becomes "1234.5" and "-,50" becomes
    // "-0.50".
    QString plain = m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2));
    plain.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u'\'');
    if (!m.captured(3).isEmpty())
        plain += u'.' + m.captured(3);
    const QKDecimal value = QKDecimal::fromString(plain);
    if (value.isNaN())
        return std::nullopt;
    return value;
}

std::optional<QString> QKBankFileText::symbol(QStringView text)
{
    // Padding around the digits is allowed but not between them: "0000012345" gives "12345" and
    // "12 34" is refused. A blank field gives an empty text like one of zeros, not nullopt.
    const QStringView trimmed = text.trimmed();
    qsizetype first = 0;
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (trimmed[i] < u'0' || trimmed[i] > u'9')
            return std::nullopt;
    while (first < trimmed.size() && trimmed[first] == u'0')
        ++first;
    return trimmed.mid(first).toString();
}

QString QKBankFileText::displayName(const QString &path)
{
    // Only the last part of the path, so messages do not show the folders; the file need not
    // exist.
    return QFileInfo(path).fileName();
}

#pragma once

#include "QKCore/QKDecimal.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What the bank-file readers share: reading a bounded file, deciding its encoding, splitting
// lines and reading the fields every Czech format has (dates, amounts, symbols), each strict:
// a value that does not read is an error, never a guess.
class QKBankFileText
{
public:
    // The file's bytes, or an error when it is missing, unreadable or larger than
    // QKBankStatementFile::MaximumFileSize (checked before a byte is read).
    static QKResult<QByteArray> readFile(const QString &path);

    // Text in UTF-8 (a BOM is dropped) when the bytes are valid UTF-8, else windows-1250.
    // Refused: a NUL byte, a byte windows-1250 leaves undefined, and control characters other
    // than tab and line ends (one DOS end-of-file mark at the end is dropped).
    static QKResult<QString> decodedText(const QByteArray &data, const QString &fileName);

    // Lines split at CR LF, LF or CR; trailing empty lines dropped.
    static QStringList lines(const QString &text);

    // The error of a refused file: names the file, then says why.
    static QKError error(const QString &fileName, const QString &reason);
    // ... at a line (1-based).
    static QKError lineError(const QString &fileName, int line, const QString &reason);

    // DDMMYY, years 00–69 in this century, 70–99 in the last.
    static std::optional<QDate> dateDDMMYY(QStringView text);
    // "D.M.YYYY" or "DD.MM.YYYY" (white space around allowed), or ISO "YYYY-MM-DD".
    static std::optional<QDate> dateCzech(QStringView text);
    // Only digits: the number of hundredths they give.
    static std::optional<QKDecimal> hundredths(QStringView digits);
    // A signed amount as Czech files write it: optional sign (or a leading "="), digits grouped
    // by spaces, no-break spaces or "'", one "," or "." before at most two decimals... or more
    // (exchange of foreign currency): every decimal is kept.
    static std::optional<QKDecimal> signedAmount(QStringView text);

    // Digits without leading zeros; "" for "0000". Other characters are refused (nullopt).
    static std::optional<QString> symbol(QStringView text);
    // The display name of the file, for messages.
    static QString displayName(const QString &path);
};

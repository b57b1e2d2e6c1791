#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The single-byte code pages a dBase table's character fields are read in. Our own tables:
// Qt's decoders do not reliably offer the DOS ones.
enum class QKDBFStringEncoding : unsigned {
    DOSLatin2 = 852, // code page 852, what DOS and FoxPro programs in Czechia wrote
    WindowsLatin2 = 1250, // code page 1250
};

namespace QKDBFStringEncodings {

// The text of `bytes`, or nothing when a byte has no character in the code page.
std::optional<QString> decode(QByteArrayView bytes, QKDBFStringEncoding encoding);
// The bytes of `text`, or nothing when a character has no byte in the code page.
std::optional<QByteArray> encode(const QString &text, QKDBFStringEncoding encoding);

// The code page a table's language-driver byte (header byte 29) names, when it is one of ours.
std::optional<QKDBFStringEncoding> encodingForLanguageDriver(unsigned char driver);

// "852", "1250": for messages.
QString name(QKDBFStringEncoding encoding);

} // namespace QKDBFStringEncodings

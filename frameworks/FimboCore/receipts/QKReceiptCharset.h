#pragma once

#include "FimboCore/receipts/QKReceiptEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text for a receipt printer, one byte per character: in ASCII the diacritics are dropped
// ("Příliš" → "Prilis"), in Latin-2 the text is code page 852. What the printer cannot show
// becomes "?", and control characters become spaces, so nothing in a text can act as a printer
// command.
class QKReceiptCharset
{
public:
    // `text` as the printer will show it, one QChar per printed character; layout measures this.
    static QString printable(QStringView text, QKReceiptEncoding encoding);
    // The bytes of a text that printable() gave for the same encoding.
    static QByteArray encode(QStringView printable, QKReceiptEncoding encoding);
};

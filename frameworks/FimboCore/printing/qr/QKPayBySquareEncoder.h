#pragma once

#include "FimboCore/printing/qr/QKPayBySquareDocument.h"
#include "FimboCore/printing/qr/QKPaymentDetails.h"
#include "FimboCore/printing/qr/QKQRMatrix.h"

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QString>

// The Slovak payment QR code (PAY by square). The document's fields, tab-separated, follow
// their CRC-32; that is compressed with raw LZMA1 (lc=3, lp=0, pb=2, 128 KiB dictionary) behind
// a two-byte header and the uncompressed length, and the whole written in base32hex. The
// compression is what makes it slow; QKSKQRCodeCache keeps the results.
class QKPayBySquareEncoder
{
public:
    // Level M, as the banking apps scan it from paper.
    static constexpr QKQRMatrix::ErrorCorrection errorCorrection = QKQRMatrix::ErrorCorrection::Medium;

    static constexpr int MaximumNoteLength = 140;
    static constexpr int MaximumReferenceLength = 35;
    static constexpr int MaximumNameLength = 70;

    // One payment order from the document's payment values.
    static QKResult<QKPayBySquareDocument> document(const QKPaymentDetails &details);

    // The checked fields joined by tabs, as they are compressed.
    static QKResult<QString> serialized(const QKPayBySquareDocument &document);
    // The text to put in the QR code.
    static QKResult<QString> encode(const QKPayBySquareDocument &document);
    static QKResult<QString> encode(const QKPaymentDetails &details);

    // RFC 4648 base32hex without padding, the last bits filled with zeros.
    static QString base32hex(const QByteArray &bytes);
    // The text that `serialized` gives, framed and compressed.
    static QKResult<QString> encodeSerialized(const QString &serialized);

private:
    static QKResult<QByteArray> compressed(const QByteArray &data);
};

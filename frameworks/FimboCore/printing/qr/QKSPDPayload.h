#pragma once

#include "FimboCore/printing/qr/QKPaymentDetails.h"
#include "FimboCore/printing/qr/QKQRMatrix.h"

#include "QKCore/QKResult.h"

#include <QString>

// The Czech payment QR code ("QR Platba", Short Payment Descriptor 1.0):
// "SPD*1.0*ACC:CZ…*AM:480.50*CC:CZK*X-VS:…*MSG:…", printed at error-correction level M.
class QKSPDPayload
{
public:
    // The format asks for level M.
    static constexpr QKQRMatrix::ErrorCorrection errorCorrection = QKQRMatrix::ErrorCorrection::Medium;

    static constexpr int MaximumMessageLength = 60;
    static constexpr int MaximumNameLength = 35;
    static constexpr int MaximumSymbolLength = 10;
    static constexpr int MaximumReferenceLength = 16;

    static QKResult<QString> make(const QKPaymentDetails &details);

    // A value as the format writes it: diacritics dropped (banks differ in showing them),
    // "*" as "%2A", at most `maximumLength` characters without cutting an escape in two.
    static QString escaped(const QString &text, int maximumLength);
};

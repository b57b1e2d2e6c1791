#pragma once

#include "FimboCore/printing/qr/QKPaymentDetails.h"
#include "QKCore/QKResult.h"

#include <QString>

#include <optional>

class QKPrintContext;

// The payment QR code a printed document carries: its format (from the setup's choice, the
// print's language and the account paid to) and its text. Documents paid in cash and cash
// documents carry none.
class QKPaymentQRCode
{
public:
    enum class Format {
        SPD, // the Czech "QR Platba"
        PayBySquare, // the Slovak code
        EPC, // the European Payments Council's SEPA credit transfer
    };

    QKPaymentQRCode() = delete;

    // Whether the printed document is paid by bank transfer, so a code makes sense on it.
    static bool isPaidByTransfer(const QKPrintContext &context);
    // Automatic: PAY by square in a Slovak print, SPD for a Czech account, EPC otherwise.
    static Format format(const QKPrintContext &context);
    static QKPaymentDetails details(const QKPrintContext &context);
    // The text to encode, or why there is none; a given format overrides the automatic one.
    static QKResult<QString> payload(const QKPrintContext &context, std::optional<Format> format = std::nullopt);
};

#pragma once

#include "QKCore/QKError.h"

#include <QString>

// Errors of the payment QR codes: the values that cannot go into a payment order, said so that
// the user can correct the document. No payload is made when one of them comes.
class QKPaymentQRError
{
public:
    enum Code {
        InvalidAccount = 1, // a Czech account number that is malformed or fails its checksum
        InvalidIBAN,
        InvalidBIC,
        InvalidAmount,
        InvalidCurrency,
        InvalidSymbol,
        MissingBeneficiary,
        PayloadTooLarge,
        EncodingFailed,
    };

    static QString domain() { return QStringLiteral("QKPaymentQRErrorDomain"); }
    static QKError make(Code code, const QString &description, const QString &reason = {});
};

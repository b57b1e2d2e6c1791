/*
 * Makes a QKError in the domain of the payment codes.
 */
#include "FimboCore/printing/qr/QKPaymentQRError.h"

QKError QKPaymentQRError::make(Code code, const QString &description, const QString &reason)
{
    return QKError(domain(), code, description, reason);
}

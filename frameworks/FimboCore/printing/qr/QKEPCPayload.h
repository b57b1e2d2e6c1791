#pragma once

#include "FimboCore/printing/qr/QKPaymentDetails.h"
#include "FimboCore/printing/qr/QKQRMatrix.h"

#include "QKCore/QKResult.h"

#include <QString>

// The SEPA credit transfer QR code of the European Payments Council ("BCD", version 002,
// UTF-8), printed at error-correction level M. It pays euros only; the Czech and Slovak
// symbols travel in the remittance text as "/VS…/SS…/KS…", the form banks of both countries
// read in SEPA payments.
class QKEPCPayload
{
public:
    // The guideline asks for level M.
    static constexpr QKQRMatrix::ErrorCorrection errorCorrection = QKQRMatrix::ErrorCorrection::Medium;

    static constexpr int MaximumNameLength = 70;
    static constexpr int MaximumRemittanceLength = 140;
    static constexpr int MaximumPayloadBytes = 331;

    static QKResult<QString> make(const QKPaymentDetails &details);
};

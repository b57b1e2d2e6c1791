#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

// What a payment QR code asks the payer's bank to pay, as plain values of the printed
// document. Each format takes what it carries and checks it against its own limits.
struct QKPaymentDetails
{
    QString account; // an IBAN or a Czech "prefix-number/bank code"
    QString bic; // optional
    QKDecimal amount; // more than zero, at most two decimals
    QString currencyCode; // ISO 4217 ("CZK", "EUR")
    QString variableSymbol; // digits only; optional, like the other symbols
    QString constantSymbol;
    QString specificSymbol;
    QString reference; // the payee's payment reference (digits); optional
    QDate dueDate; // optional
    QString message; // for the payee; shortened to what the format holds
    QString beneficiaryName;
    bool instantPayment = false; // asks for an instant transfer where the format can

    bool operator==(const QKPaymentDetails &other) const = default;
};

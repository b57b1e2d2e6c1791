#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

// One payment order of a PAY by square document. Standing orders and direct debits, which the
// format also knows, are never printed on invoices and are left out.
struct QKPayBySquarePayment
{
    struct BankAccount
    {
        QString iban;
        QString bic; // optional

        bool operator==(const BankAccount &other) const = default;
    };

    QKDecimal amount;
    QString currencyCode;
    QDate dueDate; // optional
    QString variableSymbol; // at most 10 digits
    QString constantSymbol; // at most 4 digits
    QString specificSymbol; // at most 10 digits
    QString originatorsReferenceInformation; // at most 35 characters
    QString paymentNote; // at most 140 characters
    QList<BankAccount> bankAccounts; // at least one
    QString beneficiaryName; // at most 70 characters
    QString beneficiaryAddressLine1;
    QString beneficiaryAddressLine2;

    bool operator==(const QKPayBySquarePayment &other) const = default;
};

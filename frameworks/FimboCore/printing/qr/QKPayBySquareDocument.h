#pragma once

#include "FimboCore/printing/qr/QKPayBySquarePayment.h"

#include <QList>
#include <QString>

// The "Pay" document of the Slovak by square family: an optional invoice ID and its payments.
struct QKPayBySquareDocument
{
    QString invoiceID; // optional
    QList<QKPayBySquarePayment> payments; // at least one

    bool operator==(const QKPayBySquareDocument &other) const = default;
};

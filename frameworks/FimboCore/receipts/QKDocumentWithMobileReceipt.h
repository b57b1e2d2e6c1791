#pragma once

#include "FimboCore/receipts/QKReceiptEncoding.h"

#include <QByteArray>

// A document that prints as a cash receipt on a small receipt printer: cash documents and sent
// invoices. Adopted beside QKObject.
class QKDocumentWithMobileReceipt
{
public:
    virtual ~QKDocumentWithMobileReceipt() = default;

    // The receipt's printer bytes for a printer of `lineWidth` characters in `encoding`.
    virtual QByteArray mobileReceiptData(int lineWidth, QKReceiptEncoding encoding) const = 0;
};

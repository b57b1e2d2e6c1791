#pragma once

#include "FimboCore/eet/QKEETCommunicator.h"
#include "QKCore/QKResult.h"

class QKObject;

// The sale a document reports to EET.
class QKEETPayment
{
public:
    QKEETPayment() = delete;

    // The command for a sent invoice (once paid) or a cash document: the sums per VAT level of
    // the protocol (21, 15 and 10 %; 0 % adds nothing), the total, the sale's time (now for a
    // sale of today, else the start of its day) and a new message identifier; or why the
    // document cannot be expressed as one (any other rate, an unpaid invoice, another entity).
    static QKResult<QKEETCommunicator::PaymentCommand> create(const QKObject *document);
};

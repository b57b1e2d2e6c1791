#pragma once

class QKCurrency;

// A document that may be in a foreign currency (invoices, job offers). Adopted beside QKObject.
class QKObjectWithCurrency
{
public:
    virtual ~QKObjectWithCurrency() = default;

    // None for the account's own currency.
    virtual QKCurrency *currency() const = 0;
    // The document owns its currency: a replaced one is deleted.
    virtual void setCurrency(QKCurrency *currency) = 0;
};

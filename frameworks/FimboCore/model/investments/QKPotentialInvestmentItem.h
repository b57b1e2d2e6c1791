#pragma once

#include "QKCore/QKDecimal.h"

class QKAccount;

// A line of an expense document that can go into an investment (an invoice line, a cash
// document line, a bank statement item). Entities adopt it beside QKObject.
class QKPotentialInvestmentItem
{
public:
    virtual ~QKPotentialInvestmentItem() = default;

    // Whether the line went into an investment already (`isInvestment` of the entity).
    virtual bool isInvestment_Temp() const = 0;
    virtual void setIsInvestment_Temp(bool isInvestment) = 0;
    virtual QKDecimal VATExclusive() const = 0;
    virtual QKDecimal VATInclusive() const = 0;
    virtual QKAccount *account() const = 0;
};

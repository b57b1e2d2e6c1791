#pragma once

#include "QKCore/QKDecimal.h"

#include <QList>

class QKPotentialInvestmentItem;

// What lines are worth when they are turned into an investment, and the least an investment
// may cost. A VAT payer reclaims the VAT, so its asset is worth the amount without VAT; for
// anyone else the VAT is part of the cost.
class QKInvestmentValue
{
public:
    // The least value of one investment.
    static QKDecimal minimum() { return QKDecimal(40000); }

    // The line's VAT-exclusive amount for a VAT payer, its VAT-inclusive one otherwise.
    static QKDecimal priceOfItem(const QKPotentialInvestmentItem &item, bool paysVAT);
    // The sum over the lines not invested yet; invested lines count as 0.
    static QKDecimal valueOfItems(const QList<QKPotentialInvestmentItem *> &items, bool paysVAT);
    static bool reachesMinimum(const QKDecimal &value) { return value >= minimum(); }
};

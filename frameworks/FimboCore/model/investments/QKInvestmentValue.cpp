/*
 * Prices lines for an investment with or without VAT and adds them up exactly, without rounding.
 */
#include "FimboCore/model/investments/QKInvestmentValue.h"

#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "FimboCore/money/QKMoneyRounding.h"

QKDecimal QKInvestmentValue::priceOfItem(const QKPotentialInvestmentItem &item, bool paysVAT)
{
    return paysVAT ? item.VATExclusive() : item.VATInclusive();
}

QKDecimal QKInvestmentValue::valueOfItems(const QList<QKPotentialInvestmentItem *> &items, bool paysVAT)
{
    QKDecimal value;
    for (const QKPotentialInvestmentItem *item : items) {
        // QKInvestmentItem::addSourceItem marks its line, so take the sum before adding lines
        // there.
        if (item && !item->isInvestment_Temp())
            value = value.adding(priceOfItem(*item, paysVAT), QKMoneyRounding::exact());
    }
    return value;
}

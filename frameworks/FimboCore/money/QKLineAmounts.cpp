#include "FimboCore/money/QKLineAmounts.h"

#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKPrice.h"

QKLineAmounts QKLineAmounts::compute(const QKLineInput &input)
{
    const auto exact = QKMoneyRounding::exact();
    QKLineAmounts line;
    line.grossAmount = input.unitCount.multiplying(input.unitPrice, exact);
    QKDecimal net = line.grossAmount;
    if (input.discount) {
        line.discountAmount = input.discount->amountOff(line.grossAmount);
        net = net.subtracting(line.discountAmount, exact);
    }
    net = QKMoneyRounding::lineAmount(net);

    if (!input.paysVAT) {
        line.vatPercentage = QKDecimal();
        line.VATExclusive = net;
        line.VAT = QKDecimal();
        line.VATInclusive = net;
        return line;
    }

    line.vatPercentage = input.vatPercentage;
    if (input.unitPriceType == QKUnitPriceType::VATInclusive) {
        line.VATInclusive = net;
        line.VAT = QKPrice::vatFromVATInclusive(net, input.vatPercentage, input.baseDate,
                                               QKMoneyRounding::lineAmountRule());
        line.VATExclusive = net.subtracting(line.VAT, exact);
    } else {
        line.VATExclusive = net;
        line.VAT = QKPrice::vatFromVATExclusive(net, input.vatPercentage, QKMoneyRounding::lineAmountRule());
        line.VATInclusive = net.adding(line.VAT, exact);
    }
    return line;
}

QKLineAmounts QKLineAmounts::fromVATInclusivePrice(const QKDecimal &price, const QKDecimal &vatPercentage,
                                                   const QDate &baseDate, bool paysVAT)
{
    QKLineInput input;
    input.unitPrice = price;
    input.unitPriceType = QKUnitPriceType::VATInclusive;
    input.vatPercentage = vatPercentage;
    input.baseDate = baseDate;
    input.paysVAT = paysVAT;
    return compute(input);
}

std::optional<QKUnitPriceType> QKLineAmounts::unitPriceTypeFromInt(int value)
{
    switch (value) {
    case int(QKUnitPriceType::VATExclusive):
        return QKUnitPriceType::VATExclusive;
    case int(QKUnitPriceType::VATInclusive):
        return QKUnitPriceType::VATInclusive;
    default:
        return std::nullopt;
    }
}

/*
 * Turns a line's count, price, discount and rate into its three amounts. compute() rounds the
 * discounted line once, works out the rounded VAT from that, and gets the third amount by exact
 * addition or subtraction, so the three cannot drift apart. fromVATInclusivePrice() takes the same
 * path with a count of one and no discount.
 */
#include "FimboCore/money/QKLineAmounts.h"

#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKPrice.h"

QKLineAmounts QKLineAmounts::compute(const QKLineInput &input)
{
    // Figures are kept in locals and the result is built once: writing each field and reading
    // it back at once costs more than the arithmetic.
    const auto exact = QKMoneyRounding::exact();
    const QKDecimal gross = input.unitCount.multiplying(input.unitPrice, exact);
    QKDecimal discountAmount;
    QKDecimal net = gross;
    if (input.discount) {
        discountAmount = input.discount->amountOff(gross);
        net = net.subtracting(discountAmount, exact);
    }
    // Rounded before the VAT step, so the VAT follows from the amount shown: 3 × 33.335 = 100.005
    // becomes 100.01, and 21 % of it, 21.0021, becomes 21.00.
    net = QKMoneyRounding::lineAmount(net);

    // The rate is returned as 0 whatever the line says, so document totals gather these lines
    // under the zero rate.
    if (!input.paysVAT)
        return {net, QKDecimal(), net, QKDecimal(), gross, discountAmount};

    if (input.unitPriceType == QKUnitPriceType::VATInclusive) {
        // From April 2019, 100 at 21 % holds 2100 / 121 = 17.36 of VAT, which leaves 82.64.
        const QKDecimal vat
            = QKPrice::vatFromVATInclusive(net, input.vatPercentage, input.baseDate, QKMoneyRounding::lineAmountRule());
        return {net.subtracting(vat, exact), vat, net, input.vatPercentage, gross, discountAmount};
    }
    const QKDecimal vat = QKPrice::vatFromVATExclusive(net, input.vatPercentage, QKMoneyRounding::lineAmountRule());
    return {net, vat, net.adding(vat, exact), input.vatPercentage, gross, discountAmount};
}

QKLineAmounts QKLineAmounts::fromVATInclusivePrice(
    const QKDecimal &price, const QKDecimal &vatPercentage, const QDate &baseDate, bool paysVAT)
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

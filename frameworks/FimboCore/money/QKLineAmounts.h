#pragma once

#include "FimboCore/money/QKLineDiscount.h"

#include "QKCore/QKDecimal.h"

#include <QDate>

#include <optional>

// The stored values of an invoice line's `unitPriceType`.
enum class QKUnitPriceType : int {
    VATExclusive = 0,
    VATInclusive = 1,
};

// What a line's amounts are computed from.
struct QKLineInput
{
    QKDecimal unitCount = QKDecimal(1);
    QKDecimal unitPrice;
    QKUnitPriceType unitPriceType = QKUnitPriceType::VATExclusive;
    QKDecimal vatPercentage;
    // The date whose VAT rules apply: the invoice's `baseDate`.
    QDate baseDate;
    std::optional<QKLineDiscount> discount;
    // A non-payer charges no VAT: VAT is 0 and the VAT-inclusive amount equals the exclusive one.
    bool paysVAT = true;
};

// A line's VAT-exclusive amount, VAT and VAT-inclusive amount, each rounded to 0.01 half away
// from zero, with VATExclusive + VAT == VATInclusive exactly.
//
// The line is unitCount × unitPrice less its discount, taken exactly. A VAT-exclusive line rounds
// that to its VAT-exclusive amount and adds rate % of it; a VAT-inclusive line rounds it to its
// VAT-inclusive amount and takes the VAT out of it by the rules of the base date (QKPrice).
struct QKLineAmounts
{
    QKDecimal VATExclusive;
    QKDecimal VAT;
    QKDecimal VATInclusive;
    // The rate the VAT was computed at: the line's, or 0 for a non-payer.
    QKDecimal vatPercentage;
    // unitCount × unitPrice before the discount, and what the discount took off it; exact,
    // on the unit price's footing.
    QKDecimal grossAmount;
    QKDecimal discountAmount;

    static QKLineAmounts compute(const QKLineInput &input);
    // A line whose price is one VAT-inclusive amount (cash-register and bank-statement lines).
    static QKLineAmounts fromVATInclusivePrice(
        const QKDecimal &price, const QKDecimal &vatPercentage, const QDate &baseDate, bool paysVAT = true);

    // The stored `unitPriceType`, or nothing for a value that is neither 0 nor 1.
    static std::optional<QKUnitPriceType> unitPriceTypeFromInt(int value);

    friend bool operator==(const QKLineAmounts &a, const QKLineAmounts &b)
    {
        return a.VATExclusive == b.VATExclusive && a.VAT == b.VAT && a.VATInclusive == b.VATInclusive
            && a.vatPercentage == b.vatPercentage && a.grossAmount == b.grossAmount
            && a.discountAmount == b.discountAmount;
    }
};

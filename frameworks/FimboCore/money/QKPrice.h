#pragma once

#include "FimboCore/money/QKMoneyRounding.h"

#include "QKCore/QKDecimal.h"

#include <QDate>

// A price with VAT: a VAT percentage, a VAT-exclusive and a VAT-inclusive amount that follow
// each other. The amount set last is held as given; the other one is derived from it by the
// percentage and the base date, rounded to 0.01 half away from zero, so that
// VATExclusive + VAT == VATInclusive always holds exactly.
class QKPrice
{
public:
    QKPrice() = default;
    QKPrice(const QKDecimal &vatPercentage, const QDate &baseDate);

    static QKPrice fromVATExclusive(const QKDecimal &amount, const QKDecimal &vatPercentage, const QDate &baseDate);
    static QKPrice fromVATInclusive(const QKDecimal &amount, const QKDecimal &vatPercentage, const QDate &baseDate);

    const QKDecimal &vatPercentage() const { return m_vatPercentage; }
    // Derives the other amount again from the held one.
    void setVatPercentage(const QKDecimal &percentage);

    // The date whose rules apply (for an invoice line its invoice's `baseDate`). A null date
    // is taken as today.
    const QDate &baseDate() const { return m_baseDate; }

    // True after the VAT-inclusive amount was set last.
    bool isHeldVATInclusive() const { return m_heldVATInclusive; }

    const QKDecimal &VATExclusive() const { return m_VATExclusive; }
    void setVATExclusive(const QKDecimal &amount);
    const QKDecimal &VATInclusive() const { return m_VATInclusive; }
    void setVATInclusive(const QKDecimal &amount);
    QKDecimal VAT() const;

    // A value the price carries for its owner and does not interpret (the bank-statement
    // item's second decimal value).
    const QKDecimal &secondDecimalValue() const { return m_secondDecimalValue; }
    void setSecondDecimalValue(const QKDecimal &value) { m_secondDecimalValue = value; }

    // The first day on which VAT is taken from a VAT-inclusive amount by the exact fraction
    // rate/(100+rate); before it, by that fraction rounded to four decimals.
    static QDate exactFractionStartDate();

    // VAT of a VAT-exclusive amount: rate % of it, rounded by `rule`.
    static QKDecimal vatFromVATExclusive(const QKDecimal &vatExclusive, const QKDecimal &percentage,
        const QKRoundingRule &rule = QKMoneyRounding::priceAmountRule());
    // VAT contained in a VAT-inclusive amount under the rules of `baseDate`, rounded by `rule`.
    static QKDecimal vatFromVATInclusive(const QKDecimal &vatInclusive, const QKDecimal &percentage,
        const QDate &baseDate, const QKRoundingRule &rule = QKMoneyRounding::priceAmountRule());

    friend bool operator==(const QKPrice &a, const QKPrice &b);

private:
    void derive();

    QKDecimal m_vatPercentage;
    QDate m_baseDate;
    QKDecimal m_VATExclusive;
    QKDecimal m_VATInclusive;
    QKDecimal m_secondDecimalValue;
    bool m_heldVATInclusive = false;
};

/*
 * Keeps the two amounts of a price in step and holds the formulas for VAT added to an amount or
 * contained in one. The setters store their value and call derive(), which recomputes the side
 * that was not set last. The static formulas need no object; line amounts call them too, with
 * their own rounding rule.
 */
#include "FimboCore/money/QKPrice.h"

#include "FimboCore/money/QKMoneyRounding.h"
#include "QKCore/QKToday.h"

QKPrice::QKPrice(const QKDecimal &vatPercentage, const QDate &baseDate)
    : m_vatPercentage(vatPercentage)
    , m_baseDate(baseDate)
{ }

QKPrice QKPrice::fromVATExclusive(const QKDecimal &amount, const QKDecimal &vatPercentage, const QDate &baseDate)
{
    QKPrice price(vatPercentage, baseDate);
    price.setVATExclusive(amount);
    return price;
}

QKPrice QKPrice::fromVATInclusive(const QKDecimal &amount, const QKDecimal &vatPercentage, const QDate &baseDate)
{
    QKPrice price(vatPercentage, baseDate);
    price.setVATInclusive(amount);
    return price;
}

void QKPrice::setVatPercentage(const QKDecimal &percentage)
{
    // The held side does not move: an inclusive 121 changed from 21 % to 12 % stays 121, its VAT
    // becomes 12.96 and the exclusive amount 108.04.
    m_vatPercentage = percentage;
    derive();
}

void QKPrice::setVATExclusive(const QKDecimal &amount)
{
    // The flag has to change before derive() runs, as it decides which amount is the source and
    // which is overwritten.
    m_heldVATInclusive = false;
    m_VATExclusive = amount;
    derive();
}

void QKPrice::setVATInclusive(const QKDecimal &amount)
{
    m_heldVATInclusive = true;
    m_VATInclusive = amount;
    derive();
}

QKDecimal QKPrice::VAT() const
{
    return m_VATInclusive.subtracting(m_VATExclusive, QKMoneyRounding::exact());
}

void QKPrice::derive()
{
    // The VAT is rounded and the derived amount is the held one plus or minus it, so the
    // three always add up whatever decimals the held amount has.
    if (m_heldVATInclusive) {
        const QKDecimal vat = vatFromVATInclusive(m_VATInclusive, m_vatPercentage, m_baseDate);
        m_VATExclusive = m_VATInclusive.subtracting(vat, QKMoneyRounding::exact());
    } else {
        const QKDecimal vat = vatFromVATExclusive(m_VATExclusive, m_vatPercentage);
        m_VATInclusive = m_VATExclusive.adding(vat, QKMoneyRounding::exact());
    }
}

QDate QKPrice::exactFractionStartDate()
{
    static const QDate start(2019, 4, 1);
    return start;
}

QKDecimal QKPrice::vatFromVATExclusive(
    const QKDecimal &vatExclusive, const QKDecimal &percentage, const QKRoundingRule &rule)
{
    const QKDecimal vat = vatExclusive.multiplying(percentage, QKMoneyRounding::exact()).multiplyingByPowerOf10(-2);
    return QKMoneyRounding::rounded(vat, rule);
}

QKDecimal QKPrice::vatFromVATInclusive(
    const QKDecimal &vatInclusive, const QKDecimal &percentage, const QDate &baseDate, const QKRoundingRule &rule)
{
    const QKDecimal divisor = QKDecimal(100).adding(percentage, QKMoneyRounding::exact());
    // With a null date the result depends on the day of the call, so stored documents need their
    // own date to give the same VAT again.
    const QDate day = baseDate.isNull() ? QKToday::date() : baseDate;
    if (day < exactFractionStartDate()) {
        // For 121 at 21 %, 21 / 121 rounds to 0.1736 and the VAT is 21.0056, so 21.01; the exact
        // fraction below gives 21.00.
        const QKDecimal coefficient = percentage.dividing(divisor, QKMoneyRounding::vatCoefficientRule().behavior());
        return QKMoneyRounding::rounded(vatInclusive.multiplying(coefficient, QKMoneyRounding::exact()), rule);
    }
    // One division straight to the rounding rule: the exact fraction, rounded once.
    const QKDecimal numerator = vatInclusive.multiplying(percentage, QKMoneyRounding::exact());
    // Multiplying first keeps the only inexact step in this division; rounding a quotient that was
    // already cut short could tip a value close to a half.
    return numerator.dividing(divisor, rule.behavior());
}

bool operator==(const QKPrice &a, const QKPrice &b)
{
    // The held side counts as well: two prices with equal amounts but different held sides would
    // part at the next change of rate.
    return a.m_vatPercentage == b.m_vatPercentage && a.m_baseDate == b.m_baseDate
        && a.m_VATExclusive == b.m_VATExclusive && a.m_VATInclusive == b.m_VATInclusive
        && a.m_secondDecimalValue == b.m_secondDecimalValue && a.m_heldVATInclusive == b.m_heldVATInclusive;
}

/*
 * Looks up Czech VAT rates in a fixed table, from level and date to percentage or back. Both
 * lookups return the first period in force, so a new row must not overlap another of the same
 * level or share its percentage with another level on the same day.
 */
#include "FimboCore/money/QKVATRate.h"

#include "QKCore/QKToday.h"

const QList<QKVATRate::Period> &QKVATRate::table()
{
    // Both end days are included: the first reduced rate is 15 % on 31 December 2023 and 12 % the
    // day after.
    static const QList<Period> periods = {
        {Level::Basic, QKDecimal(21), {}, {}},
        {Level::FirstReduced, QKDecimal(15), {}, QDate(2023, 12, 31)},
        {Level::FirstReduced, QKDecimal(12), QDate(2024, 1, 1), {}},
        {Level::SecondReduced, QKDecimal(10), {}, QDate(2023, 12, 31)},
        {Level::Zero, QKDecimal(0), {}, {}},
    };
    return periods;
}

std::optional<QKDecimal> QKVATRate::percentage(Level level, const QDate &date)
{
    const QDate day = date.isNull() ? QKToday::date() : date;
    for (const Period &period : table()) {
        if (period.level == level && period.isInForce(day))
            return period.percentage;
    }
    return std::nullopt;
}

std::optional<QKVATRate::Level> QKVATRate::level(const QKDecimal &percentage, const QDate &dateOfTaxableSupply)
{
    // Answered up front, so the result does not rest on how the comparison below treats NaN.
    if (percentage.isNaN())
        return std::nullopt;
    const QDate day = dateOfTaxableSupply.isNull() ? QKToday::date() : dateOfTaxableSupply;
    for (const Period &period : table()) {
        if (period.percentage == percentage && period.isInForce(day))
            return period.level;
    }
    return std::nullopt;
}

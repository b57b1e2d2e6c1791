#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>

#include <optional>

// The Czech VAT rates by date and the level each one belongs to (the control statement
// reports bases and VAT by level, not by percentage).
class QKVATRate
{
public:
    enum class Level {
        Basic, // 21 %
        FirstReduced, // 15 % until 2023, 12 % from 2024
        SecondReduced, // 10 % until 2023; merged into the first reduced rate from 2024
        Zero, // 0 %: exempt or outside the tax
    };

    // One rate of the table: its level, percentage and the days it is in force (a null date
    // means open-ended).
    struct Period
    {
        Level level;
        QKDecimal percentage;
        QDate validFrom;
        QDate validUntil;

        bool isInForce(const QDate &date) const
        {
            return (validFrom.isNull() || date >= validFrom) && (validUntil.isNull() || date <= validUntil);
        }
    };

    static const QList<Period> &table();

    // The rate of `level` on `date`, or nothing when the level does not exist that day
    // (the second reduced rate from 2024).
    static std::optional<QKDecimal> percentage(Level level, const QDate &date);
    // The level that `percentage` belongs to on `dateOfTaxableSupply`, or nothing when no rate
    // of that percentage is in force that day (10 % in 2024, a typing error like 19 %).
    // A null date is taken as today.
    static std::optional<Level> level(const QKDecimal &percentage, const QDate &dateOfTaxableSupply);
};

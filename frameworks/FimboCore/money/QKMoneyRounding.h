#pragma once

#include "QKCore/QKDecimal.h"

#include <QStringView>

// How a document's `roundedSum` (the amount to pay) is rounded: the account's rounding setting.
// The numbers are the stored values of the setting.
enum class QKRoundedSumRounding : int {
    Automatic = 0, // whole units for CZK (whole crowns), hundredths for any other currency
    WholeUnits = 1, // whole units in every currency
    Hundredths = 2, // 0.01 in every currency
};

// A rounding rule: the number of decimal places and the rounding mode.
struct QKRoundingRule
{
    int scale = 2;
    QKDecimal::RoundingMode mode = QKDecimal::RoundingMode::Plain;

    QKDecimal::Behavior behavior() const { return {mode, scale}; }
    friend bool operator==(const QKRoundingRule &a, const QKRoundingRule &b)
    {
        return a.scale == b.scale && a.mode == b.mode;
    }
};

// Every place where money is rounded, by name. Everything else in the money unit is exact:
// intermediate products and sums use `exact()` and never the process default behaviour, so
// a result does not depend on what the application set at start-up.
class QKMoneyRounding
{
public:
    // Arithmetic that keeps every digit (up to the decimal's precision).
    static QKDecimal::Behavior exact() { return {QKDecimal::RoundingMode::Plain, QKDecimal::NoScale}; }

    // 0.01, half away from zero: the rule of every stored or shown money amount.
    static QKRoundingRule hundredths() { return {2, QKDecimal::RoundingMode::Plain}; }
    // Whole units, half away from zero.
    static QKRoundingRule wholeUnits() { return {0, QKDecimal::RoundingMode::Plain}; }

    static QKRoundingRule lineAmountRule() { return hundredths(); }
    static QKRoundingRule vatPerRateRule() { return hundredths(); }
    static QKRoundingRule totalRule() { return hundredths(); }
    // The amount a price derives from the other one (VAT-exclusive from inclusive or back).
    static QKRoundingRule priceAmountRule() { return hundredths(); }
    // The coefficient rate/(100+rate) of the VAT computed from a VAT-inclusive amount under the
    // rules in force until 31 March 2019: four decimal places.
    static QKRoundingRule vatCoefficientRule() { return {4, QKDecimal::RoundingMode::Plain}; }
    // `roundedSum` of a document in `currencyAbbreviation` (the account's currency when the
    // document has none) under the account's setting.
    static QKRoundingRule roundedSumRule(QKRoundedSumRounding setting, QStringView currencyAbbreviation);
    // The setting as stored (an integer); unknown values read as Automatic.
    static QKRoundedSumRounding roundedSumRoundingFromInt(int value);

    static QKDecimal rounded(const QKDecimal &value, const QKRoundingRule &rule)
    {
        return value.rounded(rule.scale, rule.mode);
    }

    // A line's VAT-exclusive amount, VAT or VAT-inclusive amount.
    static QKDecimal lineAmount(const QKDecimal &value, const QKRoundingRule &rule = lineAmountRule())
    {
        return rounded(value, rule);
    }
    // The VAT of a rate computed from the base of that rate (VAT summaries over a whole period).
    static QKDecimal vatPerRate(const QKDecimal &value, const QKRoundingRule &rule = vatPerRateRule())
    {
        return rounded(value, rule);
    }
    // A total shown or stored: a converted amount, a balance.
    static QKDecimal total(const QKDecimal &value, const QKRoundingRule &rule = totalRule())
    {
        return rounded(value, rule);
    }
    static QKDecimal priceAmount(const QKDecimal &value, const QKRoundingRule &rule = priceAmountRule())
    {
        return rounded(value, rule);
    }
    static QKDecimal roundedSum(const QKDecimal &total, const QKRoundingRule &rule) { return rounded(total, rule); }
    static QKDecimal roundedSum(const QKDecimal &total, QKRoundedSumRounding setting, QStringView currencyAbbreviation)
    {
        return rounded(total, roundedSumRule(setting, currencyAbbreviation));
    }
};

#include "FimboCore/money/QKMoneyRounding.h"

#include <QString>

QKRoundingRule QKMoneyRounding::roundedSumRule(QKRoundedSumRounding setting, QStringView currencyAbbreviation)
{
    switch (setting) {
    case QKRoundedSumRounding::WholeUnits:
        return wholeUnits();
    case QKRoundedSumRounding::Hundredths:
        return hundredths();
    case QKRoundedSumRounding::Automatic:
        break;
    }
    // The crown has had no coins below one crown since 2008, so cash and invoices round to
    // whole crowns; other currencies keep their cents.
    const bool crowns = currencyAbbreviation.trimmed().compare(QStringLiteral("CZK"), Qt::CaseInsensitive) == 0;
    return crowns ? wholeUnits() : hundredths();
}

QKRoundedSumRounding QKMoneyRounding::roundedSumRoundingFromInt(int value)
{
    switch (value) {
    case int(QKRoundedSumRounding::WholeUnits):
        return QKRoundedSumRounding::WholeUnits;
    case int(QKRoundedSumRounding::Hundredths):
        return QKRoundedSumRounding::Hundredths;
    default:
        return QKRoundedSumRounding::Automatic;
    }
}

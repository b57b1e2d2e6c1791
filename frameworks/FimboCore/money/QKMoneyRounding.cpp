#include "FimboCore/money/QKMoneyRounding.h"

#include <QString>

namespace {

bool isCrowns(QStringView abbreviation)
{
    // Documents ask for their rule on every read of their totals, so the plain three ASCII
    // letters are checked without building a trimmed copy.
    if (abbreviation.size() == 3) {
        const char16_t a = abbreviation[0].unicode(), b = abbreviation[1].unicode(), c = abbreviation[2].unicode();
        if (a < 0x80 && b < 0x80 && c < 0x80)
            return (a | 0x20) == u'c' && (b | 0x20) == u'z' && (c | 0x20) == u'k';
    }
    return abbreviation.trimmed().compare(QStringLiteral("CZK"), Qt::CaseInsensitive) == 0;
}

} // namespace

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
    return isCrowns(currencyAbbreviation) ? wholeUnits() : hundredths();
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

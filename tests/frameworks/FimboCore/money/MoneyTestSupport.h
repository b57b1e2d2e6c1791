#pragma once

#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <string>

namespace MoneyTest {

// Decimals as files carry them.
inline QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// The full, normalised text of a decimal: equal texts mean equal values, and a failing
// expectation prints something readable.
inline std::string txt(const QKDecimal &value)
{
    return value.toString().toStdString();
}

inline QDate day(const char *isoDate)
{
    return QDate::fromString(QString::fromLatin1(isoDate), Qt::ISODate);
}

// The totals of lines held in a list, summed where they lie as a document sums its lines.
inline QKDocumentTotals totalsOf(const QList<QKLineAmounts> &lines, const QKRoundingRule &rule)
{
    QList<const QKLineAmounts *> pointers;
    for (const QKLineAmounts &line : lines)
        pointers.append(&line);
    return QKDocumentTotals::compute(pointers, rule);
}

} // namespace MoneyTest

#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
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

} // namespace MoneyTest

#pragma once

#include "QKCore/QKResult.h"

#include <QString>

// A Czech domestic account number "prefix-number/bank code" (the prefix is optional), checked
// by the weighted mod-11 rule that the Czech National Bank sets for the prefix and the number.
class QKCzechBankAccount
{
public:
    static QKResult<QKCzechBankAccount> parse(const QString &text);

    // Without leading zeros; the prefix empty when there is none.
    const QString &prefix() const { return m_prefix; }
    const QString &number() const { return m_number; }
    const QString &bankCode() const { return m_bankCode; }

    // "CZ" + check digits + bank code + prefix (6 digits) + number (10 digits).
    QString iban() const;
    // The canonical Czech form ("19-2000145399/0800").
    QString text() const;

private:
    QKCzechBankAccount() = default;
    // The weighted sum of the digits, right-aligned against the weights 1, 2, 4, 8, 5, 10, 9,
    // 7, 3, 6, is a multiple of 11.
    static bool passesChecksum(const QString &digits);

    QString m_prefix;
    QString m_number;
    QString m_bankCode;
};

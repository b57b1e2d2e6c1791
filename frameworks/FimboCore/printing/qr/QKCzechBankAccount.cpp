/*
 * Parses a Czech account number, checks it and writes it as an IBAN or in its domestic form.
 * parse() is the only way to get a filled object: it splits the text at the slash and the dash,
 * checks that the parts are digits, strips leading zeros and then tests the checksums. iban() puts
 * the zeros back, so both methods rely on what parse() has stored.
 */
#include "FimboCore/printing/qr/QKCzechBankAccount.h"

#include "FimboCore/printing/qr/QKIBAN.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKPaymentQRText.h"

#include "QKCore/Localized.h"

namespace {

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

QKError invalidAccount(const QString &text, const QString &reason)
{
    return QKPaymentQRError::make(QKPaymentQRError::InvalidAccount,
        Localized("The account number \"%@\" is not a valid Czech account number.", text), reason);
}

} // namespace

bool QKCzechBankAccount::passesChecksum(const QString &digits)
{
    // There are ten weights, so the caller must pass no more than ten characters, all of them
    // digits. For 2000145399 the sum from the right is 9+18+12+40+20+10+0+0+0+12 = 121, which is
    // 11 times 11.
    static constexpr int weights[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    const qsizetype count = digits.size();
    for (qsizetype i = 0; i < count; ++i)
        sum += (digits.at(count - 1 - i).unicode() - '0') * weights[i];
    return sum % 11 == 0;
}

QKResult<QKCzechBankAccount> QKCzechBankAccount::parse(const QString &text)
{
    const QString compact = QKPaymentQRText::compacted(text);
    const qsizetype slash = compact.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return invalidAccount(text, Localized("The bank code after \"/\" is missing."));
    const QString bankCode = compact.mid(slash + 1);
    // The bank code needs exactly four digits and keeps its leading zeros, as in 0800.
    if (bankCode.size() != 4 || !QKPaymentQRText::isDigits(bankCode, 4))
        return invalidAccount(text, Localized("The bank code has four digits."));

    const QString main = compact.left(slash);
    const qsizetype dash = main.indexOf(QLatin1Char('-'));
    const QString prefix = dash < 0 ? QString() : main.left(dash);
    const QString number = dash < 0 ? main : main.mid(dash + 1);
    if (dash >= 0 && !QKPaymentQRText::isDigits(prefix, 6))
        return invalidAccount(text, Localized("The prefix has at most six digits."));
    if (!QKPaymentQRText::isDigits(number, 10))
        return invalidAccount(text, Localized("The account number has at most ten digits."));

    QKCzechBankAccount account;
    account.m_prefix = withoutLeadingZeros(prefix);
    account.m_number = withoutLeadingZeros(number);
    account.m_bankCode = bankCode;
    // The number proper has at least two digits other than zero, so "0" and "1" are no accounts.
    int nonZero = 0;
    for (const QChar c : account.m_number)
        nonZero += c != QLatin1Char('0');
    // Also refuses a number that was empty or all zeros, which would pass the checksum with a sum
    // of 0.
    if (nonZero < 2)
        return invalidAccount(text, Localized("The account number has at least two digits other than zero."));
    // A missing prefix is an empty string, sums to 0 and passes.
    if (!passesChecksum(account.m_prefix) || !passesChecksum(account.m_number))
        return invalidAccount(text, Localized("Its check digit does not match; please check for a typing error."));
    return account;
}

QString QKCzechBankAccount::iban() const
{
    // Fixed widths make 20 digits: 19-2000145399/0800 gives 0800, 000019 and 2000145399.
    const QString bban
        = m_bankCode + m_prefix.rightJustified(6, QLatin1Char('0')) + m_number.rightJustified(10, QLatin1Char('0'));
    return QStringLiteral("CZ") + QKIBAN::checkDigits(QStringLiteral("CZ"), bban) + bban;
}

QString QKCzechBankAccount::text() const
{
    const QString main = m_prefix.isEmpty() ? m_number : m_prefix + QLatin1Char('-') + m_number;
    return main + QLatin1Char('/') + m_bankCode;
}

#include "FimboCore/printing/qr/QKCzechBankAccount.h"
#include "FimboCore/printing/qr/QKIBAN.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"

#include <gtest/gtest.h>

namespace {

// Published pairs of the Czech form and its IBAN.
struct AccountPair
{
    const char *czech;
    const char *iban;
};

const AccountPair publishedPairs[] = {
    {"19-2000145399/0800", "CZ6508000000192000145399"},
    {"2970297/0100", "CZ3301000000000002970297"},
    {"1265098001/5500", "CZ5855000000001265098001"},
};

TEST(QKCzechBankAccountTest, PublishedAccountsGiveTheirIBAN)
{
    for (const AccountPair &pair : publishedPairs) {
        SCOPED_TRACE(pair.czech);
        const QKResult<QKCzechBankAccount> account = QKCzechBankAccount::parse(QString::fromLatin1(pair.czech));
        ASSERT_TRUE(account.ok()) << qPrintable(account.error().debugDescription());
        EXPECT_EQ(account->iban(), QString::fromLatin1(pair.iban));
        EXPECT_EQ(account->text(), QString::fromLatin1(pair.czech));
        EXPECT_TRUE(QKIBAN::isValid(QString::fromLatin1(pair.iban)));
        EXPECT_EQ(QKIBAN::fromAccountText(QString::fromLatin1(pair.czech)).valueOr({}), QString::fromLatin1(pair.iban));
    }
}

TEST(QKCzechBankAccountTest, AcceptsLeadingZerosAndSpacesAsTyped)
{
    const QKResult<QKCzechBankAccount> account
        = QKCzechBankAccount::parse(QStringLiteral(" 000019 - 2000145399 / 0800 "));
    ASSERT_TRUE(account.ok());
    EXPECT_EQ(account->prefix(), QStringLiteral("19"));
    EXPECT_EQ(account->iban(), QStringLiteral("CZ6508000000192000145399"));
}

TEST(QKCzechBankAccountTest, RefusesMalformedOrMistypedNumbers)
{
    const char *const refused[] = {
        "2970298/0100", // one digit changed: the weighted sum no longer divides by 11
        "29-2000145399/0800", // a prefix that fails its own checksum
        "2970297/100", // bank code of three digits
        "2970297", // no bank code
        "2970297/01A0",
        "12345678901/0100", // eleven digits
        "1234567-2970297/0100", // a prefix of seven digits
        "0000000000/0100",
        "10/0100", // a single digit other than zero
        "29702X7/0100",
        "",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        const QKResult<QKCzechBankAccount> account = QKCzechBankAccount::parse(QString::fromLatin1(text));
        ASSERT_FALSE(account.ok());
        EXPECT_EQ(account.error().domain(), QKPaymentQRError::domain());
        EXPECT_EQ(account.error().code(), QKPaymentQRError::InvalidAccount);
        EXPECT_FALSE(account.error().localizedDescription().isEmpty());
    }
}

TEST(QKIBANTest, ValidatesCheckDigitsAndCountryLength)
{
    EXPECT_EQ(QKIBAN::validated(QStringLiteral("cz65 0800 0000 1920 0014 5399")).valueOr({}),
        QStringLiteral("CZ6508000000192000145399"));
    EXPECT_TRUE(QKIBAN::isValid(QStringLiteral("SK9611000000002918599669")));
    EXPECT_TRUE(QKIBAN::isValid(QStringLiteral("DE89370400440532013000")));
    EXPECT_TRUE(QKIBAN::isValid(QStringLiteral("GB29NWBK60161331926819"))); // letters in the BBAN

    const char *const refused[] = {
        "CZ6608000000192000145399", // check digits off by one
        "CZ6508000000192000145398", // a digit of the number changed
        "CZ65080000001920001453", // too short for CZ
        "SK96110000000029185996690",
        "DE89 3704 0044 0532 0130 0!",
        "6508000000192000145399",
        "CZ",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        const QKResult<QString> iban = QKIBAN::validated(QString::fromLatin1(text));
        ASSERT_FALSE(iban.ok());
        EXPECT_EQ(iban.error().code(), QKPaymentQRError::InvalidIBAN);
    }
    // A text that looks like an IBAN is never read as a Czech number.
    EXPECT_EQ(QKIBAN::fromAccountText(QStringLiteral("CZ6608000000192000145399")).error().code(),
        QKPaymentQRError::InvalidIBAN);
}

TEST(QKIBANTest, BICIsEightOrElevenCharacters)
{
    EXPECT_EQ(QKIBAN::validatedBIC(QStringLiteral("gibaczpx")).valueOr({}), QStringLiteral("GIBACZPX"));
    EXPECT_EQ(QKIBAN::validatedBIC(QStringLiteral("TATRSKBXXXX")).valueOr({}), QStringLiteral("TATRSKBXXXX"));
    EXPECT_TRUE(QKIBAN::validatedBIC(QString()).ok());
    for (const char *text : {"GIBACZP", "GIBACZPXX", "G1BACZPX", "GIBACZ-X"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(QKIBAN::validatedBIC(QString::fromLatin1(text)).error().code(), QKPaymentQRError::InvalidBIC);
    }
}

} // namespace

/*
 * Tests the text of the Czech SPD payment format: fields of key and value separated by asterisks
 * behind a fixed header. Two known examples fix the overall form, further tests cover the field
 * order, the folding, escaping and shortening of the message, and a table lists the payments that
 * must be refused. Most tests start from publishedExample() and change or clear single fields.
 * Where an example writes the same value differently, fields() takes the payload apart so that the
 * values can be compared instead of the text.
 */
#include "FimboCore/printing/qr/QKSPDPayload.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace {

QKPaymentDetails publishedExample()
{
    // The format's own example: 1265098001/5500, 480.50 CZK, due 24 May 2012.
    QKPaymentDetails details;
    // The domestic number has to become an IBAN: bank code 5500, then the account filled with
    // zeros to sixteen digits, 0000001265098001, behind the country and check digits CZ58.
    details.account = QStringLiteral("1265098001/5500");
    details.amount = QKDecimal(48050, 2);
    details.currencyCode = QStringLiteral("CZK");
    details.reference = QStringLiteral("7004139146");
    details.variableSymbol = QStringLiteral("1234567890");
    details.dueDate = QDate(2012, 5, 24);
    details.message = QStringLiteral("PLATBA ZA ZBOZI");
    return details;
}

// Takes a payload apart into keys and values in their written order. This works because an
// asterisk inside a value is escaped as %2A, so a plain one always ends a field.
QList<std::pair<QString, QString>> fields(const QString &payload)
{
    QList<std::pair<QString, QString>> result;
    const QStringList parts = payload.split(QLatin1Char('*'));
    // The first two parts are the header, SPD and 1.0, and hold no key.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        // Splits at the first colon, so a value may contain further ones.
        const qsizetype colon = parts.at(i).indexOf(QLatin1Char(':'));
        result.append({parts.at(i).left(colon), parts.at(i).mid(colon + 1)});
    }
    return result;
}

TEST(QKSPDPayloadTest, MatchesThePublishedExamples)
{
    const QKResult<QString> first = QKSPDPayload::make(publishedExample());
    ASSERT_TRUE(first.ok()) << qPrintable(first.error().debugDescription());
    EXPECT_EQ(*first,
        QStringLiteral("SPD*1.0*ACC:CZ5855000000001265098001*AM:480.50*CC:CZK*RF:7004139146*X-VS:1234567890*"
                       "DT:20120524*MSG:PLATBA ZA ZBOZI"));

    // The second example writes "AM:1000"; we always give two decimals, which reads the same.
    QKPaymentDetails second;
    second.account = QStringLiteral("2970297/0100");
    second.amount = QKDecimal(1000);
    second.currencyCode = QStringLiteral("CZK");
    second.reference = QStringLiteral("1234");
    second.variableSymbol = QStringLiteral("456");
    // Adds the last field of the example, PT:IP.
    second.instantPayment = true;
    const QKResult<QString> made = QKSPDPayload::make(second);
    ASSERT_TRUE(made.ok());
    const auto published
        = fields(QStringLiteral("SPD*1.0*ACC:CZ3301000000000002970297*AM:1000*CC:CZK*RF:1234*X-VS:456*PT:IP"));
    const auto ours = fields(*made);
    ASSERT_TRUE(made->startsWith(QStringLiteral("SPD*1.0*")));
    // The loop below reads both lists with one index, so their lengths must agree first.
    ASSERT_EQ(ours.size(), published.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours.at(i).first, published.at(i).first);
        // AM:1000 and AM:1000.00 differ as text but are equal as decimals; the other fields have
        // to match letter by letter.
        if (ours.at(i).first == QLatin1String("AM"))
            EXPECT_EQ(QKDecimal::fromString(ours.at(i).second), QKDecimal::fromString(published.at(i).second));
        else
            EXPECT_EQ(ours.at(i).second, published.at(i).second);
    }
}

TEST(QKSPDPayloadTest, WritesAllSymbolsBICAndNameInOrder)
{
    QKPaymentDetails details = publishedExample();
    // An empty field leaves out its key as well: neither RF nor, with the message cleared below,
    // MSG appears in the expected text.
    details.reference.clear();
    details.account = QStringLiteral("CZ65 0800 0000 1920 0014 5399");
    details.bic = QStringLiteral("GIBACZPX");
    // 15 with one decimal is 1.5 and is filled up to 1.50.
    details.amount = QKDecimal(15, 1);
    details.specificSymbol = QStringLiteral("77");
    details.constantSymbol = QStringLiteral("0308");
    details.beneficiaryName = QStringLiteral("Jiří Novák");
    details.message.clear();
    EXPECT_EQ(QKSPDPayload::make(details).valueOr({}),
        QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399+GIBACZPX*AM:1.50*CC:CZK*RN:Jiri Novak*X-VS:1234567890*"
                       "X-SS:77*X-KS:0308*DT:20120524"));
}

TEST(QKSPDPayloadTest, MessageIsFoldedEscapedAndShortened)
{
    QKPaymentDetails details = publishedExample();
    // Covers several rules at once: the asterisks become %2A, the accents are folded and the tab
    // turns into a space, while the dash is kept as it is.
    details.message = QStringLiteral("Faktura *2024* – žluťoučký kůň\tpěl");
    const QString payload = QKSPDPayload::make(details).valueOr({});
    EXPECT_TRUE(payload.endsWith(QStringLiteral("*MSG:Faktura %2A2024%2A – zlutoucky kun pel"))) << qPrintable(payload);

    // 59 letters then "*": the escape would pass 60 characters, so it is left out whole.
    details.message = QString(59, QLatin1Char('A')) + QStringLiteral("*B");
    const QString shortened = QKSPDPayload::make(details).valueOr({});
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("*MSG:") + QString(59, QLatin1Char('A')))) << qPrintable(shortened);
    details.message = QString(80, QLatin1Char('x'));
    EXPECT_TRUE(
        QKSPDPayload::make(details).valueOr({}).endsWith(QStringLiteral("MSG:") + QString(60, QLatin1Char('x'))));
}

TEST(QKSPDPayloadTest, RefusesWhatNoBankCanPay)
{
    struct Case
    {
        const char *name;
        void (*change)(QKPaymentDetails &);
        QKPaymentQRError::Code code;
    };
    // AM holds ten characters including the point and two decimals, so 9999999.99 just fits and
    // 10000000.00, with eleven, does not. 100005 with three decimals is 100.005 and is refused,
    // not rounded. A wrong digit is reported by the form the account was given in: InvalidIBAN for
    // an IBAN, InvalidAccount for a domestic number.
    const Case cases[] = {
        {"zero amount", [](QKPaymentDetails &d) { d.amount = QKDecimal(0); }, QKPaymentQRError::InvalidAmount},
        {"negative amount", [](QKPaymentDetails &d) { d.amount = QKDecimal(-100); }, QKPaymentQRError::InvalidAmount},
        {"NaN amount", [](QKPaymentDetails &d) { d.amount = QKDecimal::notANumber(); },
            QKPaymentQRError::InvalidAmount},
        {"over the ten characters of AM", [](QKPaymentDetails &d) { d.amount = QKDecimal(10000000); },
            QKPaymentQRError::InvalidAmount},
        {"a third decimal", [](QKPaymentDetails &d) { d.amount = QKDecimal(100005, 3); },
            QKPaymentQRError::InvalidAmount},
        {"letters in the variable symbol", [](QKPaymentDetails &d) { d.variableSymbol = QStringLiteral("2024/15"); },
            QKPaymentQRError::InvalidSymbol},
        {"eleven digits", [](QKPaymentDetails &d) { d.variableSymbol = QStringLiteral("12345678901"); },
            QKPaymentQRError::InvalidSymbol},
        {"constant symbol", [](QKPaymentDetails &d) { d.constantSymbol = QStringLiteral("03A8"); },
            QKPaymentQRError::InvalidSymbol},
        {"invalid IBAN", [](QKPaymentDetails &d) { d.account = QStringLiteral("CZ5855000000001265098002"); },
            QKPaymentQRError::InvalidIBAN},
        {"mistyped Czech account", [](QKPaymentDetails &d) { d.account = QStringLiteral("1265098002/5500"); },
            QKPaymentQRError::InvalidAccount},
        {"bad BIC", [](QKPaymentDetails &d) { d.bic = QStringLiteral("GIBA"); }, QKPaymentQRError::InvalidBIC},
        {"no currency", [](QKPaymentDetails &d) { d.currencyCode.clear(); }, QKPaymentQRError::InvalidCurrency},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKPaymentDetails details = publishedExample();
        c.change(details);
        const QKResult<QString> payload = QKSPDPayload::make(details);
        ASSERT_FALSE(payload.ok());
        EXPECT_EQ(payload.error().code(), c.code);
        // The error must also carry a text that can be shown to the user, whichever case it is.
        EXPECT_FALSE(payload.error().localizedDescription().isEmpty());
    }
    QKPaymentDetails largest = publishedExample();
    // The largest amount that fits, with an asterisk on both sides in the check so that no digit
    // can be missing or added.
    largest.amount = QKDecimal(999999999LL, 2);
    EXPECT_TRUE(QKSPDPayload::make(largest).valueOr({}).contains(QStringLiteral("*AM:9999999.99*")));
}

} // namespace

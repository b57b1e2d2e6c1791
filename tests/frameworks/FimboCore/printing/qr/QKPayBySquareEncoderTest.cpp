/*
 * Tests the PAY by square encoder from both ends: the tab-separated text it serialises, and the
 * finished code, which the test support decodes back to header, checksum and text. One fixed
 * document with a known serialisation is the reference, and the refusal cases are small changes to
 * it. The encoder takes either a whole document or plain payment details, and both ways in are
 * used here. The base32hex step is also tested alone, since an error there would spoil every code.
 */
#include "FimboCore/printing/qr/QKPayBySquareEncoder.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"

#include "PaymentQRTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The published example of a by square library: one payment order of 100 EUR.
QKPayBySquareDocument publishedDocument()
{
    QKPayBySquarePayment payment;
    payment.amount = QKDecimal(100);
    payment.currencyCode = QStringLiteral("EUR");
    payment.variableSymbol = QStringLiteral("123");
    // The second value is the BIC. Left empty, it shows as the empty field between the IBAN and
    // the two zeros in the expected text.
    payment.bankAccounts = {{QStringLiteral("SK9611000000002918599669"), QString()}};
    QKPayBySquareDocument document;
    document.invoiceID = QStringLiteral("random-id");
    document.payments = {payment};
    return document;
}

// Empty fields keep their tabs, because a reader finds a field by its position. The gap after EUR
// is the due date, and the gaps after 123 are the constant and specific symbols, the reference and
// the message.
const QString publishedSerialized
    = QStringLiteral("random-id\t1\t1\t100\tEUR\t\t123\t\t\t\t\t1\tSK9611000000002918599669\t\t0\t0\t\t\t");
// That library's text for the same document (its own LZMA encoder, a 1.1.0 header).
const QString publishedCode
    = QStringLiteral("0405QH8090IFU27IV0J6HGGLIOTIBVHNQQJQ6LAVGNBT363HR13JC6CB54HSI0KH9FCRASHNQBS"
                     "KAQD2LJ4AU400UVKDNDPFRKLOBEVVVU0QJ000");

TEST(QKPayBySquareEncoderTest, SerialisesAsThePublishedExample)
{
    EXPECT_EQ(QKPayBySquareEncoder::serialized(publishedDocument()).valueOr({}), publishedSerialized);

    // The published code reads back to the same text. That library's version of the time wrote
    // something other than the length into the length field, so its stream is read to the end
    // marker; our own codes are read by their length (below).
    const auto decoded = PaymentQRTestSupport::decodePayBySquare(publishedCode, false);
    // The optional must hold a value before it is dereferenced below, so this check ends the test
    // on failure.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->crcMatches);
    EXPECT_EQ(decoded->serialized, publishedSerialized);
}

TEST(QKPayBySquareEncoderTest, CodeReadsBackToItsFields)
{
    QKPaymentDetails details;
    details.account = QStringLiteral("SK96 1100 0000 0029 1859 9669");
    details.bic = QStringLiteral("TATRSKBX");
    details.amount = QKDecimal(123456, 2);
    details.currencyCode = QStringLiteral("EUR");
    details.variableSymbol = QStringLiteral("2024000015");
    details.constantSymbol = QStringLiteral("0308");
    details.specificSymbol = QStringLiteral("42");
    details.dueDate = QDate(2025, 1, 31);
    // A tab inside the message would shift all later fields by one, so it has to come out as a
    // space. The accents are folded to plain letters as well.
    details.message = QStringLiteral("Faktúra 2024000015\tza služby");
    details.beneficiaryName = QStringLiteral("Štefan Ďurovič");

    const QKResult<QString> code = QKPayBySquareEncoder::encode(details);
    ASSERT_TRUE(code.ok()) << qPrintable(code.error().debugDescription());
    // Base32hex uses the digits and the letters A to V, 32 characters of five bits each.
    for (const QChar c : *code)
        ASSERT_TRUE(
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('V')));

    const auto decoded = PaymentQRTestSupport::decodePayBySquare(*code);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->header[0], 0x00); // by square type 0, version 1.0.0
    EXPECT_EQ(decoded->header[1], 0x00); // document type Pay
    EXPECT_TRUE(decoded->crcMatches);
    // The text starts with a tab because payment details carry no invoice ID. The spaces of the
    // IBAN are gone, and 123456 with two decimals reads 1234.56.
    EXPECT_EQ(decoded->serialized,
        QStringLiteral("\t1\t1\t1234.56\tEUR\t20250131\t2024000015\t0308\t42\t\tFaktura 2024000015 za sluzby\t1\t"
                       "SK9611000000002918599669\tTATRSKBX\t0\t0\tStefan Durovic\t\t"));
}

TEST(QKPayBySquareEncoderTest, Base32hexFillsTheLastBitsWithZeros)
{
    EXPECT_EQ(QKPayBySquareEncoder::base32hex(QByteArray()), QString());
    // The byte 0x66 is 01100110. The first five bits, 01100, are 12 and give C; the remaining 110
    // is filled up to 11000, which is 24 and gives O. No padding characters follow.
    EXPECT_EQ(QKPayBySquareEncoder::base32hex(QByteArray("f")), QStringLiteral("CO"));
    EXPECT_EQ(QKPayBySquareEncoder::base32hex(QByteArray("foobar")), QStringLiteral("CPNMUOJ1E8"));
    // Forty bits divide evenly into eight groups of five ones, so nothing is filled up. The length
    // is passed along with the bytes.
    EXPECT_EQ(QKPayBySquareEncoder::base32hex(QByteArray("\xff\xff\xff\xff\xff", 5)), QStringLiteral("VVVVVVVV"));
}

TEST(QKPayBySquareEncoderTest, RefusesValuesOutsideTheFormat)
{
    struct Case
    {
        const char *name;
        void (*change)(QKPayBySquarePayment &);
        QKPaymentQRError::Code code;
    };
    // An amount may have 15 digits, two of them decimals. 10000000000000 has 14 before the point
    // and so 16 in all, while 1001 with three decimals is 1.001 and is refused rather than
    // rounded. The invalid IBAN differs from the valid one in its last digit alone, so the check
    // digits have to catch it.
    const Case cases[] = {
        {"zero amount", [](QKPayBySquarePayment &p) { p.amount = QKDecimal(0); }, QKPaymentQRError::InvalidAmount},
        {"negative amount", [](QKPayBySquarePayment &p) { p.amount = QKDecimal(-1); }, QKPaymentQRError::InvalidAmount},
        {"sixteen digits", [](QKPayBySquarePayment &p) { p.amount = QKDecimal(10000000000000LL); },
            QKPaymentQRError::InvalidAmount},
        {"a third decimal", [](QKPayBySquarePayment &p) { p.amount = QKDecimal(1001, 3); },
            QKPaymentQRError::InvalidAmount},
        {"non-numeric variable symbol", [](QKPayBySquarePayment &p) { p.variableSymbol = QStringLiteral("FA-15"); },
            QKPaymentQRError::InvalidSymbol},
        {"five-digit constant symbol", [](QKPayBySquarePayment &p) { p.constantSymbol = QStringLiteral("03080"); },
            QKPaymentQRError::InvalidSymbol},
        {"invalid IBAN",
            [](QKPayBySquarePayment &p) { p.bankAccounts[0].iban = QStringLiteral("SK9611000000002918599668"); },
            QKPaymentQRError::InvalidIBAN},
        {"no account", [](QKPayBySquarePayment &p) { p.bankAccounts.clear(); }, QKPaymentQRError::InvalidIBAN},
        {"currency", [](QKPayBySquarePayment &p) { p.currencyCode = QStringLiteral("EURO"); },
            QKPaymentQRError::InvalidCurrency},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKPayBySquareDocument document = publishedDocument();
        // The change is made in place on the first payment of this round's own document, which is
        // then encoded as a whole.
        c.change(document.payments[0]);
        const QKResult<QString> code = QKPayBySquareEncoder::encode(document);
        ASSERT_FALSE(code.ok());
        EXPECT_EQ(code.error().code(), c.code);
    }
    // The upper edge from the other side: 9999999999999.99 is one cent below the refused amount
    // and must still encode.
    QKPayBySquareDocument largest = publishedDocument();
    largest.payments[0].amount = QKDecimal(999999999999999LL, 2);
    EXPECT_TRUE(QKPayBySquareEncoder::encode(largest).ok());
}

} // namespace

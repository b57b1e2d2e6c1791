/*
 * Compares the text that QKEPCPayload::make writes for a SEPA credit transfer with a fixed
 * expectation, and checks the error code it gives for payments that cannot be written. Both tests
 * begin with the same valid euro payment and change just the fields in question, so a different
 * outcome can be traced to that change. The expected text is matched whole, which fixes the order
 * of the lines as well as their content.
 */
#include "FimboCore/printing/qr/QKEPCPayload.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"

#include <gtest/gtest.h>

namespace {

QKPaymentDetails euroPayment()
{
    QKPaymentDetails details;
    details.account = QStringLiteral("DE89 3704 0044 0532 0130 00");
    details.bic = QStringLiteral("COBADEFFXXX");
    // The number is given as digits and a count of decimals: 12345 with 2 is 123.45, written as
    // EUR123.45.
    details.amount = QKDecimal(12345, 2);
    details.currencyCode = QStringLiteral("EUR");
    details.beneficiaryName = QStringLiteral("Müller & Söhne GmbH");
    return details;
}

TEST(QKEPCPayloadTest, WritesTheLinesOfVersion002)
{
    QKPaymentDetails details = euroPayment();
    details.variableSymbol = QStringLiteral("2024015");
    details.constantSymbol = QStringLiteral("0308");
    // A line feed separates the elements of this format, so the one in the message has to become a
    // space. The symbols go ahead of the message in the same last line.
    details.message = QStringLiteral("Rechnung\n2024015");
    EXPECT_EQ(QKEPCPayload::make(details).valueOr({}),
        QStringLiteral("BCD\n002\n1\nSCT\nCOBADEFFXXX\nMüller & Söhne GmbH\nDE89370400440532013000\nEUR123.45\n\n\n"
                       "/VS2024015/KS0308 Rechnung 2024015"));

    // Without BIC and remittance the empty lines at the end are left off.
    details = euroPayment();
    // The BIC stands before other filled lines, so its empty line has to stay; dropping it would
    // move the name up into its place.
    details.bic.clear();
    EXPECT_EQ(QKEPCPayload::make(details).valueOr({}),
        QStringLiteral("BCD\n002\n1\nSCT\n\nMüller & Söhne GmbH\nDE89370400440532013000\nEUR123.45"));
}

TEST(QKEPCPayloadTest, RefusesWhatSEPACannotPay)
{
    struct Case
    {
        const char *name;
        void (*change)(QKPaymentDetails &);
        QKPaymentQRError::Code code;
    };
    const Case cases[] = {
        {"crowns", [](QKPaymentDetails &d) { d.currencyCode = QStringLiteral("CZK"); },
            QKPaymentQRError::InvalidCurrency},
        {"no name", [](QKPaymentDetails &d) { d.beneficiaryName = QStringLiteral("  "); },
            QKPaymentQRError::MissingBeneficiary},
        {"zero", [](QKPaymentDetails &d) { d.amount = QKDecimal(0); }, QKPaymentQRError::InvalidAmount},
        {"a billion", [](QKPaymentDetails &d) { d.amount = QKDecimal(1000000000); }, QKPaymentQRError::InvalidAmount},
        {"invalid IBAN", [](QKPaymentDetails &d) { d.account = QStringLiteral("DE89370400440532013001"); },
            QKPaymentQRError::InvalidIBAN},
        {"symbol", [](QKPaymentDetails &d) { d.variableSymbol = QStringLiteral("x"); },
            QKPaymentQRError::InvalidSymbol},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh payment for each case keeps one change from leaking into the next.
        QKPaymentDetails details = euroPayment();
        c.change(details);
        const QKResult<QString> payload = QKEPCPayload::make(details);
        ASSERT_FALSE(payload.ok());
        EXPECT_EQ(payload.error().code(), c.code);
    }
}

} // namespace

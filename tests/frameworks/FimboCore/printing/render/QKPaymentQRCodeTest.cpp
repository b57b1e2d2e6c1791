/*
 * Tests which payment QR code an invoice gets and what it pays. The format comes from the print
 * setup, or, when that is automatic, from the language and then the bank account; an element on
 * the template can override all of this. The tests change the account, invoice and element of the
 * fixture and then build a new print context, through which the format, the payload and the
 * painting are asked for. The painting test compares images with each other, so it needs no stored
 * reference.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/render/QKPaymentQRCode.h"
#include "FimboCore/printing/render/QKPrintRenderer.h"

#include <QImage>
#include <QPainter>

namespace {

using Format = QKPaymentQRCode::Format;

class QKPaymentQRCodeTest : public PrintEngineTest
{
protected:
    QKPaymentQRCodeTest()
        : PrintEngineTest(6)
    { }

    QKPrintContext context(const QString &language, QKQRCodeFormat format = QKQRCodeFormat::Automatic) const
    {
        // The local variable hides the method of the same name, hence the explicit this.
        QKPrintSetup setup = this->setup(language);
        setup.setQRCodeFormat(format);
        return QKPrintContext(setup, QKPrintTemplateType::Invoice);
    }
};

TEST_F(QKPaymentQRCodeTest, FormatFollowsTheSetupThenTheLanguageThenTheAccount)
{
    EXPECT_EQ(QKPaymentQRCode::format(context(QStringLiteral("cs"))), Format::SPD);
    EXPECT_EQ(QKPaymentQRCode::format(context(QStringLiteral("en"))), Format::SPD) << "a Czech account";
    EXPECT_EQ(QKPaymentQRCode::format(context(QStringLiteral("sk"))), Format::PayBySquare);
    EXPECT_EQ(QKPaymentQRCode::format(context(QStringLiteral("sk"), QKQRCodeFormat::SPAYD)), Format::SPD);
    EXPECT_EQ(QKPaymentQRCode::format(context(QStringLiteral("cs"), QKQRCodeFormat::EPC)), Format::EPC);
    // English does not decide on a format, so the account does. Its IBAN, number and bank ID all
    // become German ones, which leaves no Czech part to go by, and the result moves from SPD to
    // EPC.
    QKBankAccount *bankAccount = account->bank()->defaultBankAccount();
    bankAccount->setIban(QStringLiteral("DE89370400440532013000"));
    bankAccount->setAccountNumber(QStringLiteral("532013000"));
    bankAccount->setBankID(QStringLiteral("37040044"));
    EXPECT_EQ(QKPaymentQRCode::format(context(QStringLiteral("en"))), Format::EPC);
}

TEST_F(QKPaymentQRCodeTest, TheCzechCodePaysTheAmountLeftToTheAccountUnderTheSymbol)
{
    const QKResult<QString> payload = QKPaymentQRCode::payload(context(QStringLiteral("cs")));
    ASSERT_TRUE(payload.ok()) << payload.error().debugDescription().toStdString();
    // The expected amount is read from the field the invoice itself prints, so code and paper have
    // to agree. Two decimals match the way the payload writes it.
    const QString toPay = invoice->valueForPrintableField(QKPrintableDocumentField::AmountToPay, nullptr)
                              .value<QKDecimal>()
                              .toString(2);
    EXPECT_TRUE(payload->startsWith(QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*")));
    EXPECT_TRUE(payload->contains(QStringLiteral("*AM:") + toPay + QLatin1Char('*'))) << payload->toStdString();
    EXPECT_TRUE(payload->contains(QStringLiteral("*X-VS:202400017")));
    EXPECT_TRUE(payload->contains(QStringLiteral("*CC:CZK")));
}

TEST_F(QKPaymentQRCodeTest, NoCodeWhenNothingIsPaidByTransfer)
{
    invoice->setPaymentType(1);
    EXPECT_FALSE(QKPaymentQRCode::isPaidByTransfer(context(QStringLiteral("cs"))));
    EXPECT_FALSE(QKPaymentQRCode::payload(context(QStringLiteral("cs"))).ok());
    // Back to the payment type that allows a transfer; otherwise the last refusal could come from
    // the type and not from the missing account.
    invoice->setPaymentType(0);
    // Both the IBAN and the domestic number have to go, since the payload can be built from either
    // of them.
    account->bank()->defaultBankAccount()->setIban(QString());
    account->bank()->defaultBankAccount()->setAccountNumber(QString());
    EXPECT_FALSE(QKPaymentQRCode::payload(context(QStringLiteral("cs"))).ok()) << "no account to pay to";
}

} // namespace

// The element's own format wins over the setup's automatic choice when the code is painted.
TEST_F(QKPaymentQRCodeTest, TheElementsFormatIsTheOnePrinted)
{
    makeTemplate();
    auto paint = [this](int elementFormat, QKQRCodeFormat setupFormat) {
        // The element is shared by all calls and keeps this format afterwards, so every call sets
        // it anew.
        qrCode->setQRCodeFormat(elementFormat);
        const QKPrintContext printContext = context(QStringLiteral("cs"), setupFormat);
        const QKPrintLayout layout = QKPrintLayout::make(*printTemplate, printContext, QSizeF(595, 842));
        QImage image(220, 220, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Paints the one element straight into the given rectangle, so the images differ by the
        // code and not by its place on a page.
        QKPrintRenderer(layout, printContext).paintElement(painter, qrCode, QRectF(0, 0, 220, 220));
        return image;
    };
    const QImage automatic = paint(QKQRCodeElement::Automatic, QKQRCodeFormat::Automatic);
    const QImage epc = paint(QKQRCodeElement::EPC, QKQRCodeFormat::Automatic);
    EXPECT_NE(automatic, QImage(220, 220, QImage::Format_RGB32)) << "a code is painted";
    EXPECT_NE(epc, automatic);
    // EPC gives the same picture whether the element or the setup asks for it.
    EXPECT_EQ(epc, paint(QKQRCodeElement::Automatic, QKQRCodeFormat::EPC));
    // In Czech the automatic choice is SPD, so an element set to SPD must paint that same picture
    // even though the setup says EPC.
    EXPECT_EQ(paint(QKQRCodeElement::SPD, QKQRCodeFormat::EPC), automatic);
    // The last paint() left the element at SPD, so a refused value has to leave SPD standing.
    qrCode->setQRCodeFormat(42);
    EXPECT_EQ(qrCode->qrCodeFormat(), QKQRCodeElement::SPD) << "an unknown format is refused";
}

#include "PrintEngineFixture.h"

#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/output/QKPrintDocument.h"

#include <QTemporaryDir>

namespace {

QString fileNameOf(QKBuiltInTemplateStyle style)
{
    switch (style) {
    case QKBuiltInTemplateStyle::Classic:
        return QStringLiteral("classic");
    case QKBuiltInTemplateStyle::Modern:
        return QStringLiteral("modern");
    case QKBuiltInTemplateStyle::Simple:
        return QStringLiteral("simple");
    }
    return QString();
}

// What the built-in templates print of a document, read back from the PDF, in every style.
class QKBuiltInDocumentContentsTest : public PrintEngineTest
{
protected:
    QKBuiltInDocumentContentsTest()
        : PrintEngineTest(3)
    {
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    }

    QKPrintTemplate *builtIn(QKPrintTemplateType type, QKBuiltInTemplateStyle style)
    {
        return account->printPreferences()->builtInTemplateOfType(type, style);
    }

    // The print as a PDF, kept as page images under the screenshots folder.
    QString savedPDF(QKPrintableObject *object, QKPrintTemplateType type, QKBuiltInTemplateStyle style,
        const QString &name, const QString &language = QStringLiteral("cs"), bool includesPrices = true)
    {
        QKPrintTemplate *printTemplate = builtIn(type, style);
        QKPrintSetup setup(object);
        setup.setPrintTemplate(printTemplate);
        setup.setLanguage(language);
        setup.setIncludesPrices(includesPrices);
        const QString fullName = name + u'-' + fileNameOf(style);
        const QString path = directory.filePath(fullName + QStringLiteral(".pdf"));
        const QKError error = QKPrintDocument(setup, printTemplate).saveAsPDF(path);
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        const QString folder = FimboTest::screenshotDirectory() + QStringLiteral("/printing-contents");
        QDir().mkpath(folder);
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), path, folder + u'/' + fullName});
        return path;
    }

    QString printedText(QKPrintableObject *object, QKPrintTemplateType type, QKBuiltInTemplateStyle style,
        const QString &name, const QString &language = QStringLiteral("cs"))
    {
        return pdfText(savedPDF(object, type, style, name, language), {}).simplified();
    }

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    QTemporaryDir directory;
};

TEST_F(QKBuiltInDocumentContentsTest, ASelfEmployedSupplierIsNamedBesideTheFirmName)
{
    const struct
    {
        const char *name;
        const char *companyName;
        // How often each text is printed.
        QList<std::pair<QString, int>> printed;
    } cases[] = {
        {"Ing. Petr Dvořák", "Petr Dvořák – truhlářství",
            {{QStringLiteral("Petr Dvořák – truhlářství"), 1}, {QStringLiteral("Ing. Petr Dvořák"), 1}}},
        {"Ing. Petr Dvořák", "", {{QStringLiteral("Ing. Petr Dvořák"), 1}}},
        // The same name twice is said once.
        {"Petr Dvořák", "Petr Dvořák", {{QStringLiteral("Petr Dvořák"), 1}}},
        {"", "Fimbo s.r.o.", {{QStringLiteral("Fimbo s.r.o."), 1}}},
    };
    for (const auto &c : cases) {
        account->preferences()->setName(QString::fromUtf8(c.name));
        account->preferences()->setCompanyName(QString::fromUtf8(c.companyName));
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            for (QKPrintTemplateType type : {QKPrintTemplateType::Invoice, QKPrintTemplateType::CashReceipt}) {
                SCOPED_TRACE(std::string(c.name) + " / " + c.companyName + " / " + fileNameOf(style).toStdString());
                const QString text = printedText(invoice, type, style, QStringLiteral("supplier-names"));
                for (const auto &[line, times] : c.printed)
                    EXPECT_EQ(text.count(line), times) << line.toStdString() << "\n" << text.toStdString();
            }
        }
    }
}

TEST_F(QKBuiltInDocumentContentsTest, AnInvoiceWithoutLinesTotalsToZeroLessItsAdvance)
{
    while (!invoice->items().isEmpty())
        invoice->removeInvoiceItem(invoice->items().first());
    ASSERT_TRUE(invoice->items().isEmpty());
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        SCOPED_TRACE(fileNameOf(style).toStdString());
        const QString text = printedText(invoice, QKPrintTemplateType::Invoice, style, QStringLiteral("no-lines"));
        for (const QString &words :
            {QStringLiteral("Celkem s DPH:"), QStringLiteral("Odečteno zálohami:"), QStringLiteral("Celkem k úhradě:"),
                QStringLiteral("0,00 CZK"), QStringLiteral("500,00 CZK"), QStringLiteral("-500,00 CZK")})
            EXPECT_TRUE(text.contains(words)) << words.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(QKBuiltInDocumentContentsTest, ACashReceiptSaysTheMoneyWasReceived)
{
    invoice->setPaymentType(1);
    invoice->setPaidDate(QDate(2024, 3, 1));
    invoice->setText(QStringLiteral("Fakturujeme Vám dodávku dle objednávky č. 42."));
    const struct
    {
        const char *language;
        const char *received;
        const char *toPay;
    } languages[] = {{"cs", "Celkem přijato:", "k úhradě"}, {"en", "Total received:", "to pay"}};
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (const auto &language : languages) {
            SCOPED_TRACE(fileNameOf(style).toStdString() + " " + language.language);
            const QString text = printedText(invoice, QKPrintTemplateType::CashReceipt, style,
                QStringLiteral("cash-receipt-%1").arg(QLatin1String(language.language)),
                QLatin1String(language.language));
            EXPECT_TRUE(text.contains(QString::fromUtf8(language.received))) << text.toStdString();
            EXPECT_FALSE(text.contains(QString::fromUtf8(language.toPay), Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Fakturujeme"))) << text.toStdString();
        }
    }
    // The invoice itself still asks for the money and carries its text.
    const QString text
        = printedText(invoice, QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Simple, QStringLiteral("paid"));
    EXPECT_TRUE(text.contains(QStringLiteral("Celkem k úhradě:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fakturujeme"))) << text.toStdString();
}

} // namespace

/*
 * Prints through the whole engine and reads the result back as text from the PDF. The tests build
 * on the account from PrintEngineTest, pass a setup and a template to printedText(), and check
 * which labels, values and rows appear. One prints the invoices overview with a hand-picked list
 * of rows, one an invoice without VAT, and one an income and an expense cash document.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKInvoicesOverviewPrintSetup.h"
#include "FimboCore/printing/output/QKPrintDocument.h"

#include <QTemporaryDir>

namespace {

class InvoicesOverviewPrint : public PrintEngineTest
{
protected:
    InvoicesOverviewPrint()
        : PrintEngineTest(2)
    { }

    // Saves the PDF and extracts its text. simplified() turns line breaks, non-breaking spaces and
    // runs of blanks into single blanks, so neighbouring cells can be matched as one string. Calls
    // share one file name, so each overwrites the last PDF.
    QString printedText(const QKPrintSetup &setup, QKPrintTemplate *used)
    {
        const QString path = directory.filePath(QStringLiteral("print.pdf"));
        const QKError error = QKPrintDocument(setup, used).saveAsPDF(path);
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        return pdfText(path).simplified();
    }

    QTemporaryDir directory;
};

TEST_F(InvoicesOverviewPrint, RowsAreTheBooksInItsOrderWithNumberDateAndCompany)
{
    auto *other = new QKSentInvoice(account);
    other->setItemID(QStringLiteral("2024018"));
    other->setSentDate(QDate(2024, 3, 4));
    other->setDateOfTaxableSupply(QDate(2024, 3, 4));
    other->setText(QStringLiteral("Second job"));
    other->addInvoiceItem(line(QStringLiteral("Work"), 1, QKDecimal(1000), 21));
    auto *euro = new QKCurrency(account);
    euro->setAbbreviation(QStringLiteral("EUR"));
    other->setCurrency(euro);
    account->invoices()->addSentInvoice(other);
    // In the account but not in the filtered rows, so it must not be printed.
    auto *hidden = new QKSentInvoice(account);
    hidden->setItemID(QStringLiteral("2024099"));
    hidden->addInvoiceItem(line(QStringLiteral("Filtered out"), 1, QKDecimal(5), 21));
    account->invoices()->addSentInvoice(hidden);
    QKAdvanceBill *bill = invoice->advanceBills().first();
    bill->setItemID(QStringLiteral("2024017-Z1"));

    auto *overview = new QKPrintTemplate(account);
    overview->setTemplateType(QKPrintTemplateType::InvoicesOverview);
    auto *table = new QKContextItemsElement(account);
    // Reaches to 40 + 760 = 800, past the 595 points of an upright A4 page, hence the landscape
    // request below.
    table->setFrame(QRectF(40, 40, 760, 400));
    overview->addElement(table);
    account->printPreferences()->addTemplate(overview);

    QKPrintSetup setup(account->invoices());
    QKInvoicesOverviewPrintSetup shown;
    // The newer invoice comes first, against number order, so a table sorted by number would fail.
    // The setup takes the address of shown, which has to live until the PDF is written.
    shown.setFilteredItems({other, invoice, bill});
    setup.setAdditionalContext(&shown);
    setup.setRequiresLandscapePaperOrientation(true);
    setup.setLanguage(QStringLiteral("cs"));
    const QString text = printedText(setup, overview);

    for (const char *header : {"Číslo", "Datum", "Firma", "Bez DPH", "DPH", "Celkem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(header))) << header;
    const qsizetype second = text.indexOf(QStringLiteral("2024018"));
    // The trailing blank keeps the bill's 2024017-Z1 from matching.
    const qsizetype first = text.indexOf(QStringLiteral("2024017 "));
    const qsizetype billRow = text.indexOf(QStringLiteral("2024017-Z1"));
    // indexOf gives -1 for a missing row. Once second is known to be 0 or more, the two
    // comparisons prove that the other rows exist too.
    ASSERT_GE(second, 0);
    EXPECT_GT(first, second) << "in the book's order";
    EXPECT_GT(billRow, first) << "the bill under its invoice";
    EXPECT_TRUE(text.contains(QStringLiteral("4. 3. 2024 Second job")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 210,00 EUR"))) << "a foreign amount names its currency";
    EXPECT_FALSE(text.contains(QStringLiteral("CZK"))) << "crowns go without";
    EXPECT_TRUE(text.contains(QStringLiteral("Alfa Stavby s.r.o.")));
    EXPECT_TRUE(text.contains(QStringLiteral("2024017-Z1 20. 2. 2024 Alfa Stavby s.r.o. Zálohová faktura 2024017")))
        << "a bill without a text names what it pays";
    EXPECT_FALSE(text.contains(QStringLiteral("2024099"))) << "only the rows the book shows";
}

TEST_F(InvoicesOverviewPrint, ANonPayersInvoiceShowsNoTaxDateAndNoVAT)
{
    makeTemplate();
    // With this VAT total on the template, its missing label shows that the setting hides it.
    field(QKPrintableDocumentField::TotalVAT, QRectF(305, 530, 250, 14));
    account->preferences()->setPaysVAT(false);
    const QString text = printedText(setup(), printTemplate);
    // This label must remain, which shows that the page was printed in Czech and the missing
    // labels mean something.
    EXPECT_TRUE(text.contains(QStringLiteral("Datum vystavení")));
    EXPECT_FALSE(text.contains(QStringLiteral("Datum zdanitelného plnění")));
    EXPECT_FALSE(text.contains(QStringLiteral("DPH celkem")));
    EXPECT_FALSE(text.contains(QStringLiteral("Rekapitulace DPH")));
}

TEST_F(InvoicesOverviewPrint, ACashDocumentNamesWhoPaidAndWhoTookTheMoney)
{
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    for (bool expense : {false, true}) {
        SCOPED_TRACE(expense);
        auto *document = new QKCashierDocument(account);
        document->setItemID(expense ? QStringLiteral("PV1") : QStringLiteral("PP1"));
        // 1 is an expense, 0 an income; the document also goes into the matching list of the
        // cashier.
        document->setCashierDocumentType(expense ? 1 : 0);
        document->setDate(QDate(2024, 3, 4));
        document->setReferent(QStringLiteral("Jan Novák"));
        auto *item = new QKCashierDocumentItem(account);
        item->setText(QStringLiteral("Lepidlo"));
        item->setPrice(QKDecimal(242));
        item->setVATPercentage(QKDecimal(21));
        document->addCashierDocumentItem(item);
        if (expense)
            account->cashier()->addExpenseDocument(document);
        else
            account->cashier()->addIncomeDocument(document);
        QKPrintSetup setup(document);
        setup.setLanguage(QStringLiteral("cs"));
        QKPrintTemplate *used = account->printPreferences()->builtInTemplateOfType(
            QKPrintTemplateType::CashierDocument, QKBuiltInTemplateStyle::Simple);
        const QString text = printedText(setup, used);
        // The supplier and customer headings must be absent. Instead an expense names who paid out
        // and to whom, an income who received the money and from whom.
        EXPECT_FALSE(text.contains(QStringLiteral("Dodavatel")));
        EXPECT_FALSE(text.contains(QStringLiteral("Odběratel")));
        EXPECT_TRUE(text.contains(expense ? QStringLiteral("Vyplatil") : QStringLiteral("Příjemce")));
        EXPECT_TRUE(text.contains(expense ? QStringLiteral("Vyplaceno komu") : QStringLiteral("Přijato od")));
    }
}

} // namespace

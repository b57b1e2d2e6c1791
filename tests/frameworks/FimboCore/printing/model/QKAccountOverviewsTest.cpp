/*
 * Prints the VAT, income and expense, cashflow and yearly overviews of a small set of books and
 * checks the figures as they stand in the PDF. The fixture books the documents first; each test
 * then fills in a choice of period, and printed() saves it as a PDF with the default template of
 * the type and reads the text back. Expected amounts are formatted by locale, so whole rows can be
 * compared. The tools pdftotext and pdftoppm have to be on the path.
 */
#include "AccountTestSupport.h"
#include "KHDPHTestSupport.h"

#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKCashflowOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKIncomeExpenseOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKYearlyOverviewPrintSetup.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboTest.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace KHDPHTest;

namespace {

// Uses the default locale, so the expected rows carry whatever separators it has.
QString money(const char *amount)
{
    return dec(amount).toLocaleString(2);
}

QString textOfPDF(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // If pdftotext does not start or does not finish in time, the text is empty and the checks for
    // titles and rows fail, rather than the test hanging.
    if (!process.waitForFinished(FimboTest::patience))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A first quarter of 2024: a sale at 21 %, a purchase at 12 %, a cash receipt and a cash
// expense.
class AccountOverviews : public AccountTest
{
protected:
    AccountOverviews()
    {
        // Has to come before printed() asks for a default template: built-in templates take their
        // layouts from the registered provider.
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        sentInvoice(account, QStringLiteral("FV-1"), QDate(2024, 1, 10), nullptr, "10000");
        receivedInvoice(account, QStringLiteral("PF-1"), QDate(2024, 2, 12), nullptr, "2000", "12");
        // Cash amounts include VAT, while invoice amounts are net: 1,210 is 1,000 plus 210 at 21
        // %, and the 112 of the expense is 100 plus 12.
        cashDocument(account, QStringLiteral("P-1"), QDate(2024, 3, 5), false, "1210");
        cashDocument(account, QStringLiteral("V-1"), QDate(2024, 3, 6), true, "112", "12");
        // Outside the quarter but inside the year, so it must stay out of the quarterly totals and
        // still counts in the yearly overview.
        sentInvoice(account, QStringLiteral("FV-2"), QDate(2024, 4, 1), nullptr, "99999"); // not chosen
    }

    // The overview printed to a PDF file, read back as text; one page kept as a picture.
    QString printed(QKOverviewPrintSetup *choice, QKPrintTemplateType type, bool landscape, const QString &picture,
        const QString &language = QString())
    {
        QKPrintSetup setup(account);
        setup.setLanguage(language);
        // The setup is handed a pointer, so the choice has to live until the PDF is saved; the
        // tests keep it on their stack across this call.
        setup.setAdditionalContext(choice);
        setup.setRequiresLandscapePaperOrientation(landscape);
        QKPrintTemplate *printTemplate = account->printPreferences()->defaultTemplateOfType(type);
        setup.setPrintTemplate(printTemplate);
        const QString path = dir.filePath(picture + QStringLiteral(".pdf"));
        const QKError error = QKPrintDocument(setup, printTemplate).saveAsPDF(path);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        QDir().mkpath(FimboTest::screenshotDirectory());
        // The picture is an extra: the exit code is not checked. With -singlefile one page is
        // written under exactly this name plus .png, without a page number.
        QProcess::execute(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"), path,
                FimboTest::screenshotDirectory() + QLatin1Char('/') + picture});
        return textOfPDF(path);
    }

    // The PDFs go away with the fixture; the pictures stay, as they are written to the screenshot
    // directory.
    QTemporaryDir dir;
};

TEST_F(AccountOverviews, VATOverviewGivesOutputAndInputVATPerRateAndTheAmountDue)
{
    QKVATOverviewPrintSetup choice;
    choice.setYear(2024);
    choice.setMonths(QKMonth::fromMonths({1, 2, 3}));
    const QString text = printed(&choice, QKPrintTemplateType::VATOverview, false, QStringLiteral("overview-vat"));
    EXPECT_TRUE(text.contains(QStringLiteral("VAT Overview 2024 (1, 2, 3)"))) << text.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The -layout option pads columns with spaces, so a row is found by its trimmed start and
    // returned with each run of spaces cut to one. A missing row gives an empty string, which
    // fails the comparison.
    auto lineWith = [&](const QString &start) {
        for (const QString &line : lines)
            if (line.trimmed().startsWith(start))
                return line.simplified();
        return QString();
    };
    // The columns are net and VAT of the output, then net and VAT of the input. Output at 21 % is
    // 10,000 + 1,000 net and 2,100 + 210 VAT.
    EXPECT_EQ(lineWith(QStringLiteral("21 %")),
        QStringLiteral("21 % %1 %2 %3 %4").arg(money("11000"), money("2310"), money("0"), money("0")));
    // Input at 12 % is 2,000 + 100 net and 240 + 12 VAT.
    EXPECT_EQ(lineWith(QStringLiteral("12 %")),
        QStringLiteral("12 % %1 %2 %3 %4").arg(money("0"), money("0"), money("2100"), money("252")));
    // Output less input VAT: 2,310 - 252 = 2,058.
    EXPECT_EQ(lineWith(QStringLiteral("VAT Due")), QStringLiteral("VAT Due %1").arg(money("2058")));
}

TEST_F(AccountOverviews, IncomeExpenseCashflowAndYearlyOverviewsTotalTheChosenPeriod)
{
    QKIncomeExpenseOverviewPrintSetup incomeExpense;
    incomeExpense.setYear(2024);
    incomeExpense.setMonths(QKMonth::fromMonths({1, 2, 3}));
    QString text = printed(
        &incomeExpense, QKPrintTemplateType::IncomeExpenseOverview, false, QStringLiteral("overview-income-expense"));
    EXPECT_TRUE(text.contains(QStringLiteral("2/2024"))) << text.toStdString();
    auto totalLine = [](const QString &text) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QStringLiteral("Total")))
                return line.simplified();
        return QString();
    };
    EXPECT_EQ(totalLine(text),
        QStringLiteral("Total %1 %2 %3 %4").arg(money("11000"), money("2310"), money("2100"), money("252")));

    QKCashflowOverviewPrintSetup cashflow;
    cashflow.setYear(2024);
    // March holds both cash documents. The whole quarter, chosen in the next test, gives the same
    // totals, since the invoices add nothing to the cashflow.
    cashflow.setMonths(QKMonth::fromMonths({3}));
    text = printed(&cashflow, QKPrintTemplateType::CashflowOverview, true, QStringLiteral("overview-cashflow"));
    EXPECT_EQ(totalLine(text), QStringLiteral("Total %1 %2").arg(money("1210"), money("112"))) << text.toStdString();

    // No months are set, so the April sale counts too: 110,999 - 2,100 - 5,000 = 103,899.
    QKYearlyOverviewPrintSetup yearly;
    yearly.setYear(2024);
    yearly.setTaxDeduction(5000);
    text = printed(&yearly, QKPrintTemplateType::YearlyOverview, false, QStringLiteral("overview-yearly"));
    // Income 10,000 + 1,000 + 99,999; expenses 2,000 + 100; less 5,000 of deductions.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Tax base %1").arg(money("103899")))) << text.toStdString();
}

TEST_F(AccountOverviews, OverviewsFollowThePrintLanguageNotTheInterface)
{
    QKVATOverviewPrintSetup vat;
    QKIncomeExpenseOverviewPrintSetup incomeExpense;
    QKCashflowOverviewPrintSetup cashflow;
    QKYearlyOverviewPrintSetup yearly;
    // The casts give the list a single element type, which could not be deduced from pointers to
    // three different classes.
    for (QKPeriodOverviewPrintSetup *period :
        {static_cast<QKPeriodOverviewPrintSetup *>(&vat), static_cast<QKPeriodOverviewPrintSetup *>(&incomeExpense),
            static_cast<QKPeriodOverviewPrintSetup *>(&cashflow)}) {
        period->setYear(2024);
        period->setMonths(QKMonth::fromMonths({1, 2, 3}));
    }
    yearly.setYear(2024);
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const auto czk = [&](const char *amount) { return dec(amount).toLocaleString(2, czech); };
    struct Case
    {
        QKOverviewPrintSetup *choice;
        QKPrintTemplateType type;
        bool landscape;
        QString title;
        QString row; // a row with words and amounts, as pdftotext gives it
    };
    // The yearly choice has no deduction here, so its tax base is 5,000 higher than in the test
    // above: 108,899.
    const Case cases[] = {
        {&vat, QKPrintTemplateType::VATOverview, false, QStringLiteral("Přehled DPH 2024 (1, 2, 3)"),
            QStringLiteral("Celkem %1 %2 %3 %4").arg(czk("11000"), czk("2310"), czk("2100"), czk("252"))},
        {&incomeExpense, QKPrintTemplateType::IncomeExpenseOverview, false,
            QStringLiteral("Přehled příjmů a výdajů 2024 (1, 2, 3)"),
            QStringLiteral("Celkem %1 %2 %3 %4").arg(czk("11000"), czk("2310"), czk("2100"), czk("252"))},
        {&cashflow, QKPrintTemplateType::CashflowOverview, true,
            QStringLiteral("Přehled peněžních toků 2024 (1, 2, 3)"),
            QStringLiteral("Celkem %1 %2").arg(czk("1210"), czk("112"))},
        {&yearly, QKPrintTemplateType::YearlyOverview, false, QStringLiteral("Roční přehled 2024"),
            QStringLiteral("Základ daně %1").arg(czk("108899"))},
    };
    // Simplifying joins the lines and turns the no-break spaces within Czech amounts into plain
    // ones, so the expected row has to be simplified as well before it can match.
    for (const Case &c : cases) {
        const QString text = printed(
            c.choice, c.type, c.landscape, QStringLiteral("overview-cs-%1").arg(int(c.type)), QStringLiteral("cs"))
                                 .simplified();
        // Whole in the heading and in the footer.
        EXPECT_EQ(text.count(c.title), 2) << text.toStdString();
        EXPECT_TRUE(text.contains(c.row.simplified())) << c.row.toStdString() << "\n" << text.toStdString();
        // An English label would mean that some text still followed the interface language.
        EXPECT_FALSE(text.contains(QStringLiteral("Total"))) << text.toStdString();
    }
}

} // namespace

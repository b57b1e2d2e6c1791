/*
 * Exercises the printing module without a printer or file dialogs: the fixture swaps the static
 * print and chooser functions for its own and keeps a record of each print call. Tests build the
 * module on a fresh account through showModule, set its pickers or tick documents, start an action
 * and then look at the records, the written files, the preferences or the message boxes. Boxes
 * attached to the window as sheets are found with sheet() and answered with press(), while modal
 * alerts are collected by a ModalDriver that must exist before the action starts. The hooks and
 * one preference outlive a single test, so SetUp and TearDown reset them.
 */
#include "KHDPHTestSupport.h"
#include "SentInvoicesListModule.h"

#include "FimboCore/khdph/QKKH_DPHGenerator.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKYearlyOverviewPrintSetup.h"
#include "FimboTest.h"
#include "ModalDriver.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/modules/printing/QKMassPrintingObject.h"
#include "ui/modules/printing/QKPrintingModule.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace KHDPHTest;

namespace {

// Holds values copied out of a print call, because the setup is only passed to the hook by
// reference. A call without a template is recorded as type Invoice, the same as a real invoice
// print.
struct RecordedPrint
{
    QKPrintTemplateType type = QKPrintTemplateType::Invoice;
    bool landscape = false;
    bool showPrintUI = false;
    // Filled only for overviews that cover a period; for other prints it keeps its default value.
    QKMonth months;
    // Kept to compare identity with a document of the account. It is null when the printed object
    // is not a QObject.
    QObject *document = nullptr;
};

class PrintingModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        // A choice left by an earlier run would change which months the pickers start with.
        QKPreferences::shared().removeValue(QKPrintingModule::didOnlySelectOneMonthKey());
        QKPrintingModule::setPrintFunction(
            [this](const QKPrintSetup &setup, QKPrintTemplate *printTemplate, bool showPrintUI, QWidget *) {
                RecordedPrint print;
                print.type = printTemplate ? printTemplate->templateType() : QKPrintTemplateType::Invoice;
                print.landscape = setup.requiresLandscapePaperOrientation();
                print.showPrintUI = showPrintUI;
                if (auto *period = qobject_cast<QKPeriodOverviewPrintSetup *>(setup.additionalContext()))
                    print.months = period->months();
                print.document = dynamic_cast<QObject *>(setup.printedObject());
                printed.append(print);
                // A default error counts as success, so the module does not list the item among
                // those that failed to print.
                return QKError();
            });
    }
    void TearDown() override
    {
        if (module) {
            QWidget *window = module->view()->window();
            // Ending one sheet may bring up another, so this repeats until none is attached. Each
            // round waits until the attached sheet has changed, since the old one can linger after
            // endSheet.
            while (QWidget *sheet = QKWindowController::attachedSheet(window)) {
                QKWindowController::endSheet(sheet, 0);
                ASSERT_TRUE(QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window) != sheet; }));
            }
        }
        // The module goes before the hooks are emptied, and before the account it was built on.
        module.reset();
        QKPrintingModule::setPrintFunction({});
        QKPrintingModule::setFolderChooser({});
        QKPrintingModule::setSaveFileChooser({});
        QKPreferences::shared().removeValue(QKPrintingModule::didOnlySelectOneMonthKey());
    }

    // A second call builds the new module before the assignment destroys the old one. A test that
    // imitates a restart therefore calls module.reset() first.
    QKPrintingModule *showModule()
    {
        module = std::make_unique<QKPrintingModule>(fixture.account(), nullptr);
        module->view()->resize(1100, 600);
        module->view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(module->view()));
        return module.get();
    }

    // Gives the message box attached to the module's window, or null if none becomes visible in
    // time. It cannot tell a box that is just closing from a new one; where two follow each other,
    // the test has to wait for the change itself.
    QMessageBox *sheet()
    {
        QMessageBox *box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox *>(QKWindowController::attachedSheet(module->view()->window()));
                return box && box->isVisible();
            },
            FimboTest::patience);
        return shown ? box : nullptr;
    }

    static QStringList buttonTitles(QMessageBox *box)
    {
        QStringList titles;
        for (QAbstractButton *button : box->buttons())
            titles.append(button->text());
        // The box lays its buttons out by role, not in the order they were added.
        titles.sort();
        return titles;
    }

    static void press(QMessageBox *box, const QString &title)
    {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                // Leaves at once, because the click may close the box and nothing of it should be
                // touched afterwards.
                return;
            }
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    // The identifiers have the form number/year and come in the module's own order, so comparing
    // the list checks the sorting too.
    QStringList titlesShown() const
    {
        QStringList titles;
        for (QKMassPrintingObject *item : module->itemsForMassPrinting())
            titles.append(item->itemIdentifier());
        return titles;
    }

    // Declared before the module so that it is destroyed after it; the module works on this
    // account.
    ModuleTestAccount fixture;
    std::unique_ptr<QKPrintingModule> module;
    QList<RecordedPrint> printed;
};

TEST(PrintingModulePreselection, LastQuarterOrThePreviousMonthInItsOwnYear)
{
    struct Case
    {
        QDate today;
        bool oneMonth;
        QList<int> months;
        int year;
    };
    // The period is the last one that had ended before today. On 15 January 2025 both the quarter
    // and the month fall back into 2024, while on 10 May one month means April 2025. On 31 March
    // the first quarter is still running, so October to December 2024 is chosen.
    const Case cases[] = {
        {QDate(2025, 1, 15), false, {10, 11, 12}, 2024},
        {QDate(2025, 1, 15), true, {12}, 2024},
        {QDate(2025, 5, 10), false, {1, 2, 3}, 2025},
        {QDate(2025, 5, 10), true, {4}, 2025},
        {QDate(2025, 2, 20), true, {1}, 2025},
        {QDate(2025, 3, 31), false, {10, 11, 12}, 2024},
        {QDate(2025, 12, 1), false, {7, 8, 9}, 2025},
    };
    for (const Case &c : cases) {
        const QKPrintingModule::Preselection chosen = QKPrintingModule::preselection(c.today, c.oneMonth);
        EXPECT_EQ(chosen.months.months(), c.months) << c.today.toString(Qt::ISODate).toStdString() << c.oneMonth;
        EXPECT_EQ(chosen.year, c.year) << c.today.toString(Qt::ISODate).toStdString() << c.oneMonth;
    }
}

TEST(PrintingModuleNames, NaturalOrderAndFileNamesThatStayInTheirFolder)
{
    // Runs of digits compare as numbers and case is ignored, so 2 comes before 10 although the
    // character 1 sorts before 2.
    EXPECT_LT(QKPrintingModule::naturalCompare(QStringLiteral("INV-2"), QStringLiteral("inv-10")), 0);
    EXPECT_GT(QKPrintingModule::naturalCompare(QStringLiteral("inv-10"), QStringLiteral("INV-2")), 0);
    // Leading zeros do not count: 007 and 7 are equal.
    EXPECT_EQ(QKPrintingModule::naturalCompare(QStringLiteral("Inv-007"), QStringLiteral("inv-7")), 0);
    EXPECT_LT(QKPrintingModule::naturalCompare(QStringLiteral("a"), QStringLiteral("a1")), 0);
    // The slash and the null character each turn into a dash, while dots and blanks stay. The null
    // is added as a QChar because it would end a plain C string literal.
    EXPECT_EQ(QKPrintingModule::safeFileName(QStringLiteral("A/B s.r.o.") + QChar(u'\0') + QStringLiteral("x")),
        QStringLiteral("A-B s.r.o.-x"));
}

TEST_F(PrintingModuleTest, PickersStartWithTheLastQuarterAndFollowTheUsersLastChoice)
{
    // Pins the date so that the expected months do not depend on the day the test runs. In May the
    // last finished quarter is January to March.
    QKToday::Fixed today(QDate(2025, 5, 10));
    showModule();
    EXPECT_EQ(module->VATOverviewMonthsControl()->selectedMonths().months(), QList<int>({1, 2, 3}));
    EXPECT_EQ(module->VATOverviewAdditionalPrintSetup()->year(), 2025);
    FimboTest::saveScreenshot(module->view(), QStringLiteral("printing-module.png"));

    // One month printed: the next start offers one month.
    module->VATOverviewMonthsControl()->setSelectedMonths(QKMonth::fromMonths({2}));
    module->printVATOverview();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].type, QKPrintTemplateType::VATOverview);
    EXPECT_EQ(printed[0].months.months(), QList<int>({2}));
    EXPECT_TRUE(printed[0].showPrintUI);
    EXPECT_TRUE(QKPreferences::shared().boolean(QKPrintingModule::didOnlySelectOneMonthKey()));
    // Two or twelve leave the choice as it was; three make it a quarter again.
    module->cashflowOverviewMonthsControl()->setSelectedMonths(QKMonth::fromMonths({5, 6}));
    module->printCashflowOverview();
    EXPECT_TRUE(printed.last().landscape);
    EXPECT_EQ(printed.last().type, QKPrintTemplateType::CashflowOverview);
    module->selectAllMonthsForIncomeExpenseOverview();
    module->printIncomeExpenseOverview();
    EXPECT_EQ(printed.last().months, QKMonth::allMonths());
    EXPECT_TRUE(QKPreferences::shared().boolean(QKPrintingModule::didOnlySelectOneMonthKey()));
    // Destroying the module first makes the next one read the preference as after a restart.
    module.reset();
    showModule();
    // This picker was last set to twelve months, yet it starts with one: the month before May.
    EXPECT_EQ(module->incomeExpenseOverviewMonthsControl()->selectedMonths().months(), QList<int>({4}));

    module->VATOverviewMonthsControl()->setSelectedMonths(QKMonth::fromMonths({4, 5, 6}));
    module->printVATOverview();
    EXPECT_FALSE(QKPreferences::shared().boolean(QKPrintingModule::didOnlySelectOneMonthKey()));

    // isVisibleTo asks whether the button would show along with the view. The expected answer
    // follows the language the tests run in, so the check holds in either case.
    EXPECT_EQ(module->exportKH_VATButton()->isVisibleTo(module->view()),
        QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")));
}

TEST_F(PrintingModuleTest, DocumentsAreListedByYearThenNaturallyAndAKindChangeClearsTheTicks)
{
    fixture.addInvoice(QStringLiteral("inv-10"), 2024);
    fixture.addInvoice(QStringLiteral("INV-2"), 2024);
    fixture.addInvoice(QStringLiteral("zz-1"), 2023);
    showModule();
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::SentInvoices);
    // The year decides first, which puts zz-1 from 2023 on top despite its name. Within 2024 the
    // natural order places 2 before 10.
    EXPECT_EQ(titlesShown(), QStringList({"zz-1/2023", "INV-2/2024", "inv-10/2024"}));
    EXPECT_EQ(module->massPrintingPrintTemplatePopUpButton()->itemText(0), QStringLiteral("Default"));

    module->selectAllItemsForMassPrinting();
    // Index 1 is INV-2, so zz-1 and inv-10 remain ticked.
    module->itemsForMassPrinting().at(1)->setIsEnabled(false);
    module->print(nullptr);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_FALSE(printed[0].showPrintUI) << "straight to the printer";
    // The account lists invoices as they were added: inv-10 at 0, INV-2 at 1, zz-1 at 2. The
    // prints follow the module's order, so 2 comes before 0.
    EXPECT_EQ(printed[0].document, fixture.account()->invoices()->sentInvoices().at(2));
    EXPECT_EQ(printed[1].document, fixture.account()->invoices()->sentInvoices().at(0));

    // Setting the index it already has would not count as a change, so the test goes to another
    // kind and back.
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::ReceivedInvoices);
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::SentInvoices);
    for (QKMassPrintingObject *item : module->itemsForMassPrinting())
        EXPECT_FALSE(item->isEnabled());
}

TEST_F(PrintingModuleTest, AnEmptyKindLeavesNothingToTickPrintOrSave)
{
    fixture.addInvoice(QStringLiteral("F-1"), 2024);
    showModule();
    const QStringList names = {"selectAllButton", "selectNoneButton", "saveMassPrintingButton", "massPrintButton"};
    // Returns the names of the enabled buttons in the order of the list above, so the result can
    // be compared with that list directly. A button that cannot be found fails the test and counts
    // as disabled.
    auto enabled = [&] {
        QStringList result;
        for (const QString &name : names) {
            auto *button = module->view()->findChild<QPushButton *>(name);
            EXPECT_TRUE(button) << name.toStdString();
            if (button && button->isEnabled())
                result.append(name);
        }
        return result;
    };
    // The account does hold an invoice, so the empty list comes from the chosen kind and not from
    // an empty account.
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::CashIncomeDocuments);
    ASSERT_TRUE(module->itemsForMassPrinting().isEmpty());
    EXPECT_EQ(enabled(), QStringList());
    FimboTest::saveScreenshot(module->view(), QStringLiteral("QKPrintingModule-empty-mass-printing.png"));
    // Going back shows that the buttons are enabled again and do not stay off after one empty
    // kind.
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::SentInvoices);
    ASSERT_EQ(module->itemsForMassPrinting().size(), 1);
    EXPECT_EQ(enabled(), names);
}

TEST_F(PrintingModuleTest, SavingNamesEachFileByItsPartyAndKeepsEqualNamesApart)
{
    QKContact *slash = contact(fixture.account(), QStringLiteral("Alfa/Beta s.r.o."), QString());
    QKContact *same = contact(fixture.account(), QStringLiteral("Gama"), QString());
    for (const char *id : {"15", "16"}) {
        QKSentInvoice *invoice = fixture.addInvoice(QString::fromLatin1(id), 2024);
        addLine(fixture.account(), invoice, "100", "21");
        // The id is wrapped in a QByteArray because comparing two C strings with == would compare
        // addresses. Invoice 15 gets the party with the slash, 16 the other.
        invoice->setContact(QByteArray(id) == "15" ? slash : same);
    }
    // A second invoice 16 of the same party in the same year gives the same clean name.
    QKSentInvoice *twin = fixture.addInvoice(QStringLiteral("16"), 2024);
    twin->setContact(same);
    // This one has no party at all, which gives the name Untitled.
    fixture.addInvoice(QStringLiteral("17"), 2024);

    QTemporaryDir folder;
    QKPrintingModule::setFolderChooser([&](QWidget *) { return folder.path(); });
    showModule();
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::SentInvoices);
    module->saveMassPrinting();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << "nothing ticked, nothing saved";

    module->selectAllItemsForMassPrinting();
    module->saveMassPrinting();
    // Sorting by name puts "16 (2).pdf" before "16.pdf", since a blank sorts before a dot.
    QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files,
        QStringList({"Alfa-Beta s.r.o. 2024 - 15.pdf", "Gama 2024 - 16 (2).pdf", "Gama 2024 - 16.pdf",
            "Untitled 2024 - 17.pdf"}));
    // The text is read with the external pdftotext tool, as the contents of a PDF may be
    // compressed and not searchable as bytes. The tool must be installed or the assertion below
    // fails; the dash sends its output to standard output.
    QProcess pdftotext;
    pdftotext.setProcessChannelMode(QProcess::MergedChannels);
    pdftotext.start(
        QStringLiteral("pdftotext"), {folder.filePath(QStringLiteral("Gama 2024 - 16.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Gama"))) << text.toStdString();

    // A folder that cannot be written: each file is named, what was there stays.
    QKPrintingModule::setFolderChooser([&](QWidget *) { return folder.filePath(QStringLiteral("missing/deeper")); });
    // Has to be in place before saving, because the alert is modal and would otherwise wait for an
    // answer.
    ModalDriver responder;
    module->saveMassPrinting();
    ASSERT_EQ(responder.messages, QStringList({QStringLiteral("Some files could not be saved.")}));
    // Three line breaks separate four lines, one for each of the four invoices.
    EXPECT_EQ(responder.informativeTexts.first().count(QLatin1Char('\n')), 3);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(PrintingModuleTest, ReceivedInvoicesNotPaidInCashAreNamedInOneAlertAndSkipped)
{
    for (const char *id : {"P1", "P2", "P3"}) {
        auto *invoice = new QKReceivedInvoice(fixture.account());
        invoice->setItemID(QString::fromLatin1(id));
        invoice->setReceivedDate(QDate(2024, 3, 1));
        // Only P2 gets the value 1, which the module accepts as paid in cash; P1 and P3 keep 0 and
        // must be refused.
        invoice->setPaymentType(QByteArray(id) == "P2" ? 1 : 0);
        fixture.account()->invoices()->addReceivedInvoice(invoice);
    }
    showModule();
    module->massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::ReceivedInvoices);
    module->selectAllItemsForMassPrinting();
    ModalDriver responder;
    module->print(nullptr);
    ASSERT_EQ(responder.messages, QStringList({QStringLiteral("Some items failed to print.")}));
    // Both refusals are gathered into one text in list order. P1 comes first and does not keep P2
    // from being printed.
    EXPECT_EQ(responder.informativeTexts.first(),
        QStringLiteral("Received invoice P1/2024 isn't paid in cash and hence was not printed.\n"
                       "Received invoice P3/2024 isn't paid in cash and hence was not printed."));
    ASSERT_EQ(printed.size(), 1);
    // A received invoice goes out as a cash receipt and not with an invoice template, which is why
    // payment in cash matters here.
    EXPECT_EQ(printed[0].type, QKPrintTemplateType::CashReceipt);
}

TEST_F(PrintingModuleTest, WriteOffAddsTheCurrentAmountEachTimeAndAsksFirst)
{
    auto *investment = new QKInvestmentItem(fixture.account());
    investment->setItemID(QStringLiteral("INV1"));
    investment->setText(QStringLiteral("Auto"));
    investment->setPrice(dec("300000"));
    investment->setNumberOfYears(3);
    fixture.account()->investments()->addItem(investment);
    showModule();

    // The second round shows that a write-off adds to what is already there and does not replace
    // it.
    for (int round = 1; round <= 2; ++round) {
        const QKDecimal before = investment->writtenOff();
        // Both values are read before the write-off, since it changes the investment they are
        // taken from.
        const QKDecimal amount = investment->currentWriteOffAmount();
        module->performInvestmentsWriteOff();
        ASSERT_NE(module->multipleValueSelectionWindowController(), nullptr);
        // Accepts the selection as it is offered. The investment is chosen from the start, or the
        // next box would say that no items are selected.
        module->multipleValueSelectionWindowController()->done();
        QMessageBox *confirm = sheet();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), QStringLiteral("This will update all investment items. Do you wish to continue?"));
        EXPECT_EQ(buttonTitles(confirm), QStringList({"Cancel", "Continue"}));
        press(confirm, QStringLiteral("Continue"));
        // The change arrives some time after the click. The wait compares with the value from
        // before, so it needs an amount other than zero.
        ASSERT_TRUE(QTest::qWaitFor([&] { return investment->writtenOff() != before; }, FimboTest::patience));
        EXPECT_EQ(investment->writtenOff(), before.adding(amount));
        EXPECT_TRUE(investment->lastWriteOffDate().isValid());
    }

    // Nothing chosen: the user is told, nothing changes.
    const QKDecimal kept = investment->writtenOff();
    module->performInvestmentsWriteOff();
    // Clearing each item leaves the window open with an empty choice, which done() then has to
    // turn down.
    for (_QKMultipleValueSelectionItem *item : module->multipleValueSelectionWindowController()->items())
        item->setSelected(false);
    module->multipleValueSelectionWindowController()->done();
    QMessageBox *none = sheet();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("No items selected!"));
    press(none, QStringLiteral("OK"));
    EXPECT_EQ(investment->writtenOff(), kept);
}

TEST_F(PrintingModuleTest, YearlyOverviewWithoutInvestmentsPrintsAtOnceAndKeepsTheDeduction)
{
    showModule();
    module->yearlyOverviewAdditionalPrintSetup()->setTaxDeduction(24000);
    module->printYearlyOverview();
    // With no investments in the account there is nothing to choose from, so the selection step is
    // skipped and the print is recorded before the call returns.
    EXPECT_EQ(module->multipleValueSelectionWindowController(), nullptr);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].type, QKPrintTemplateType::YearlyOverview);
    // The amount was entered on the print setup only; finding it in the account's preferences
    // shows that it is carried over.
    EXPECT_EQ(fixture.account()->localPreferences()->additionalDeductibleItems(), 24000);
}

TEST_F(PrintingModuleTest, AStatementThatCannotBeMadeOffersToShowTheFailingDocument)
{
    fillTaxpayer(fixture.account());
    QKSentInvoice *broken = sentInvoice(fixture.account(), QStringLiteral("FV-9"), QDate(2024, 2, 3), nullptr, "100");
    // Without this date the statement cannot be made, although the sent date set next lies within
    // the chosen quarter.
    broken->setDateOfTaxableSupply(QDate());
    broken->setSentDate(QDate(2024, 2, 3));
    bool asked = false;
    // Notes that it was called and returns an empty path, so no file would be chosen even if the
    // module asked.
    QKPrintingModule::setSaveFileChooser([&](QWidget *, const QString &) {
        asked = true;
        return QString();
    });
    showModule();
    module->VATOverviewMonthsControl()->setSelectedMonths(QKMonth::fromMonths({1, 2, 3}));
    module->VATOverviewAdditionalPrintSetup()->setYear(2024);
    module->exportKH_DPH();
    QMessageBox *email = sheet();
    ASSERT_NE(email, nullptr);
    auto *field = email->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("ucetni@example.cz"));
    press(email, QStringLiteral("OK"));
    // The e-mail prompt may still be attached just after the click, and sheet() alone could return
    // it. Once a different box is visible, the call below gets the error.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QMessageBox *box = qobject_cast<QMessageBox *>(QKWindowController::attachedSheet(module->view()->window()));
            return box && box != email && box->isVisible();
        },
        FimboTest::patience));
    QMessageBox *error = sheet();
    EXPECT_TRUE(error->text().contains(QStringLiteral("FV-9"))) << error->text().toStdString();
    EXPECT_EQ(buttonTitles(error), QStringList({"OK", "Show"}));
    EXPECT_FALSE(asked) << "no file is offered for a statement that cannot be made";
    // The address is stored even though the export failed, so the user does not have to type it
    // again.
    EXPECT_EQ(QKPreferences::shared().string(QKPrintingModule::emailKey()), QStringLiteral("ucetni@example.cz"));
    // Closes the box without following the offer; the test with the account window covers Show.
    press(error, QStringLiteral("OK"));
}

} // namespace

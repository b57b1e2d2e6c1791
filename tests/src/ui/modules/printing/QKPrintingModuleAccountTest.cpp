/*
 * Exports a quarter's statement through the account window, with clicks and typed text wherever
 * the path under test is the user's. The helpers chain up: showModule switches the window to a
 * module, exportQuarter sets the pickers and answers the e-mail prompt, and sheetBox waits for the
 * next message box. The first export stops on an invoice whose tax date was cleared; the test
 * follows the error to that invoice, restores the date and exports again. It then checks the XML,
 * the stored e-mail address and the account as read back after closing.
 */
#include "KHDPHTestSupport.h"
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKInvoices.h"
#include "KeyTyping.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/modules/printing/QKMonthsSegmentedControl.h"
#include "ui/modules/printing/QKPrintingModule.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>

using namespace KHDPHTest;

namespace {

class PrintingModuleAccount : public ShellTest
{
protected:
    // The chooser is set through a static function and the test's lambda refers to its own local
    // variables, so it is dropped here before a later test could call it.
    void TearDown() override
    {
        QKPrintingModule::setSaveFileChooser({});
        ShellTest::TearDown();
    }

    static QKModule *showModule(QKAccountDocument *document, const QString &className)
    {
        // The module list is recognised only by its row count, which must equal the number of
        // available modules. If several lists match, the last one found is taken.
        QListView *list = nullptr;
        for (QListView *candidate : document->window()->findChildren<QListView *>()) {
            if (candidate->model() && candidate->model()->rowCount() == QKModule::availableModules().size())
                list = candidate;
        }
        if (!list)
            return nullptr;
        const int row = QKModule::availableModules().indexOf(QKModule::moduleClassNamed(className));
        const QModelIndex index = list->model()->index(row, 0);
        // A row outside the visible part of the list has a rectangle outside the viewport, and the
        // click below would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        (void)QTest::qWaitFor(
            [&] {
                return document->currentModule()
                    && QString::fromLatin1(document->currentModule()->metaObject()->className()) == className;
            },
            FimboTest::patience);
        // This is whatever module is current, even when the wait ran out, so callers cast the
        // result and check it for null.
        return document->currentModule();
    }

    // Pass the box just answered as previous when another is to follow it. The old one may still
    // be attached for a moment and would otherwise be taken for the new one.
    static QMessageBox *sheetBox(QWidget *window, QWidget *previous = nullptr)
    {
        QMessageBox *box = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox *>(QKWindowController::attachedSheet(window));
                return box && box != previous && box->isVisible();
            },
            FimboTest::patience);
        return box && box != previous ? box : nullptr;
    }

    static void press(QMessageBox *box, const QString &title)
    {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        // A missing title marks the test as failed but does not end it; the caller goes on with
        // the box still open.
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    // Asks for the statement as a user does: the quarter on the VAT picker, the button, the
    // e-mail address typed into the prompt and OK.
    static QMessageBox *exportQuarter(QKPrintingModule *module, QWidget *window)
    {
        QKMonthsSegmentedControl *months = module->VATOverviewMonthsControl();
        // A click toggles a segment, so only those in the wrong state are clicked. Segments 0 to 2
        // must end up on and 3 to 11 off: a selected segment 3 gets one click, a selected segment
        // 0 none.
        for (int segment = 0; segment < 12; ++segment)
            if (months->isSelectedForSegment(segment) != (segment < 3))
                QTest::mouseClick(months->segmentButton(segment), Qt::LeftButton);
        auto *year = module->view()->findChild<QSpinBox *>(QStringLiteral("VATOverviewYearField"));
        year->setValue(2024);
        // The button shows only in a Czech interface; a click does the same as a press there.
        module->exportKH_VATButton()->click();
        QMessageBox *prompt = sheetBox(window);
        if (!prompt)
            return nullptr;
        auto *field = prompt->findChild<QLineEdit *>();
        // Selecting the text first makes the typed address replace anything the field already
        // holds instead of being added to it.
        field->selectAll();
        FimboTest::typeText(field, QStringLiteral("účetní@example.cz"));
        press(prompt, QStringLiteral("OK"));
        // After OK the pointer serves callers for a null check and for telling this prompt from
        // the box that follows; they do not read from it.
        return prompt;
    }
};

TEST_F(PrintingModuleAccount, TheQuartersStatementIsExportedAfterTheFailingInvoiceIsShownAndMended)
{
    createAccount(QStringLiteral("Kontrolni"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Kontrolni"));
    ASSERT_NE(document, nullptr);
    QKAccount *account = document->account();
    fillTaxpayer(account);
    QKContact *payer = contact(account, QStringLiteral("Odběratel s.r.o."), QStringLiteral("CZ27082440"));
    QKContact *supplier = contact(account, QStringLiteral("Dodavatel a.s."), QStringLiteral("CZ45274649"));
    sentInvoice(account, QStringLiteral("2024001"), QDate(2024, 1, 15), payer, "20000");
    sentInvoice(account, QStringLiteral("2024002"), QDate(2024, 2, 10), nullptr, "900", "12");
    QKSentInvoice *undated = sentInvoice(account, QStringLiteral("2024003"), QDate(2024, 3, 5), payer, "5000");
    // Only this invoice loses its date; the others keep theirs, so the error can be tied to
    // 2024003.
    undated->setDateOfTaxableSupply(QDate());
    receivedInvoice(account, QStringLiteral("P-1"), QDate(2024, 3, 1), supplier, "15000");
    cashDocument(account, QStringLiteral("PD-1"), QDate(2024, 2, 2), false, "1210");
    cashDocument(account, QStringLiteral("VD-1"), QDate(2024, 3, 3), true, "112", "12");
    QWidget *window = document->window();

    auto *module = qobject_cast<QKPrintingModule *>(showModule(document, QStringLiteral("QKPrintingModule")));
    ASSERT_NE(module, nullptr);
    const QString path = folder() + QStringLiteral("/KH_DPH_Q1_2024.xml");
    QString proposed;
    // Stands in for the file dialog: it notes the suggested name and answers with a path in the
    // test's folder.
    QKPrintingModule::setSaveFileChooser([&](QWidget *, const QString &suggested) {
        proposed = suggested;
        return path;
    });

    // The invoice without a date of taxable supply stops the statement and is one click away.
    QMessageBox *prompt = exportQuarter(module, window);
    ASSERT_NE(prompt, nullptr);
    QMessageBox *error = sheetBox(window, prompt);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains(QStringLiteral("2024003"))) << error->text().toStdString();
    // The failure must come before anything is written, or the wait for the file after the second
    // export would prove nothing.
    EXPECT_FALSE(QFile::exists(path));
    press(error, QStringLiteral("Show"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QKSentInvoicesModule *>(document->currentModule()); }, FimboTest::patience));
    auto *invoices = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
    // Show has to do two things: switch to the sent invoices and select the very invoice that
    // failed.
    EXPECT_EQ(invoices->selectedItem(), undated);
    // The date put back lies in March, so the invoice belongs to the first quarter again.
    undated->setDateOfTaxableSupply(QDate(2024, 3, 5));

    // Show made another module current, so the printing module is opened and looked up afresh and
    // the earlier pointer is not used again.
    module = qobject_cast<QKPrintingModule *>(showModule(document, QStringLiteral("QKPrintingModule")));
    ASSERT_NE(module, nullptr);
    prompt = exportQuarter(module, window);
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, FimboTest::patience));
    // The suggestion is a bare file name built from the chosen period: months 1 to 3 of 2024 give
    // Q1_2024.
    EXPECT_EQ(proposed, QStringLiteral("KH_DPH_Q1_2024.xml"));
    EXPECT_EQ(schemaErrors(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("ctvrt=\"1\" ")));
    EXPECT_TRUE(xml.contains(QStringLiteral("c_evid_dd=\"2024001\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("c_evid_dd=\"P-1\"")));
    // The accented letters show that the address survives typing, storing and the UTF-8 encoding
    // of the file.
    EXPECT_TRUE(xml.contains(QStringLiteral("email=\"účetní@example.cz\"")));
    FimboTest::saveScreenshot(window, QStringLiteral("printing-module-account.png"));

    // What the user typed is kept for the next time, and the account keeps the taxpayer.
    EXPECT_EQ(QKPreferences::shared().string(QKPrintingModule::emailKey()), QStringLiteral("účetní@example.cz"));
    document->saveDocument();
    // The pointer turns null once the document is destroyed. Waiting for that ensures that the
    // account opened next is a new object and not the one still in memory.
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    QKAccountDocument *reopened = openAccount(QStringLiteral("Kontrolni"));
    ASSERT_NE(reopened, nullptr);
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(
        reopened->account()->preferences()->localeSpecificData());
    ASSERT_NE(czech, nullptr);
    EXPECT_EQ(czech->khTaxOfficeCode(), QStringLiteral("451"));
    // All three sent invoices come back, the mended one included.
    EXPECT_EQ(reopened->account()->invoices()->sentInvoices().size(), 3);
}

} // namespace

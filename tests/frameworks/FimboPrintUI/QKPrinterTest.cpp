/*
 * Tests printing and preview of an invoice template from the outside, through the error returned,
 * the state of the printer and the dialogs that appear. The fixture only prepares the template and
 * a temporary directory; the tests call the static functions of QKPrinter. Printing with a panel
 * blocks in a modal loop, so that test acts from a timer, while the preview returns at once and is
 * waited for.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboPrintUI/QKPrinter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class QKPrinterTest : public PrintEngineTest
{
protected:
    QKPrinterTest() { makeTemplate(); }
    // Deleted with its contents when the fixture is destroyed, so a printed file does not outlast
    // its test.
    QTemporaryDir directory;
};

TEST_F(QKPrinterTest, PrintsOntoAChosenPrinterWithTheDocumentsPagesAndTitle)
{
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no printing device and leaves a file that can be examined.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = directory.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    QKPrintSetup setup = this->setup();
    setup.setRequiresLandscapePaperOrientation(true);
    const QKError error = QKPrinter::print(printer, setup, printTemplate);
    ASSERT_TRUE(error.isNull()) << error.debugDescription().toStdString();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.docName(), QStringLiteral("Faktura - daňový doklad 2024017"));
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    // Without output from pdfinfo the checks on the file are left out, and those on the printer
    // above still count.
    if (!info.isEmpty()) {
        const QKPrintDocument document(setup, printTemplate);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1").arg(document.pageCount()))));
        // Depending on its output, pdfinfo names the orientation or only gives the page size; 842
        // x 595 points is A4 lying on its side.
        EXPECT_TRUE(info.contains(QStringLiteral("landscape"), Qt::CaseInsensitive)
            || info.contains(QStringLiteral("842 x 595")))
            << info.toStdString();
    }
}

TEST_F(QKPrinterTest, WithoutAPrintPanelAndNoPrinterNothingIsPrintedAndTheUserIsTold)
{
    // With a default printer the call below would really print, so the test only runs where there
    // is none.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    const QKError error = QKPrinter::print(setup(), printTemplate, false);
    EXPECT_EQ(error.domain(), QKPrinter::ErrorDomain);
    EXPECT_EQ(error.code(), QKPrinter::NoPrinterError);
    EXPECT_FALSE(error.localizedDescription().isEmpty());
}

TEST_F(QKPrinterTest, CancellingThePrintPanelPrintsNothing)
{
    // Cancels the print panel once it is up; it polls because the panel runs its own loop.
    QTimer canceller;
    bool sawPanel = false;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        // Until the panel is up there is no matching modal widget, and the tick does nothing. The
        // title and page range are checked before the rejection ends the panel.
        if (auto *panel = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            sawPanel = true;
            EXPECT_EQ(panel->printer()->docName(), QStringLiteral("Faktura - daňový doklad 2024017"));
            EXPECT_EQ(panel->maxPage(), QKPrintDocument(setup(), printTemplate).pageCount());
            panel->reject();
        }
    });
    // Has to start before print(), which does not return until the panel is closed.
    canceller.start(10);
    const QKError error = QKPrinter::print(setup(), printTemplate, true);
    // Shows that the cancellation came from a panel that was really open.
    EXPECT_TRUE(sawPanel);
    EXPECT_EQ(error.code(), QKPrinter::CancelledError);
}

TEST_F(QKPrinterTest, PreviewIsANonModalWindowShowingEveryPage)
{
    QPrintPreviewDialog *dialog = QKPrinter::openInPreview(setup(), printTemplate);
    ASSERT_NE(dialog, nullptr);
    // Becomes null when the dialog is deleted, which the end of the test waits for; the raw
    // pointer could not show that.
    const QPointer<QPrintPreviewDialog> guard = dialog;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    auto *preview = dialog->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(preview, nullptr);
    const int pages = QKPrintDocument(setup(), printTemplate).pageCount();
    // The preview fills in its pages while events are processed, so the count is waited for and
    // not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->pageCount() == pages; }, FimboTest::patience))
        << preview->pageCount() << " of " << pages;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Faktura - daňový doklad 2024017"));

    // The invoice going away while the preview is open leaves a blank page, not a crash.
    delete invoice;
    // Keeps the fixture from holding on to the deleted invoice.
    invoice = nullptr;
    preview->updatePreview();
    EXPECT_EQ(preview->pageCount(), 1);

    dialog->close();
    // Closing is enough to delete the window; the caller does not have to delete it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, FimboTest::patience));
}

TEST_F(QKPrinterTest, NoPreviewForASetupThatCannotPrint)
{
    // Without a template the result is null and not an empty preview window, so callers have to
    // check it.
    EXPECT_EQ(QKPrinter::openInPreview(setup(), nullptr), nullptr);
}

} // namespace

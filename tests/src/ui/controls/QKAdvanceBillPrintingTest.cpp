/*
 * Opens the advance bill popover on an invoice that holds one bill and clicks its print button
 * twice, first with no row selected and then with the bill's row selected. The first click must
 * leave neither a controller nor a sheet. The second must attach a print setup sheet for that bill
 * to the host window, and cancelling must detach and delete it again.
 */
#include "ControlsTestAccount.h"
#include "InvoicePopoverHost.h"

#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"
#include "ui/controls/buttons/selectors/QKAdvanceBillsEditorButton.h"
#include "ui/controls/buttons/selectors/_QKAdvanceBillsEditorViewController.h"

#include "FimboTest.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(QKAdvanceBillsEditor, PrintsTheSelectedBillOnTheAccountWindowAndBeepsWithoutOne)
{
    ControlsTestAccount fixture;
    auto *invoice = new QKSentInvoice(fixture.account());
    invoice->setItemID(QStringLiteral("00007"));
    invoice->setYear(2026);
    auto *line = new QKInvoiceItem(fixture.account());
    line->setUnitCount(QKDecimal::one());
    line->setUnitPrice(QKDecimal(10000));
    invoice->addInvoiceItem(line);
    fixture.account()->invoices()->addSentInvoice(invoice);
    auto *bill = new QKAdvanceBill(fixture.account());
    bill->setItemID(QStringLiteral("Z0007"));
    bill->setValue(QKDecimal(5000));
    invoice->addAdvanceBill(bill);

    InvoicePopoverHost<QKAdvanceBillsEditorButton> host(fixture, invoice);
    auto *editor = host.open<_QKAdvanceBillsEditorViewController>();
    ASSERT_TRUE(editor);
    auto *print = editor->view()->findChild<QPushButton *>(QStringLiteral("printButton"));
    ASSERT_TRUE(print && print->isEnabled());

    // No bill selected: a beep and no sheet.
    editor->tableView()->clearSelection();
    QTest::mouseClick(print, Qt::LeftButton);
    // Running the queued work first gives a sheet that opens late the chance to appear, so the two
    // null checks below also cover that case.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(editor->printSetupWindowController(), nullptr);
    EXPECT_EQ(QKWindowController::attachedSheet(&host), nullptr);

    editor->tableView()->selectRow(0);
    QTest::mouseClick(print, Qt::LeftButton);
    QKBasicDocumentPrintSetupWindowController *sheet = editor->printSetupWindowController();
    ASSERT_TRUE(sheet);
    // The cast compares both sides as the same base pointer type, so this checks the identity of
    // the bill, not equal contents.
    EXPECT_EQ(sheet->printSetup()->printedObject(), static_cast<QKPrintableObject *>(bill));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bool((QKWindowController::attachedSheet(&host)) == (sheet->window())); }, FimboTest::patience));
    EXPECT_EQ(sheet->selectedTemplateType(), QKPrintTemplateType::AdvanceBill);
    FimboTest::saveScreenshot(sheet->window(), QStringLiteral("print-setup-advance-bill.png"));

    // The editor drops its own pointer as soon as Cancel is handled, while the sheet's detaching
    // and the controller's deletion may come later. This QPointer turns null on deletion, which
    // makes the end of the controller observable without touching freed memory.
    QPointer<QKPrintSetupWindowController> shown = sheet;
    QTest::mouseClick(sheet->window()->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    EXPECT_EQ(editor->printSetupWindowController(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bool(QKWindowController::attachedSheet(&host) == nullptr); }, FimboTest::patience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(shown.isNull()); }, FimboTest::patience));
}

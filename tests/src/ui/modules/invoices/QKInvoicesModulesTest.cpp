/*
 * Drives the sent invoices module as a user would, with real clicks, keys and alerts, and checks
 * the effect on the account's invoices and stock. A test fills the account through the shared
 * fixture, shows the module in a real window, selects an invoice and then calls the module or
 * sends input to its widgets. Alerts appear as sheets attached to that window, so the helpers poll
 * for them while events run. A second fixture adds a temporary folder and feeds order files to the
 * e-shop import. Results are read from the model objects as well as from the widgets, so both
 * directions are covered.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboTest.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controls/buttons/selectors/QKInvoiceSelectorButtonViewController.h"
#include "ui/controls/buttons/selectors/QKPriceEditorViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/modules/invoices/_QKInvoiceItemCellDelegate.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Read once, before the tests run, so the invoices and the expected texts built from it agree even
// if the date changes during the run.
const int ThisYear = QKToday::date().year();

// The module is not built with the fixture but in show(), so a test can put data into the account
// first. Until show() has run, module and window are null and the alert helpers have no window to
// ask.
class InvoicesModule : public ::testing::Test
{
protected:
    // ASSERT_TRUE needs a function returning void. When it fails it leaves only show(), not the
    // calling test. Adding the view to the layout makes the window its parent.
    void show()
    {
        module = std::make_unique<QKSentInvoicesModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(1000, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The invoice is added before show(), so the module is built on an account that already holds
    // it. It has no lines yet, only a text. The selection is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QKSentInvoice *showInvoice(const QString &text = QStringLiteral("Consulting"))
    {
        QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00012"), ThisYear, text);
        show();
        EXPECT_TRUE(module->selectItem(invoice));
        return invoice;
    }

    QKInvoiceItem *addLine(QKSentInvoice *invoice, const char *count, const char *price, int priceType = 0)
    {
        auto *item = new QKInvoiceItem(fixture.account());
        item->setText(QStringLiteral("Line %1").arg(invoice->items().size() + 1));
        item->setUnitCount(QKDecimal::fromString(QString::fromLatin1(count)));
        item->setUnitPrice(QKDecimal::fromString(QString::fromLatin1(price)));
        item->setUnitPriceType(priceType);
        invoice->addInvoiceItem(item);
        return item;
    }

    // Returns null both when no sheet appears within 15 seconds and when the sheet is not a
    // message box, so callers check the pointer. The result of the wait can be dropped because the
    // sheet pointer already tells it.
    QMessageBox *waitForAlert()
    {
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, 15000);
        return qobject_cast<QMessageBox *>(sheet);
    }

    // The title must match the button text exactly. If none matches, nothing is clicked and the
    // wait runs its full 15 seconds without a failure of its own; the caller's next checks have to
    // show it. Waiting for the sheet to go keeps a following waitForAlert() from finding the old
    // one.
    void clickAlertButton(QMessageBox *box, const QString &title)
    {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == title) {
                button->click();
                break;
            }
        }
        (void)QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, 15000);
    }

    // Members are destroyed in reverse order: window, module, then fixture. The account must stay
    // declared first, since the module is built on it.
    ModuleTestAccount fixture;
    std::unique_ptr<QKSentInvoicesModule> module;
    std::unique_ptr<QWidget> window;
};

// The invoice text is used for the first line only. The second line starts empty, which is why two
// lines are made before the selection and the editor are checked.
TEST_F(InvoicesModule, FirstCreatedLineTakesTheInvoiceTextAndStartsEditing)
{
    QKSentInvoice *invoice = showInvoice();
    module->createInvoiceItem();
    ASSERT_EQ(invoice->items().size(), 1);
    EXPECT_EQ(invoice->items().at(0)->text(), QStringLiteral("Consulting"));
    module->createInvoiceItem();
    ASSERT_EQ(invoice->items().size(), 2);
    EXPECT_EQ(invoice->items().at(1)->text(), QString());
    EXPECT_EQ(module->selectedInvoiceItem(), invoice->items().at(1));
    QTableView *table = module->itemsTableView();
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(table->currentIndex().column(), int(QKInvoicesBaseModule::TextColumn));
    // An item view makes its cell editors children of its viewport, so the parent check tells an
    // open cell editor from an ordinary field of the pane that happens to have the focus.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), table->viewport());
}

// The line uses 5 pieces, so a copy needs 5 more. With 3 in stock the request is refused and stock
// and lines stay as they were; with exactly 5 it passes and leaves 5 - 5 = 0, which checks the
// boundary.
TEST_F(InvoicesModule, DuplicateOfAGoodsLineFollowsTheStock)
{
    QKSentInvoice *invoice = showInvoice();
    auto *stock = new QKStorageItem(fixture.account());
    stock->setStorageItemType(0);
    fixture.account()->storage()->addItem(stock);
    QKInvoiceItem *line = addLine(invoice, "5", "100");
    line->setStorageItem(stock);

    // Too few left: a warning, and nothing changes.
    stock->setNumberOfItems(QKDecimal(3));
    // duplicateInvoiceItem() takes no argument. The line to copy is the one selected in the array
    // controller.
    module->itemsArrayController()->setSelectedObjects({line});
    module->duplicateInvoiceItem();
    QMessageBox *alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(
        alert->text(), QStringLiteral("Cannot duplicate this item because there isn't enough items left in storage."));
    clickAlertButton(alert, QStringLiteral("OK"));
    EXPECT_EQ(invoice->items().size(), 1);
    EXPECT_EQ(stock->numberOfItems(), QKDecimal(3));
    // Counted before the stock is set to 5 by hand. The expected growth of exactly one therefore
    // belongs to the duplication, and setting the number directly must not record a change.
    const qsizetype changesBefore = stock->changes().size();

    // Enough: the copy takes the pieces with a recorded change tied to it.
    stock->setNumberOfItems(QKDecimal(5));
    module->itemsArrayController()->setSelectedObjects({line});
    module->duplicateInvoiceItem();
    ASSERT_EQ(invoice->items().size(), 2);
    QKInvoiceItem *copy = invoice->items().at(1);
    EXPECT_EQ(stock->numberOfItems(), QKDecimal(0));
    ASSERT_EQ(stock->changes().size(), changesBefore + 1);
    QKStorageItemChange *change = stock->changes().last();
    // The change has to point to the new line, not to the original it was copied from, although
    // its text names the original.
    EXPECT_EQ(change->relatedObject(), copy);
    EXPECT_EQ(change->text(),
        QStringLiteral("Removing 5 items by duplicating invoice item Line 1 in invoice 00012/%1.").arg(ThisYear));
}

// One selected line goes through both answers: Cancel must leave it in place, Remove must take it
// out.
TEST_F(InvoicesModule, RemovalAsksAndCancelKeepsTheLine)
{
    QKSentInvoice *invoice = showInvoice();
    QKInvoiceItem *line = addLine(invoice, "1", "10");
    module->itemsArrayController()->setSelectedObjects({line});
    module->removeInvoiceItem();
    QMessageBox *alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Do you really want to remove invoice item 'Line 1'?"));
    clickAlertButton(alert, QStringLiteral("Cancel"));
    EXPECT_EQ(invoice->items().size(), 1);
    // The selection is not set again, so this also needs the cancelled removal to have left the
    // line selected.
    module->removeInvoiceItem();
    clickAlertButton(waitForAlert(), QStringLiteral("Remove"));
    EXPECT_TRUE(invoice->items().isEmpty());
}

// Opens the popover twice on the same line: first to see that merely closing it writes nothing,
// then to see that changed fields reach the line when it closes.
TEST_F(InvoicesModule, PricePopoverShowsTheLinePriceAndWritesItBackOnClose)
{
    QKSentInvoice *invoice = showInvoice();
    QKInvoiceItem *line = addLine(invoice, "1", "121", 1);
    line->setVATPercentage(QKDecimal(21));
    // Read after the VAT rate is set, so the later comparison holds whatever setting the rate does
    // to the price.
    const QKDecimal storedPrice = line->unitPrice();

    // Opened and closed without an edit: nothing changes.
    module->editInvoiceItemPrice(0, QKInvoicesBaseModule::VATPercentageColumn);
    auto *editor = qobject_cast<QKPriceEditorViewController *>(module->priceEditorPopover()->contentViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedSegment(), 1);
    // The line was made with price type 1 and 121, and the editor shows 121 as the price with VAT,
    // which at 21 % is 100 without it.
    EXPECT_EQ(editor->price().VATInclusive(), QKDecimal(121));
    module->priceEditorPopover()->close();
    EXPECT_EQ(line->unitPrice(), storedPrice);
    // Closing also ends the edit: the module must forget the line, or it would still count as
    // being edited.
    EXPECT_EQ(module->editedInvoiceItem(), nullptr);

    module->editInvoiceItemPrice(0, QKInvoicesBaseModule::VATPercentageColumn);
    editor = qobject_cast<QKPriceEditorViewController *>(module->priceEditorPopover()->contentViewController());
    ASSERT_NE(editor, nullptr);
    // The segment stands for the line's unit price type: 1 was shown for a line of type 1, and 0
    // chosen here must come back as type 0 below.
    editor->setSelectedSegment(0);
    // No Return is pressed and the fields are not left one by one. Closing the popover is what has
    // to carry 200 and 12 to the line.
    editor->view()->findChild<QLineEdit *>(QStringLiteral("inputPriceField"))->setText(QStringLiteral("200"));
    editor->view()->findChild<QLineEdit *>(QStringLiteral("VATPercentageField"))->setText(QStringLiteral("12"));
    module->priceEditorPopover()->close();
    EXPECT_EQ(line->unitPriceType(), 0);
    EXPECT_EQ(line->unitPrice(), QKDecimal(200));
    EXPECT_EQ(line->VATPercentage(), QKDecimal(12));
}

// Where the check box of a cell is drawn, measured as a styled delegate lays it out.
struct CheckBoxGeometry : QStyledItemDelegate
{
    // The result is in viewport coordinates, as visualRect() gives them, so its centre can be
    // clicked on the viewport directly. The base class is there because initStyleOption() is
    // protected; a temporary instance is enough to call it.
    static QRect indicator(QTableView *table, const QModelIndex &index)
    {
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        // Must follow initFrom(), which sets the rectangle to that of the whole viewport.
        option.rect = table->visualRect(index);
        // Reads the check state from the model into the option. Without it the style would not
        // know that the cell has a box to make room for.
        CheckBoxGeometry().initStyleOption(&option, index);
        return table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    }
};

// The popover belongs to the user's tick, not to the line having a discount. The test ticks with
// the mouse, unticks with the keyboard and finally sets the discount in the model, and only the
// first may open it.
TEST_F(InvoicesModule, TickingTheDiscountBoxOpensTheDiscountPopoverAndUntickingOpensNothing)
{
    QKSentInvoice *invoice = showInvoice();
    QKInvoiceItem *line = addLine(invoice, "1", "100");
    QTableView *table = module->itemsTableView();
    const QModelIndex box = table->model()->index(0, QKInvoicesBaseModule::SaleColumn);

    // Mouse events of an item view go to its viewport. The click has to hit the box itself, not
    // just the cell, hence the measured rectangle.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CheckBoxGeometry::indicator(table, box).center());
    ASSERT_NE(line->sale(), nullptr);
    EXPECT_TRUE(module->saleEditorPopover()->isShown());
    EXPECT_EQ(module->editedInvoiceItem(), line);
    module->saleEditorPopover()->close();
    EXPECT_EQ(module->editedInvoiceItem(), nullptr);

    table->setFocus();
    // Space toggles the current cell, so the box has to be made current before the key is sent.
    table->setCurrentIndex(box);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(line->sale(), nullptr);
    EXPECT_FALSE(module->saleEditorPopover()->isShown());

    // A change that is not the user's tick (an undo, a reload, another view) opens nothing.
    line->setHasSale(true);
    // Gives queued work a chance to run, so a popover opened with a delay would be noticed by the
    // check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(module->saleEditorPopover()->isShown());
}

// Each column first gets text that is no number and then, in the same editor, a valid 3. The
// refused entry must leave the editor usable and the line unchanged; the valid one must clear the
// mark.
TEST_F(InvoicesModule, NonNumberInACountOrPriceCellKeepsTheValueAndMarksTheCell)
{
    QKSentInvoice *invoice = showInvoice();
    QKInvoiceItem *line = addLine(invoice, "2", "50");
    QTableView *table = module->itemsTableView();
    for (int column : {int(QKInvoicesBaseModule::UnitCountColumn), int(QKInvoicesBaseModule::UnitPriceColumn)}) {
        SCOPED_TRACE(column);
        const QModelIndex cell = table->model()->index(0, column);
        table->setCurrentIndex(cell);
        table->edit(cell);
        // Starting the edit gives the cell editor the focus, which is how it is found here.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(_QKInvoiceItemCellDelegate::isMarkedInvalid(editor));
        // The first pass edits the count and ends by storing 3, so the second pass, on the price,
        // has to expect 3 instead of 2. The price is still 50 at this point in both passes,
        // because its own 3 comes later.
        EXPECT_EQ(line->unitCount(), column == QKInvoicesBaseModule::UnitCountColumn ? QKDecimal(2) : QKDecimal(3));
        EXPECT_EQ(line->unitPrice(), QKDecimal(50));
        editor->setText(QStringLiteral("3"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(_QKInvoiceItemCellDelegate::isMarkedInvalid(editor));
    }
    EXPECT_EQ(line->unitCount(), QKDecimal(3));
    EXPECT_EQ(line->unitPrice(), QKDecimal(3));
}

// Adds a folder for import files to the module fixture. The tests call show() without an invoice,
// so the account holds no sent invoices before the import.
class EshopImport : public InvoicesModule
{
protected:
    // The same file name is used each time, and opening for writing empties the old content. The
    // file is closed when the function returns, so the bytes are on disk before the import opens
    // the path.
    QString write(const QByteArray &bytes)
    {
        const QString path = folder.filePath(QStringLiteral("orders.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The folder and its content are removed when the fixture goes.
    QTemporaryDir folder;
};

// The item of A2 has no price, so the import stops there. A1 stays in the account, and A3 is not
// imported although it is complete: one invoice, not two, is the expected result.
TEST_F(EshopImport, StopsAtARejectedOrderNamingItAndKeepsTheEarlierOnes)
{
    show();
    const QKError error = module->importEshopOrdersFromFile(
        write("<orders><order><number>A1</number><items><item><name>Tea</name><price>10</price></item></items>"
              "</order><order><number>A2</number><items><item><name>Cup</name></item></items></order>"
              "<order><number>A3</number><items><item><name>Pot</name><price>5</price></item></items></order>"
              "</orders>"));
    // An error converts to true, so success would fail here. The user needs the number of the
    // rejected order in the message to find it in the file.
    ASSERT_TRUE(bool(error));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("A2")));
    ASSERT_EQ(fixture.account()->invoices()->sentInvoices().size(), 1);
    EXPECT_EQ(fixture.account()->invoices()->sentInvoices().at(0)->itemID(), QStringLiteral("A1"));
}

TEST_F(EshopImport, RefusesDocumentTypesAndOtherRoots)
{
    show();
    // Three different reasons to refuse: a document type that declares an entity, well-formed XML
    // whose root is not orders, and a document that ends before its elements are closed.
    const QList<QByteArray> refused = {
        "<?xml version=\"1.0\"?><!DOCTYPE orders [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<orders><order><number>&x;</number></order></orders>",
        "<shop><order><number>A1</number></order></shop>",
        "<orders><order>",
    };
    for (const QByteArray &bytes : refused) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_TRUE(bool(module->importEshopOrdersFromFile(write(bytes))));
    }
    // All three files go into the same account, so one check after the loop shows that none of
    // them left an invoice behind.
    EXPECT_TRUE(fixture.account()->invoices()->sentInvoices().isEmpty());
}

TEST_F(InvoicesModule, TheAdvanceBillAndCancellationEditorsOpenForTheSelectedInvoice)
{
    QKSentInvoice *invoice = showInvoice();
    // Pairs the object name of a button with the class name of the editor it must open. The class
    // is compared as text, so the concrete editor types need not be known here.
    const QList<std::pair<const char *, const char *>> editors = {
        {"advanceBillsEditorButton", "_QKAdvanceBillsEditorViewController"},
        {"cancelationEditorButton", "_QKCancelationEditorViewController"},
    };
    for (const auto &[buttonName, editorName] : editors) {
        SCOPED_TRACE(buttonName);
        auto *button
            = module->view()->findChild<QKObjectControllerRequiringSelectorButton *>(QString::fromLatin1(buttonName));
        ASSERT_NE(button, nullptr);
        // Sharing the module's controller is what ties the button to the selected invoice; the
        // editor is then expected to have received that same invoice.
        EXPECT_EQ(button->objectController(), module->objectController());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(button->popover(), nullptr);
        ASSERT_TRUE(button->popover()->isShown());
        auto *editor
            = qobject_cast<QKInvoiceSelectorButtonViewController *>(button->popover()->contentViewController());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(QString::fromLatin1(editor->metaObject()->className()), QString::fromLatin1(editorName));
        EXPECT_EQ(editor->invoice(), invoice);
        // Closed before the next pass, so the second button is not clicked while the first popover
        // is still open.
        button->popover()->close();
    }
}

// The invoice is filled after it was selected, so the pane has to follow changes of the model and
// not only read it at selection.
TEST_F(InvoicesModule, AFilledSentInvoiceShowsItsCustomerSymbolLinesAndTotals)
{
    QKSentInvoice *invoice = showInvoice();
    auto *customer = new QKContact(fixture.account());
    customer->setName(QStringLiteral("Dřevo Kovář a syn"));
    invoice->setContact(customer);
    invoice->setSentDate(QDate(ThisYear, 3, 2));
    // Derives the variable symbol from the sent date and the number: the year followed by 00012,
    // as checked in the field below.
    invoice->updateDatesAndVariableSymbolFromSentDate(true);
    addLine(invoice, "2", "1500")->setVATPercentage(QKDecimal(21));
    addLine(invoice, "1", "400")->setVATPercentage(QKDecimal(12));
    // With no VAT the price type makes no difference to the amount, so 3 × 99.90 = 299.70 counts
    // the same with and without VAT.
    addLine(invoice, "3", "99.90", 1)->setVATPercentage(QKDecimal(0));
    // The labels and totals are read only after queued updates have run; earlier they could still
    // show the old state.
    ASSERT_TRUE(FimboTest::runQueuedWork());

    EXPECT_EQ(module->view()->findChild<QLabel *>(QStringLiteral("contactLabel"))->text(),
        QStringLiteral("Dřevo Kovář a syn"));
    EXPECT_EQ(module->view()->findChild<QLineEdit *>(QStringLiteral("variableSymbolField"))->text(),
        QString::number(ThisYear) + QStringLiteral("00012"));
    QAbstractItemModel *lines = module->itemsTableView()->model();
    ASSERT_EQ(lines->rowCount(), 3);
    // Collects the text of every cell, so the check does not depend on the column in which a
    // line's text stands.
    QStringList texts;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < lines->columnCount(); ++column)
            texts << lines->index(row, column).data().toString();
    }
    for (const char *text : {"Line 1", "Line 2", "Line 3"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    // 2 × 1500 at 21 %, 400 at 12 % and 3 × 99.90 without VAT; the total in whole crowns.
    EXPECT_EQ(module->totalVATExclusiveField()->text(), QStringLiteral("3,699.70"));
    // 3000 + 400 + 299.70 gives 3699.70. The VAT is 630 from 3000 at 21 % and 48 from 400 at 12 %,
    // together 678. The sum 4377.70 is rounded to 4378.
    EXPECT_EQ(module->totalVATField()->text(), QStringLiteral("678.00"));
    EXPECT_EQ(module->totalVATInclusiveField()->text(), QStringLiteral("4,378.00"));
    FimboTest::saveScreenshot(window.get(), QStringLiteral("SentInvoicesModule.png"));
}

} // namespace

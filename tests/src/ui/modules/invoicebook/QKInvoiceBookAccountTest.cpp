/*
 * Runs one account through the full window: invoices are made in the sent and received modules,
 * read in the invoice book, saved, closed, reopened and read again. The fixture's helpers drive
 * the interface, one by clicking the module list, the other through the numbering sheet and the
 * selected line. The same totals text has to appear before and after reopening, which ties the
 * stored data to what the book first showed. Pointers from the first document are not used once it
 * has closed, and the book is fetched afresh. The last step follows an advance bill from the book
 * back to its sent invoice.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKToday.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/invoicebook/QKInvoiceBookModule.h"
#include "ui/modules/invoicebook/QKInvoiceBookOutlineModel.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QComboBox>
#include <QListView>
#include <QLocale>
#include <QPointer>

namespace {

class InvoiceBookInAccount : public ShellTest
{
protected:
    void SetUp() override
    {
        // The locale changes before the shell starts because totals are compared as text: 1815 has
        // to read as 1,815.00. TearDown puts it back after the shell has gone.
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ShellTest::SetUp();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        QLocale::setDefault(previousLocale);
    }

    // Clicks the module list's row as the user does and waits for that module.
    template <typename Module> static Module *showModule(QKAccountDocument *document, int row)
    {
        QListView *list = document->windowController()->moduleTableView();
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // The wait's condition also stores its result, so null comes back on a timeout and the
        // caller has to check for it.
        Module *module = nullptr;
        (void)QTest::qWaitFor([&] { return (module = qobject_cast<Module *>(document->currentModule())) != nullptr; },
            FimboTest::patience);
        return module;
    }

    // A new invoice through the numbering sheet, with one line typed into the lines table's
    // model as its editors commit.
    static QKInvoice *makeInvoice(
        QKAccountDocument *document, QKInvoicesBaseModule *module, const QString &number, const char *price)
    {
        module->createListItem();
        QWidget *sheet = waitForSheet(document->window());
        // EXPECT with an explicit return is used because ASSERT needs a void function. Null means
        // no sheet or no selected invoice; if only the line is missing, the bare invoice is still
        // returned.
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return nullptr;
        sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(number);
        sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        // Waiting for the number, not just for a selection, keeps an invoice selected earlier from
        // being taken for the new one.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return module->selectedInvoice() && module->selectedInvoice()->itemID() == number; },
                FimboTest::patience));
        QKInvoice *invoice = module->selectedInvoice();
        if (!invoice)
            return nullptr;
        module->createInvoiceItem();
        QKInvoiceItem *item = module->selectedInvoiceItem();
        EXPECT_NE(item, nullptr);
        if (!item)
            return invoice;
        item->setText(QStringLiteral("Work"));
        item->setUnitCount(QKDecimal(1));
        item->setUnitPrice(QKDecimal::fromString(QString::fromLatin1(price)));
        item->setVATPercentage(QKDecimal(21));
        EXPECT_TRUE(module->commitEditing());
        return invoice;
    }

    // The test sets no issue dates, yet expects the single year 2025 in the book, so the day is
    // pinned for the fixture's whole life.
    QKToday::Fixed today {QDate(2025, 6, 15)};
    QLocale previousLocale;
};

TEST_F(InvoiceBookInAccount, InvoicesMadeInTheirModulesAreInTheBookAfterReopeningAndADoubleClickFollowsABill)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    auto *sentModule = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
    ASSERT_NE(sentModule, nullptr);
    QKInvoice *sent = makeInvoice(document, sentModule, QStringLiteral("00001"), "1000");
    ASSERT_NE(sent, nullptr);
    auto *advance = new QKAdvanceBill(document->account());
    advance->setItemID(QStringLiteral("00001-Z1"));
    advance->setValue(QKDecimal(500));
    sent->addAdvanceBill(advance);

    auto *receivedModule = showModule<QKReceivedInvoicesModule>(document, 1);
    ASSERT_NE(receivedModule, nullptr);
    QKInvoice *received = makeInvoice(document, receivedModule, QStringLiteral("00007"), "500");
    ASSERT_NE(received, nullptr);
    received->setPaidDate(QDate(2025, 6, 15));

    // The book reads what the modules made before the account is closed.
    auto *book = showModule<QKInvoiceBookModule>(document, 2);
    ASSERT_NE(book, nullptr);
    const QString totals = book->totalsTextField()->text();
    // 1000 and 500 at 21 % carry 210 and 105 of VAT, so 1,500.00 + 315.00 = 1,815.00. The advance
    // bill of 500 adds nothing.
    EXPECT_EQ(totals, QStringLiteral("Total: 1,815.00 • Total VAT Excl.: 1,500.00 • Total VAT: 315.00"));

    document->saveDocument();
    // The pointer turns null when the document is destroyed. Waiting for that means the next
    // openAccount cannot hand back the same object, so the rows below come from what was saved.
    QPointer<QKAccountDocument> watched(document);
    document->window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    book = showModule<QKInvoiceBookModule>(reopened, 2);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->totalsTextField()->text(), totals);
    auto *model = static_cast<QKInvoiceBookOutlineModel *>(book->outlineView()->model());
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex year = model->index(0, 0);
    EXPECT_EQ(year.data().toString(), QStringLiteral("2025"));
    // Two rows, not three: the advance bill sits under its invoice and not beside it.
    ASSERT_EQ(model->rowCount(year), 2);
    EXPECT_EQ(model->index(0, 0, year).data().toString(), QStringLiteral("00007")) << "received first";
    const QModelIndex sentRow = model->index(1, 0, year);
    EXPECT_EQ(sentRow.data().toString(), QStringLiteral("00001"));
    ASSERT_EQ(model->rowCount(sentRow), 1);
    const QModelIndex billRow = model->index(0, 0, sentRow);
    EXPECT_EQ(billRow.data().toString(), QStringLiteral("00001-Z1"));

    FimboTest::saveScreenshot(reopened->window(), QStringLiteral("QKInvoiceBookInAccount.png"));

    // The bill's row leads to its invoice in the sent invoices.
    QKModuleOutlineView *outline = book->outlineView();
    // This needs the year and the invoice to be expanded, since a row hidden under a collapsed
    // parent has no rectangle to click.
    const QPoint point = outline->visualRect(billRow).center();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QKSentInvoicesModule *followed = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (followed = qobject_cast<QKSentInvoicesModule *>(reopened->currentModule())) != nullptr; },
        FimboTest::patience));
    ASSERT_NE(followed->selectedInvoice(), nullptr);
    EXPECT_EQ(followed->selectedInvoice()->itemID(), QStringLiteral("00001"));
    // The switch came from the book and not from a click in the module list, so the list's
    // selection has to be checked separately.
    const QModelIndexList rows = reopened->windowController()->moduleTableView()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 0) << "the module list shows where the user is";
}

} // namespace

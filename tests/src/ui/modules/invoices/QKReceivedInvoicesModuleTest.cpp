/*
 * Checks the received invoices module: how new and copied invoices are numbered and dated, what
 * the detail pane shows and writes back, and how lines are passed on to investments and storage.
 * The fixture builds invoices directly in the account, and show() puts the module into a window in
 * which tests select one. Invoices are handed to the module itself only where its own insertion is
 * under test. Sheets are looked up on the window and the investment maker among the visible
 * top-level widgets, with event-processing waits in between.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboTest.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/views/QKElidingLabel.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One fixed year for the dates set and the dates expected. It also decides which copy in the
// duplication test counts as this year's.
const int ThisYear = QKToday::date().year();

// Tests may add invoices before or after show(); module and window are null until it has run.
class ReceivedInvoicesModule : public ::testing::Test
{
protected:
    // Waits until the window is really on screen, since popovers and sheets are checked for being
    // shown. A failure here ends only this function, because ASSERT returns from the function it
    // stands in.
    void show()
    {
        module = std::make_unique<QKReceivedInvoicesModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(1000, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Goes straight to the account and past the module, so nothing fills in a document number. The
    // values are set before the invoice is added, so whoever is told of the addition finds it
    // complete.
    QKReceivedInvoice *addInvoice(const QString &itemID, const QDate &receivedDate, const QString &text)
    {
        auto *invoice = new QKReceivedInvoice(fixture.account());
        invoice->setItemID(itemID);
        invoice->setReceivedDate(receivedDate);
        invoice->setText(text);
        fixture.account()->invoices()->addReceivedInvoice(invoice);
        return invoice;
    }

    // The count is 1, so the price is also the amount of the whole line. Takes the base class of
    // invoices, as nothing here depends on the direction.
    QKInvoiceItem *addLine(QKInvoice *invoice, const QString &text, int price, bool invested = false)
    {
        auto *item = new QKInvoiceItem(fixture.account());
        item->setText(text);
        item->setUnitCount(QKDecimal(1));
        item->setUnitPrice(QKDecimal(price));
        item->setIsInvestment(invested);
        invoice->addInvoiceItem(item);
        return item;
    }

    // Finds a child by type and object name together; a wrong type gives null just as a wrong name
    // does. Callers use the result directly, so the name has to exist in the view.
    template <typename T> static T *field(QWidget *view, const char *name)
    {
        return view->findChild<T *>(QString::fromLatin1(name));
    }

    // Looks through all windows of the application, since what is sought need not be inside the
    // fixture's window. Hidden windows are skipped, so a closed one does not count as open. Only
    // descendants are matched, not the top-level widget itself.
    static QWidget *visibleChildNamed(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto *found = top->findChild<QWidget *>(name))
                return found;
        }
        return nullptr;
    }

    // Declared first so that it is destroyed last: the module is built on its account.
    ModuleTestAccount fixture;
    std::unique_ptr<QKReceivedInvoicesModule> module;
    std::unique_ptr<QWidget> window;
};

// The module has one path for new invoices and one for copies. Both take the document number from
// the item number, but only a copy may have its date changed, and only when the original is from
// the current year.
TEST_F(ReceivedInvoicesModule, NewAndDuplicatedInvoicesTakeTheirNumberAndOnlyThisYearsCopyMovesToToday)
{
    show();
    const QDate today = QKToday::date();
    const QDate received(ThisYear, 1, 2);
    auto *fresh = new QKReceivedInvoice(fixture.account());
    fresh->setItemID(QStringLiteral("00003"));
    fresh->setReceivedDate(received);
    module->prepareAndInsertEntity(fresh);
    EXPECT_EQ(fresh->documentNumber(), QStringLiteral("00003"));
    EXPECT_EQ(fresh->receivedDate(), received) << "a new invoice keeps the date it was made with";
    EXPECT_TRUE(fixture.account()->invoices()->receivedInvoices().contains(fresh));

    struct Case
    {
        QDate originalDate;
        QDate expected;
    };
    const QDate lastYear(ThisYear - 1, 6, 30);
    // A copy dated 2 January of this year moves to today, while one dated 30 June of last year
    // keeps that day.
    for (const Case &c : {Case {received, today}, Case {lastYear, lastYear}}) {
        SCOPED_TRACE(c.originalDate.toString(Qt::ISODate).toStdString());
        auto *copy = new QKReceivedInvoice(fixture.account());
        copy->setReceivedDate(c.originalDate);
        copy->setItemID(QStringLiteral("00009"));
        // A number of its own, left from the original, so the check below shows that it is
        // replaced by 00009 and not merely filled in when empty.
        copy->setDocumentNumber(QStringLiteral("FA-1"));
        module->prepareAndInsertDuplicatedEntity(copy);
        EXPECT_EQ(copy->documentNumber(), QStringLiteral("00009"));
        EXPECT_EQ(copy->receivedDate(), c.expected);
        EXPECT_TRUE(fixture.account()->invoices()->receivedInvoices().contains(copy));
    }
}

// Covers both directions of the pane: a date from the invoice to its field, and a typed number
// from its field to the invoice, without the commit disturbing dates that were not touched.
TEST_F(ReceivedInvoicesModule, ThePaneShowsTheReceivedDateAndWritesTheSuppliersNumber)
{
    QKReceivedInvoice *invoice = addInvoice(QStringLiteral("00001"), QDate(ThisYear, 3, 4), QStringLiteral("Paper"));
    show();
    ASSERT_TRUE(module->selectItem(invoice));
    QWidget *view = module->view();
    EXPECT_EQ(field<QDateEdit>(view, "receivedDateField")->date(), QDate(ThisYear, 3, 4));
    // A day not set stays unset when the pane's edits are committed.
    invoice->setPayDueDate(QDate());
    // Read after the due date is cleared and before the commit, so it is the value the commit must
    // preserve.
    const QDate supply = invoice->dateOfTaxableSupply();
    auto *number = field<QLineEdit>(view, "documentNumberField");
    // Selecting the old content makes the typed number replace it instead of being added to it.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("FV-2024-118"));
    ASSERT_TRUE(module->commitEditing());
    EXPECT_EQ(invoice->documentNumber(), QStringLiteral("FV-2024-118"));
    // A date field cannot hold an empty date. Writing its value back blindly would give the
    // invoice a due date nobody entered.
    EXPECT_FALSE(invoice->payDueDate().isValid());
    EXPECT_EQ(invoice->dateOfTaxableSupply(), supply);
    // The dash is how the pane tells an unset day from a real one, so the text is checked and not
    // the field's date.
    EXPECT_EQ(field<QDateEdit>(view, "payDueDateField")->text(), QStringLiteral("\u2014"));
}

// The order matters as well as the content. The print title is compared with a freshly made print
// item, so its wording is not repeated here.
TEST_F(ReceivedInvoicesModule, TheToolbarOffersPrintThenInvestments)
{
    show();
    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->title(), QKToolbarItem::printItem(module.get())->title());
    EXPECT_EQ(items.at(1)->title(), QStringLiteral("Add to Investments..."));
}

// Three calls of invest() with a growing basis: no selected invoice, an amount that is too small,
// and one that is enough.
TEST_F(ReceivedInvoicesModule, InvestingOffersOnlyTheLinesNotInvestedYet)
{
    fixture.account()->preferences()->setPaysVAT(false);
    QKReceivedInvoice *invoice = addInvoice(QStringLiteral("00001"), QDate(ThisYear, 2, 1), QStringLiteral("Lathe"));
    // Large enough to hide a mistake: if this line were counted, 90000 + 10000 would be offered
    // and no alert would appear.
    addLine(invoice, QStringLiteral("Old machine"), 90000, true);
    QKInvoiceItem *small = addLine(invoice, QStringLiteral("Tools"), 10000);
    show();
    // invest() is given the widget it was started from. The window is its parent and deletes it.
    auto *sender = new QPushButton(window.get());
    sender->show();

    // No invoice: nothing is offered.
    module->invest(sender);
    // The invoice is already in the account but has not been selected, and neither the maker nor
    // an alert may appear.
    EXPECT_EQ(visibleChildNamed(QStringLiteral("QKInvestmentMakerViewController")), nullptr);
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr);

    // The invested line does not count: what is left is below the minimum.
    ASSERT_TRUE(module->selectItem(invoice));
    module->invest(sender);
    QWidget *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, FimboTest::patience));
    auto *alert = qobject_cast<QMessageBox *>(sheet);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("You need to select more items in order to add them as an investment."));
    // The alert is dismissed by its first button, whatever its title.
    alert->buttons().first()->click();
    // The alert has to be gone before invest() is called again, so that it cannot be taken for a
    // result of the next call.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, FimboTest::patience));

    // Enough: the maker opens with the invoice's date and text.
    small->setUnitPrice(QKDecimal(45000));
    // The open line has gone from 10000 to 45000, so the minimum lies somewhere above the first
    // and not above the second.
    module->invest(sender);
    QWidget *maker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (maker = visibleChildNamed(QStringLiteral("QKInvestmentMakerViewController"))) != nullptr; },
        FimboTest::patience));
    EXPECT_EQ(field<QDateEdit>(maker, "dateField")->date(), invoice->baseDate());
    EXPECT_EQ(field<QLineEdit>(maker, "textField")->text(), QStringLiteral("Lathe"));
}

// Opens the creator popover for a row, closes it by hand, then opens it again and lets the creator
// report that it is done.
TEST_F(ReceivedInvoicesModule, TheStorageCreatorOpensAtTheLineAndClosesWhenItIsDone)
{
    QKReceivedInvoice *invoice = addInvoice(QStringLiteral("00001"), QDate(ThisYear, 2, 1), QStringLiteral("Goods"));
    QKInvoiceItem *line = addLine(invoice, QStringLiteral("Screws"), 120);
    show();
    ASSERT_TRUE(module->selectItem(invoice));

    // The invoice has a single line, so row 5 does not exist; the request must be ignored and not
    // fall back to another line.
    module->createStorageItemFromInvoiceItem(5, QKInvoicesBaseModule::TextColumn);
    EXPECT_FALSE(module->createStorageItemPopover()->isShown()) << "outside the rows";

    module->createStorageItemFromInvoiceItem(0, QKInvoicesBaseModule::TextColumn);
    // The same popover is expected to serve later openings, so the pointer is kept; its content is
    // asked for again each time.
    QKPopover *popover = module->createStorageItemPopover();
    ASSERT_TRUE(popover->isShown());
    auto *creator = qobject_cast<QKStorageItemCreatorViewController *>(popover->contentViewController());
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->invoiceItem(), line);

    // Closed without creating: the storage stays empty.
    popover->close();
    EXPECT_TRUE(fixture.account()->storage()->items().isEmpty());

    module->createStorageItemFromInvoiceItem(0, QKInvoicesBaseModule::TextColumn);
    ASSERT_TRUE(popover->isShown());
    // Calls the module's handler as the creator would when it finishes, with no storage item. The
    // popover must close even then.
    module->storageItemCreatorViewController(
        qobject_cast<QKStorageItemCreatorViewController *>(popover->contentViewController()), nullptr);
    EXPECT_FALSE(popover->isShown());
}

// Unlike the other tests, the invoice is complete before the module exists, so the pane has to
// fill itself from the selection alone.
TEST_F(ReceivedInvoicesModule, ScreenshotOfAFilledReceivedInvoice)
{
    QKReceivedInvoice *invoice
        = addInvoice(QStringLiteral("00004"), QDate(ThisYear, 4, 7), QStringLiteral("Office supplies"));
    auto *supplier = new QKContact(fixture.account());
    supplier->setName(QStringLiteral("Papírnictví Novák s.r.o."));
    invoice->setContact(supplier);
    invoice->setDocumentNumber(QStringLiteral("FV-2031"));
    invoice->setDateOfTaxableSupply(QDate(ThisYear, 4, 5));
    invoice->setPayDueDate(QDate(ThisYear, 4, 21));
    invoice->setVariableSymbol(QStringLiteral("2031"));
    addLine(invoice, QStringLiteral("Paper A4"), 1200)->setVATPercentage(QKDecimal(21));
    addLine(invoice, QStringLiteral("Toner"), 2890)->setVATPercentage(QKDecimal(21));
    addLine(invoice, QStringLiteral("Handbook"), 450)->setVATPercentage(QKDecimal(12));
    show();
    ASSERT_TRUE(module->selectItem(invoice));
    // Lets pending layout and updates run, since how much of the name fits depends on the final
    // width of the label.
    QApplication::processEvents();
    EXPECT_FALSE(module->totalVATInclusiveField()->text().isEmpty());
    auto *contactLabel = module->view()->findChild<QKElidingLabel *>(QStringLiteral("contactLabel"));
    ASSERT_NE(contactLabel, nullptr);
    // What the label paints, which may be shortened, as opposed to text(), which must stay whole.
    // Either the full name or one ending in an ellipsis is accepted, because the width depends on
    // the fonts of the machine.
    const QString shown = contactLabel->shownText();
    // A name that does not fit says so; the whole name is the label's text.
    EXPECT_TRUE(shown == supplier->name() || shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(contactLabel->text(), supplier->name());
    FimboTest::saveScreenshot(window.get(), QStringLiteral("ReceivedInvoicesModule.png"));
}

} // namespace

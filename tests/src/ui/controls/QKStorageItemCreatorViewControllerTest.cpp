/*
 * Tests the popover that turns a line of a received invoice into stock, either as a new storage
 * item or as more units of an existing one. ReceivedInvoiceHost plays the surrounding module:
 * addLine makes the invoice line, open shows the creator for it and clickCreate presses its
 * button. On success the creator calls the host back, which records the item in told and closes
 * the popover, so an empty told means that nothing was made. The outcome is then read from the
 * storage, the item's change log and the line's text.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/QKStorageItemCreatorViewController.h"

#include "FimboTest.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Exact decimals from text, since the averaged prices below are compared without any tolerance.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// Describes an invoice line, with defaults so that addLine({}) gives a usable one. The tests use
// two values of unitPriceType: with 0 VAT is added to unitPrice, so 100 at 21 % counts as 121, and
// with 1 the price counts as it stands, so 121 stays 121.
struct Line
{
    const char *text = "Šrouby M6";
    const char *unitCount = "2";
    const char *unitPrice = "100";
    const char *vat = "21";
    int unitPriceType = 0;
};

// A received invoice's items table: opens the creator for one of its lines in a popover, as
// the received-invoices module does, and closes it when told of the storage item.
class ReceivedInvoiceHost : public QWidget, public QKStorageItemCreatorViewControllerDelegate
{
public:
    // Keeps a plain pointer to the fixture's account, so the fixture has to be declared before the
    // host and outlive it.
    explicit ReceivedInvoiceHost(ControlsTestAccount &fixture)
        : account(fixture.account())
    {
        // The VAT settings come first, so that the invoice and its lines are created in an account
        // that already pays VAT at 21 %.
        account->preferences()->setPaysVAT(true);
        account->preferences()->setVatPercentage(dec("21"));
        invoice = new QKReceivedInvoice(account);
        // Number and year together give the 00042/2026 that the expected change texts contain.
        invoice->setItemID(QStringLiteral("00042"));
        invoice->setYear(2026);
        account->invoices()->addReceivedInvoice(invoice);
        auto *layout = new QVBoxLayout(this);
        // A blank widget in place of a table cell; open anchors the popover to it.
        layout->addWidget(cell = new QWidget(this));
        resize(420, 120);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }

    QKInvoiceItem *addLine(const Line &line)
    {
        auto *item = new QKInvoiceItem(account);
        // The texts contain letters such as Š in UTF-8, which fromLatin1, good enough for the
        // numbers in dec, would garble.
        item->setText(QString::fromUtf8(line.text));
        item->setUnitCount(dec(line.unitCount));
        item->setUnitPrice(dec(line.unitPrice));
        item->setVATPercentage(dec(line.vat));
        item->setUnitPriceType(line.unitPriceType);
        // The change texts name the invoice of the line, so the line has to be added to it before
        // Create is pressed.
        invoice->addInvoiceItem(item);
        return item;
    }

    QKStorageItemCreatorViewController *open(QKInvoiceItem *line)
    {
        // The members are replaced at each opening, so clickCreate and chooseExisting act on the
        // creator opened last. The delegate is set before the popover shows, so that a click in it
        // already has a receiver.
        creator = new QKStorageItemCreatorViewController(line, account);
        creator->setDelegate(this);
        popover = new QKPopover(this);
        popover->setBehavior(QKPopover::Behavior::Semitransient);
        popover->setContentViewController(creator);
        popover->show(cell->rect(), cell, QKRectEdge::MaxY);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popover->window()));
        return creator;
    }

    // The creator calls this for a new item and for an existing one alike. Closing is left to the
    // host, so a refused Create leaves the popover open for another try.
    void storageItemCreatorViewController(QKStorageItemCreatorViewController *, QKStorageItem *item) override
    {
        told << item;
        popover->close();
    }

    void clickCreate() { QTest::mouseClick(creator->view()->findChild<QPushButton *>("createButton"), Qt::LeftButton); }

    // Selects with a click instead of through the controller, so the link from table row to
    // selection is tested as well. A failed ASSERT returns from this helper only; the calling test
    // goes on.
    void chooseExisting(QKStorageItem *item)
    {
        QTableView *table = creator->existingTableView();
        // The row is taken from arrangedObjects, the order the table shows, which need not be that
        // of the storage. indexOf gives -1 for an item that is filtered away, hence the check.
        const int row = int(creator->existingStorageItemsArrayController()->arrangedObjects().indexOf(item));
        ASSERT_GE(row, 0);
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the table itself.
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
        ASSERT_EQ(creator->existingStorageItemsArrayController()->selectedObjects(), QList<QObject *> {item});
    }

    // Keeps the order of the log, so comparisons also check which change came first.
    QStringList changeTexts(const QKStorageItem *item) const
    {
        QStringList texts;
        for (const QKStorageItemChange *change : item->changes())
            texts << change->text();
        return texts;
    }

    QKAccount *account;
    QKReceivedInvoice *invoice;
    QWidget *cell;
    // A QPointer turns null by itself when the popover is deleted.
    QPointer<QKPopover> popover;
    QKStorageItemCreatorViewController *creator = nullptr;
    QList<QKStorageItem *> told;
};

// The defaults, 2 units at 100 with 21 % VAT, are the starting stock for the averaging sums below.
// The item is filled in before it is added to the storage.
QKStorageItem *addStorageItem(QKAccount *account, const QString &itemID, const char *stock = "2",
    const char *purchasePrice = "100", const char *purchaseVAT = "21")
{
    auto *item = new QKStorageItem(account);
    item->setItemID(itemID);
    item->setText(QStringLiteral("Šroub M6 pozinkovaný"));
    item->setNumberOfItems(dec(stock));
    item->setPurchasePrice(dec(purchasePrice));
    item->setPurchaseVATPercentage(dec(purchaseVAT));
    account->storage()->addItem(item);
    return item;
}

void saveScreenshot(QWidget *window, const char *name)
{
    QDir().mkpath(FimboTest::screenshotDirectory());
    ASSERT_TRUE(window->grab().save(QDir(FimboTest::screenshotDirectory()).filePath(QString::fromLatin1(name))));
}

} // namespace

TEST(QKStorageItemCreatorViewController, AnEmptyStorageOffersOnlyANewItemMadeFromTheLine)
{
    ControlsTestAccount fixture;
    ReceivedInvoiceHost host(fixture);
    // Three units at 100 without VAT. The proposed selling price is 100 × 1.21 = 121.00 for one
    // unit, not 363 for the whole line.
    QKInvoiceItem *line = host.addLine({"Item", "3", "100", "21", 0});
    QKStorageItemCreatorViewController *creator = host.open(line);
    saveScreenshot(host.popover->window(), "storage-item-creator-new.png");

    EXPECT_EQ(creator->view()->objectName(), QStringLiteral("QKStorageItemCreatorViewController"));
    // With nothing in storage there is no tab for existing items, and no earlier price to average
    // with, so the check box is hidden too.
    ASSERT_EQ(creator->tabView()->count(), 1);
    EXPECT_EQ(creator->tabView()->tabText(0), QStringLiteral("New Item"));
    EXPECT_TRUE(creator->makeAveragePriceButton()->isHidden());
    EXPECT_EQ(creator->sellingPriceTextField()->text(), QStringLiteral("121.00")) << "the line's price per unit";
    EXPECT_EQ(creator->sellingPriceVATPercentageTextField()->text(), QStringLiteral("21"));
    EXPECT_EQ(creator->textTextField()->text(), QStringLiteral("Item"));

    creator->textTextField()->setText(QStringLiteral("Šroub M6"));
    // Differs from the proposed 121, so the checks below can tell the edited selling price from
    // the purchase price, which still comes from the line.
    creator->sellingPriceTextField()->setText(QStringLiteral("150.50"));
    host.clickCreate();

    ASSERT_EQ(fixture.account()->storage()->items().size(), 1);
    QKStorageItem *item = fixture.account()->storage()->items().first();
    EXPECT_EQ(host.told, QList<QKStorageItem *> {item});
    EXPECT_FALSE(host.popover->isShown());
    EXPECT_EQ(item->itemID(), QStringLiteral("00001"));
    EXPECT_EQ(item->text(), QStringLiteral("Šroub M6"));
    EXPECT_EQ(item->numberOfItems(), dec("3"));
    EXPECT_EQ(item->sellPrice(), dec("150.5"));
    EXPECT_EQ(item->sellVATPercentage(), dec("21"));
    EXPECT_EQ(item->purchasePrice(), dec("121"));
    EXPECT_EQ(item->purchaseVATPercentage(), dec("21"));
    // The log quotes the line's old text, Item, although the line ends up renamed, so the change
    // has to be worded before the rename.
    EXPECT_EQ(host.changeTexts(item),
        QStringList {QStringLiteral("Created with 3 items from invoice item Item in invoice 00042/2026.")});
    EXPECT_EQ(item->changes().first()->relatedObject(), line);
    EXPECT_EQ(line->text(), QStringLiteral("Šroub M6")) << "the placeholder text takes the item's";
}

TEST(QKStorageItemCreatorViewController, NewItemsAreNumberedAfterTheGreatestNumber)
{
    struct Case
    {
        const char *name;
        QStringList numbers;
        const char *next;
    };
    // The greatest number decides, not the last one: of 00007, 12 and 00003 it is 12, and 13 is
    // padded to 00013. Digits at the start of a mixed text count too, so 7x is taken as 7 and
    // gives 00008. The last row goes one past the largest signed 64-bit number, which an addition
    // in qint64 could not represent.
    const QList<Case> cases {
        {"empty", {}, "00001"},
        {"padded and plain", {"00007", "12", "00003"}, "00013"},
        {"six digits stay six", {"123456"}, "123457"},
        {"numbers that are not numeric", {"abc", "7x", " 4"}, "00008"},
        {"the top of the 64-bit range", {"9223372036854775807"}, "9223372036854775808"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlsTestAccount fixture;
        for (const QString &number : c.numbers)
            addStorageItem(fixture.account(), number);
        // The numbering is a static function of the item list, so no creator has to be opened for
        // it.
        EXPECT_EQ(QKStorageItemCreatorViewController::nextStorageItemID(fixture.account()->storage()->items()),
            QString::fromLatin1(c.next));
    }
}

TEST(QKStorageItemCreatorViewController, AddingToAnExistingItemCountsAndAveragesThePurchasePrice)
{
    ControlsTestAccount fixture;
    // Set before opening, because the check box takes its first state from this preference.
    fixture.account()->localPreferences()->setMakeAveragePriceWhenAddingItemsToStorage(true);
    // Another item with a different stock and price, so that choosing the wrong row would change
    // the results.
    addStorageItem(fixture.account(), QStringLiteral("00001"), "9", "50");
    QKStorageItem *item = addStorageItem(fixture.account(), QStringLiteral("00002"), "2", "100", "21");
    ReceivedInvoiceHost host(fixture);
    QKInvoiceItem *line = host.addLine({"Šrouby z Brna", "2", "100", "21", 0});
    QKStorageItemCreatorViewController *creator = host.open(line);
    // With items in storage the tab for existing ones is added in front, and the new-item tab
    // becomes the second.
    ASSERT_EQ(creator->tabView()->count(), 2);
    EXPECT_EQ(creator->tabView()->currentIndex(), 0);
    EXPECT_TRUE(creator->makeAveragePriceButton()->isChecked());
    EXPECT_FALSE(creator->makeAveragePriceButton()->isHidden());
    host.chooseExisting(item);
    saveScreenshot(host.popover->window(), "storage-item-creator-existing.png");
    host.clickCreate();

    EXPECT_EQ(host.told, QList<QKStorageItem *> {item});
    EXPECT_EQ(item->numberOfItems(), dec("4"));
    // With VAT the line's unit price is 100 × 1.21 = 121, so the average is (2 × 100 + 2 × 121) /
    // 4 = 442 / 4 = 110.5.
    EXPECT_EQ(item->purchasePrice(), dec("110.5"));
    EXPECT_EQ(host.changeTexts(item),
        (QStringList {QStringLiteral("Adding 2 items from invoice item Šrouby z Brna in invoice 00042/2026."),
            QStringLiteral("Changing price from 100.00 to 110.50 due to averaging.")}));
    for (const QKStorageItemChange *change : item->changes())
        EXPECT_EQ(change->relatedObject(), line);
    EXPECT_EQ(line->text(), QStringLiteral("Šrouby z Brna")) << "a real text stays";
    // The units went to the chosen item; no third one was created.
    EXPECT_EQ(fixture.account()->storage()->items().size(), 2);

    // The new-item tab hides the check box; back on the first tab it shows again.
    ASSERT_TRUE(host.open(host.addLine({})));
    host.creator->tabView()->setCurrentIndex(1);
    EXPECT_TRUE(host.creator->makeAveragePriceButton()->isHidden());
    host.creator->tabView()->setCurrentIndex(0);
    EXPECT_FALSE(host.creator->makeAveragePriceButton()->isHidden());
}

TEST(QKStorageItemCreatorViewController, AveragingRefusesAnotherVATRateAndNothingElseDoes)
{
    // The count, price and changes are what the storage item must show after Create; for a refused
    // row they equal its starting state.
    struct Case
    {
        const char *name;
        bool averaging;
        Line line;
        bool refused;
        const char *count;
        const char *price;
        QStringList changes;
    };
    // The item starts with 2 units at 100 and 21 % in each row. A line price of 100 with type 1
    // gives (200 + 200) / 4 = 100, so no price change is logged. A line of no units gives (200 +
    // 0) / 2 = 100. A price of 121 with type 1 gives (200 + 242) / 4 = 110.5, the same as 100 with
    // type 0.
    const QList<Case> cases {
        {"averaging under another rate", true, {"Šrouby", "2", "100", "15", 0}, true, "2", "100", {}},
        {"no averaging under another rate", false, {"Šrouby", "2", "100", "15", 0}, false, "4", "100",
            {"Adding 2 items from invoice item Šrouby in invoice 00042/2026."}},
        {"averaging at an unchanged price", true, {"Šrouby", "2", "100", "21", 1}, false, "4", "100",
            {"Adding 2 items from invoice item Šrouby in invoice 00042/2026."}},
        {"a line of no units", true, {"Šrouby", "0", "100", "21", 0}, false, "2", "100",
            {"Adding 0 items from invoice item Šrouby in invoice 00042/2026."}},
        {"a price typed with VAT", true, {"Šrouby", "2", "121", "21", 1}, false, "4", "110.5",
            {"Adding 2 items from invoice item Šrouby in invoice 00042/2026.",
                "Changing price from 100.00 to 110.50 due to averaging."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlsTestAccount fixture;
        fixture.account()->localPreferences()->setMakeAveragePriceWhenAddingItemsToStorage(c.averaging);
        QKStorageItem *item = addStorageItem(fixture.account(), QStringLiteral("00001"), "2", "100", "21");
        ReceivedInvoiceHost host(fixture);
        host.open(host.addLine(c.line));
        host.chooseExisting(item);
        // Has to exist before the click, because it collects the texts of a message raised while
        // Create is handled.
        ModalDriver responder;
        host.clickCreate();

        // These checks run for the refused row as well: a refusal has to come before the first
        // change, or the count or the log would differ.
        EXPECT_EQ(item->numberOfItems(), dec(c.count));
        EXPECT_EQ(item->purchasePrice(), dec(c.price));
        EXPECT_EQ(host.changeTexts(item), c.changes);
        EXPECT_EQ(host.told.isEmpty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(responder.messages,
                QStringList {"Can't add storage items from this invoice item since each is under different VAT rate."});
            EXPECT_EQ(responder.informativeTexts,
                QStringList {
                    "In order to add invoice items to an existing storage item, both need to be udner the same "
                    "VAT rate."});
        } else {
            EXPECT_TRUE(responder.messages.isEmpty());
        }
    }
}

TEST(QKStorageItemCreatorViewController, NewItemTakesTheVATInclusiveUnitPriceAndRefusesUnreadablePrices)
{
    ControlsTestAccount fixture;
    addStorageItem(fixture.account(), QStringLiteral("00004"));
    ReceivedInvoiceHost host(fixture);
    // Joins three special cases in one line: an empty text, no units and a price that already
    // includes VAT.
    QKInvoiceItem *line = host.addLine({"", "0", "121", "21", 1});
    QKStorageItemCreatorViewController *creator = host.open(line);
    EXPECT_TRUE(creator->sellingPriceTextField()->text().isEmpty()) << "no units, no proposal";
    EXPECT_TRUE(creator->textTextField()->text().isEmpty());
    // An item exists, so the creator opens on the tab for existing ones. Create acts on the tab in
    // front, hence the switch before a new item can be made.
    creator->tabView()->setCurrentIndex(1);
    creator->textTextField()->setText(QStringLiteral("Matice"));

    // A comma is not read as a decimal sign here. The refusal leaves the creator usable, and the
    // second try below goes through the same one.
    creator->sellingPriceTextField()->setText(QStringLiteral("12,5"));
    host.clickCreate();
    EXPECT_EQ(fixture.account()->storage()->items().size(), 1) << "an unreadable price makes nothing";
    EXPECT_TRUE(host.told.isEmpty());

    creator->sellingPriceTextField()->setText(QStringLiteral("12.5"));
    host.clickCreate();
    ASSERT_EQ(fixture.account()->storage()->items().size(), 2);
    QKStorageItem *item = fixture.account()->storage()->items().last();
    // The stored 00004 is the greatest number, so 00005 follows.
    EXPECT_EQ(item->itemID(), QStringLiteral("00005"));
    EXPECT_EQ(item->purchasePrice(), dec("121")) << "VAT is not added twice";
    // A line of no units still makes an item; it just starts with an empty stock.
    EXPECT_EQ(item->numberOfItems(), dec("0"));
    // An empty text is replaced by the item's, just like the placeholder Item in the first test.
    EXPECT_EQ(line->text(), QStringLiteral("Matice"));
}

TEST(QKStorageItemCreatorViewController, SearchFiltersTheExistingItemsAndABlankSearchShowsAll)
{
    ControlsTestAccount fixture;
    QKStorageItem *screw = addStorageItem(fixture.account(), QStringLiteral("00001"));
    QKStorageItem *nut = addStorageItem(fixture.account(), QStringLiteral("00002"));
    nut->setText(QStringLiteral("Matice M6"));
    ReceivedInvoiceHost host(fixture);
    QKStorageItemCreatorViewController *creator = host.open(host.addLine({}));
    auto *search = creator->view()->findChild<QLineEdit *>(QStringLiteral("searchField"));
    ASSERT_TRUE(search);
    QKArrayController *items = creator->existingStorageItemsArrayController();

    // Typed in lower case, without the caron and with a trailing space, it still finds Šroub M6
    // pozinkovaný, so matching ignores case, diacritics and outer blanks.
    QTest::keyClicks(search, QStringLiteral("sroub "));
    EXPECT_EQ(items->arrangedObjects(), QList<QObject *> {screw});
    // The item number is searched as well as the text.
    search->setText(QStringLiteral("00002"));
    EXPECT_EQ(items->arrangedObjects(), QList<QObject *> {nut});
    search->setText(QStringLiteral("   "));
    EXPECT_EQ(items->arrangedObjects().size(), 2);

    // With no item chosen (all filtered away) Create makes nothing.
    search->setText(QStringLiteral("nothing like this"));
    // Clears the selection explicitly, so the check does not depend on what filtering does to a
    // selected row.
    items->clearSelection();
    host.clickCreate();
    EXPECT_TRUE(host.told.isEmpty());
    EXPECT_EQ(fixture.account()->storage()->items().size(), 2);
}

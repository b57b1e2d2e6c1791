/*
 * Drives the storage item picker with simulated mouse clicks and checks what a pick does to the
 * stock, the invoice and the open list. The tests fill a temporary account through addItem, and
 * those that pick or search put an InvoiceHost on it, which is the button's parent widget as well
 * as its delegate. Its open() shows the popover, doubleClickRow picks a row, and a ModalDriver
 * created beforehand answers the count question and keeps the messages for the assertions. The
 * last test picks nothing and compares the titles of the pop-up button and the value transformer
 * for the same kind of items.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorItem.h"
#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"
#include "ui/controls/popup_buttons/QKStorageItemsPopUpButton.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include "FimboTest.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds the amount from decimal text, so 3.5 or 1.5 never passes through a binary double and can
// be compared exactly. The text is read as Latin-1 with a point as separator, whatever locale a
// test has set.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// A sent invoice's editor as the picker's delegate: it lines the chosen item up as the
// sent-invoices module does (price with VAT, at the selling price and rate).
class InvoiceHost : public QWidget, public QKStorageItemSelectorButtonDelegate
{
public:
    // The host keeps plain pointers to the fixture and its account, so the fixture has to outlive
    // it. The tests declare the fixture first, which destroys the host before it.
    explicit InvoiceHost(ControlsTestAccount &fixture)
        : account(fixture.account())
    {
        invoice = new QKSentInvoice(account);
        // Number and year go into the reference string, which the stock change later quotes as
        // "Invoice 00012/2026".
        invoice->setItemID(QStringLiteral("00012"));
        invoice->setYear(2026);
        account->invoices()->addSentInvoice(invoice);

        button = new QKStorageItemSelectorButton(this);
        button->setText(QStringLiteral("Storage…"));
        button->setOwner(&fixture);
        button->setStorageItemSelectorDelegate(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(button);
        resize(400, 300);
        show();
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }

    QKObject *relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *) override
    {
        // Each of the two questions logs its name in asked, so a test can check which were put,
        // how often and in what order.
        asked << QStringLiteral("relatedObject");
        return invoice;
    }
    QString referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *) override
    {
        asked << QStringLiteral("referenceString");
        return Localized("Invoice %@/%i", invoice->itemID(), invoice->year());
    }
    void storageItemSelectorButton(QKStorageItemSelectorButton *, QKStorageItem *item, const QKDecimal &count) override
    {
        // Text, price and VAT rate come from the item, so with addItem's values the line reads 242
        // and 21. The count is taken as the picker hands it over, with no further check here.
        auto *line = new QKInvoiceItem(account);
        line->setStorageItem(item);
        line->setText(item->text());
        line->setUnitCount(count);
        line->setUnitPriceType(1);
        line->setUnitPrice(item->sellPrice());
        line->setVATPercentage(item->sellVATPercentage());
        invoice->addInvoiceItem(line);
    }

    // Clicks only while the button has no popover, so calling it again returns the list already on
    // screen. Gives null when no popover is shown or its content is another kind of controller,
    // which is why callers assert the result before using it.
    _QKSimpleListSelectorViewController *open()
    {
        if (!button->popover())
            QTest::mouseClick(button, Qt::LeftButton);
        if (!button->popover() || !button->popover()->isShown())
            return nullptr;
        auto *list = qobject_cast<_QKSimpleListSelectorViewController *>(button->popover()->contentViewController());
        if (list) {
            list->view();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(button->popover()->window()));
        }
        return list;
    }

    QKAccount *account;
    QKSentInvoice *invoice;
    QKStorageItemSelectorButton *button;
    QStringList asked;
};

// Price and VAT rate are the same for each item, which lets the tests name 242 and 21 outright.
// Items join the storage in call order, which the listing test relies on, and the ID is not
// checked for being unique: one test adds 00003 twice on purpose.
QKStorageItem *addItem(QKAccount *account, const QString &itemID, const QString &text, const char *stock,
    qint16 type = QKStorageItem::Goods)
{
    auto *item = new QKStorageItem(account);
    item->setItemID(itemID);
    item->setText(text);
    item->setNumberOfItems(dec(stock));
    item->setStorageItemType(type);
    item->setSellPrice(dec("242"));
    item->setSellVATPercentage(dec("21"));
    account->storage()->addItem(item);
    return item;
}

// Reads the array controller, so the result reflects the current search and order and not what the
// table has painted. For storage items the title is the item ID. The cast is used directly, so the
// arranged objects must be QKSelectorItem.
QStringList arrangedIDs(_QKSimpleListSelectorViewController *list)
{
    QStringList ids;
    for (QObject *object : list->arrayController()->arrangedObjects())
        ids << dynamic_cast<QKSelectorItem *>(object)->title();
    return ids;
}

// The events go to the viewport because visualRect is in viewport coordinates and an item view
// takes its mouse input there. The row counts from 0 in the arranged order. Processing events at
// the end lets queued work finish before the caller asserts.
void doubleClickRow(_QKSimpleListSelectorViewController *list, int row)
{
    QTableView *table = list->tableView();
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

} // namespace

// For goods the count has to be at least one and at most the stock; a service is not held to its
// stock. Each case builds its own account and host, so one pick cannot affect the next.
TEST(QKStorageItemSelectorButton, PickingTakesGoodsOutOfStockAndRefusesWhatIsNotThere)
{
    // count is the text typed into the question, not a parsed number, so it can be empty or a
    // word. stockAfter is checked for refused cases too, where it repeats stock.
    struct Case
    {
        const char *name;
        qint16 type;
        const char *stock;
        const char *count;
        bool accepted;
        const char *stockAfter;
    };
    // The rows sit on both sides of each limit: 5 of 5 is taken and 6 is not, 1.5 is taken and 0.5
    // is not. The lower limit is therefore one piece, not whole numbers, and 5 - 1.5 leaves 3.5.
    // The service starts with 0, accepts 100 and still has 0.
    const QList<Case> cases {
        {"all of the stock", QKStorageItem::Goods, "5", "5", true, "0"},
        {"more than the stock", QKStorageItem::Goods, "5", "6", false, "5"},
        {"a fraction above one piece", QKStorageItem::Goods, "5", "1.5", true, "3.5"},
        {"less than one piece", QKStorageItem::Goods, "5", "0.5", false, "5"},
        {"zero", QKStorageItem::Goods, "5", "0", false, "5"},
        {"empty", QKStorageItem::Goods, "5", "", false, "5"},
        {"not a number", QKStorageItem::Goods, "5", "many", false, "5"},
        {"negative, which would put goods back", QKStorageItem::Goods, "5", "-2", false, "5"},
        {"a service keeps no stock", QKStorageItem::Service, "0", "100", true, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlsTestAccount fixture;
        QKStorageItem *item
            = addItem(fixture.account(), QStringLiteral("00001"), QStringLiteral("Šroub M6"), c.stock, c.type);
        InvoiceHost host(fixture);
        _QKSimpleListSelectorViewController *list = host.open();
        ASSERT_TRUE(list);
        // Has to exist before the double click, since the question is put and answered while
        // doubleClickRow runs; the messages are read straight after it returns.
        ModalDriver responder(QStringLiteral("OK"), QString::fromLatin1(c.count));
        doubleClickRow(list, 0);

        EXPECT_EQ(item->numberOfItems(), dec(c.stockAfter));
        // Guards the first() calls below, which need a non-empty list.
        ASSERT_FALSE(responder.messages.isEmpty());
        EXPECT_EQ(responder.messages.first(), QStringLiteral("How many items would you like to add?"));
        EXPECT_EQ(responder.informativeTexts.first(),
            QStringLiteral("This number of items will be subtracted from storage."));
        // Refusals share one message, whether the count was too large, too small or no number at
        // all. They leave no trace: no stock change, no invoice line, and the popover stays up.
        if (!c.accepted) {
            ASSERT_EQ(responder.messages.size(), 2);
            EXPECT_EQ(responder.messages[1], QStringLiteral("There aren't that many items of Šroub M6!"));
            EXPECT_EQ(responder.informativeTexts[1], QStringLiteral("This item will not be added."));
            EXPECT_TRUE(item->changes().isEmpty());
            EXPECT_TRUE(host.invoice->items().isEmpty());
            EXPECT_TRUE(host.button->popover() && host.button->popover()->isShown()) << "open for another choice";
            continue;
        }
        // A single message means the question was put and no refusal followed. The popover is gone
        // altogether, so the button returns null, not a hidden one.
        EXPECT_EQ(responder.messages.size(), 1);
        EXPECT_EQ(host.button->popover(), nullptr);
        ASSERT_EQ(host.invoice->items().size(), 1);
        QKInvoiceItem *line = host.invoice->items().first();
        EXPECT_EQ(line->storageItem(), item);
        EXPECT_EQ(line->text(), QStringLiteral("Šroub M6"));
        EXPECT_EQ(line->unitCount(), dec(c.count));
        EXPECT_EQ(line->unitPriceType(), 1);
        EXPECT_EQ(line->unitPrice(), dec("242"));
        EXPECT_EQ(line->VATPercentage(), dec("21"));
        // A service gets its invoice line like goods do, but no change record, so the delegate is
        // never asked for the reference or the related object.
        if (c.type != QKStorageItem::Goods) {
            EXPECT_TRUE(item->changes().isEmpty());
            EXPECT_TRUE(host.asked.isEmpty()) << "a service asks nothing for a stock change";
            continue;
        }
        ASSERT_EQ(item->changes().size(), 1);
        const QKStorageItemChange *change = item->changes().first();
        // The change text repeats the count as typed: for the 1.5 case it reads "Moving 1.5 items
        // to Invoice 00012/2026."
        EXPECT_EQ(
            change->text(), QStringLiteral("Moving %1 items to Invoice 00012/2026.").arg(QString::fromLatin1(c.count)));
        EXPECT_EQ(change->relatedObject(), host.invoice);
        // Both questions are put exactly once, the reference string first. Swapping the two calls
        // in the picker would fail here.
        EXPECT_EQ(host.asked, (QStringList {"referenceString", "relatedObject"}));
    }
}

// Text after the number is dropped as a unit, and the decimal separator follows the default
// locale. "1,5 kg" is therefore 1.5 in Czech but refused in English. Digits after the unit, as in
// "3 ks 4", or a unit with no number are refused as well.
TEST(QKStorageItemSelectorButton, ACountTypedWithItsUnitReadsAsItsNumberInTheUsersLocale)
{
    const struct
    {
        QLocale::Language language;
        const char *typed;
        const char *count; // null: refused
    } cases[] = {
        {QLocale::Czech, "3 ks", "3"},
        {QLocale::Czech, "2ks", "2"},
        {QLocale::Czech, "1,5 kg", "1.5"},
        {QLocale::English, "1.5 kg", "1.5"},
        {QLocale::English, "1,5 kg", nullptr},
        {QLocale::Czech, "3 ks 4", nullptr},
        {QLocale::Czech, "ks", nullptr},
    };
    // A default-constructed QLocale takes the current default, so this must come before the first
    // setDefault. It is put back at the end because the default locale is shared by the whole
    // process.
    const QLocale saved;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the host exists, so the button, its list and the count question all run under
        // the same locale.
        QLocale::setDefault(QLocale(c.language));
        ControlsTestAccount fixture;
        QKStorageItem *item = addItem(fixture.account(), QStringLiteral("00001"), QStringLiteral("Šroub"), "5");
        InvoiceHost host(fixture);
        _QKSimpleListSelectorViewController *list = host.open();
        ASSERT_TRUE(list);
        ModalDriver responder(QStringLiteral("OK"), QString::fromUtf8(c.typed));
        doubleClickRow(list, 0);
        if (!c.count) {
            // Two messages are the question and then the refusal; an accepted count would leave
            // only the first.
            EXPECT_EQ(responder.messages.size(), 2) << "refused";
            EXPECT_EQ(item->numberOfItems(), dec("5"));
            continue;
        }
        ASSERT_EQ(host.invoice->items().size(), 1);
        EXPECT_EQ(host.invoice->items().first()->unitCount(), dec(c.count));
        // The expected stock is worked out from the count, for example 5 - 1.5 = 3.5, so a wrongly
        // read separator shows up here too.
        EXPECT_EQ(item->numberOfItems(), dec("5") - dec(c.count));
    }
    QLocale::setDefault(saved);
}

// Cancelling differs from a refused count: there is one message, not two, while stock, changes,
// invoice and popover stay the same in both.
TEST(QKStorageItemSelectorButton, CancellingTheCountChangesNothingAndKeepsTheList)
{
    ControlsTestAccount fixture;
    QKStorageItem *item = addItem(fixture.account(), QStringLiteral("00001"), QStringLiteral("Screw"), "5");
    InvoiceHost host(fixture);
    _QKSimpleListSelectorViewController *list = host.open();
    ASSERT_TRUE(list);
    ModalDriver responder(QStringLiteral("Cancel"));
    doubleClickRow(list, 0);
    EXPECT_EQ(responder.messages.size(), 1);
    EXPECT_EQ(item->numberOfItems(), dec("5"));
    EXPECT_TRUE(item->changes().isEmpty());
    EXPECT_TRUE(host.invoice->items().isEmpty());
    EXPECT_TRUE(host.button->popover() && host.button->popover()->isShown());

    // A value that is no storage item changes nothing and asks nothing.
    host.button->didSelectItem(QVariant::fromValue<QObject *>(host.invoice));
    // The driver is still recording, so another question would raise the total above the one from
    // the cancelled pick.
    EXPECT_EQ(responder.messages.size(), 1);
}

// The items are added as 00002, 00001, 00003 and listed that way, so the order is neither by ID
// nor by text.
TEST(QKStorageItemSelectorButton, ListsTheStorageInOrderAndSearchesByTheItemsOwnRule)
{
    ControlsTestAccount fixture;
    addItem(fixture.account(), QStringLiteral("00002"), QStringLiteral("Šroub M6"), "5");
    addItem(fixture.account(), QStringLiteral("00001"), QStringLiteral("Matice"), "5");
    QKStorageItem *nail = addItem(fixture.account(), QStringLiteral("00003"), QStringLiteral("Hřebík"), "5");
    // Only the info contains the searched word, so finding this item proves that the search reads
    // more than the text.
    nail->setInfo(QStringLiteral("pozinkovaný šroub"));
    InvoiceHost host(fixture);
    _QKSimpleListSelectorViewController *list = host.open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->view()->objectName(), QStringLiteral("_QKStorageItemSelectorViewController"));
    EXPECT_EQ(arrangedIDs(list), (QStringList {"00002", "00001", "00003"}));

    auto *search = list->view()->findChild<QLineEdit *>(QStringLiteral("searchField"));
    ASSERT_TRUE(search);
    // Upper case without the háček must still match "Šroub M6" by its text and the nail by its
    // info, while "Matice" drops out.
    QTest::keyClicks(search, QStringLiteral("SROUB"));
    EXPECT_EQ(arrangedIDs(list), (QStringList {"00002", "00003"})) << "text and info, diacritics ignored";
    // A number typed in full finds its item by ID, and clearing the field brings back the whole
    // list.
    search->setText(QStringLiteral("00001"));
    EXPECT_EQ(arrangedIDs(list), QStringList {QStringLiteral("00001")});
    search->clear();
    EXPECT_EQ(arrangedIDs(list).size(), 3);

    // QPixmap::save does not create missing folders, so the directory has to be there first.
    QDir().mkpath(FimboTest::screenshotDirectory());
    ASSERT_TRUE(host.button->popover()->window()->grab().save(
        QDir(FimboTest::screenshotDirectory()).filePath(QStringLiteral("storage-item-picker.png"))));

    // Without an owner there is nothing to pick.
    QKStorageItemSelectorButton lone;
    EXPECT_TRUE(lone.items().isEmpty());
}

// The pop-up shows one entry per ID, so four items with a repeated 00003 give three titles. An
// item without text keeps the separator, as in "00002 - ". The transformer is held to the same
// format.
TEST(QKStorageItemSelectorButton, PopUpAndSingleCellTextShowNumberAndText)
{
    ControlsTestAccount fixture;
    QKStorageItem *screw = addItem(fixture.account(), QStringLiteral("00001"), QStringLiteral("Screw"), "5");
    QKStorageItem *untitled = addItem(fixture.account(), QStringLiteral("00002"), QString(), "5");
    addItem(fixture.account(), QStringLiteral("00003"), QStringLiteral("Nut"), "5");
    QKStorageItem *twin = addItem(fixture.account(), QStringLiteral("00003"), QStringLiteral("Nut"), "5");

    QKStorageItemsPopUpButton popUp;
    popUp.setOwner(&fixture);
    // Called by hand because nothing loads the button from a nib here. The owner is set first so
    // that the items can be read from its account.
    popUp.awakeFromNib();
    QStringList titles;
    for (QAction *action : popUp.itemArray())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList {"00001 - Screw", "00002 - ", "00003 - Nut"}));
    // Both twins have the same title, so only comparing the pointer tells which one was kept.
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(popUp.itemArray().last()), twin) << "the later twin is listed";

    // Transformers are looked up by name, so they have to be registered before the request below.
    QKApplicationValueTransformers::registerAll();
    auto transformer = QKValueTransformer::transformer(QStringLiteral("QKStorageItemToSingleCellValueTransformer"));
    ASSERT_TRUE(transformer);
    EXPECT_EQ(transformer->transformedValue(QVariant::fromValue(screw)).toString(), QStringLiteral("00001 - Screw"));
    EXPECT_EQ(transformer->transformedValue(QVariant::fromValue(untitled)).toString(), QStringLiteral("00002 - "));
    // An object of another type and an empty value both give an invalid QVariant, not an empty
    // string.
    EXPECT_FALSE(transformer->transformedValue(QVariant::fromValue<QObject *>(fixture.account())).isValid());
    EXPECT_FALSE(transformer->transformedValue(QVariant()).isValid());
    EXPECT_FALSE(transformer->allowsReverseTransformation());
}

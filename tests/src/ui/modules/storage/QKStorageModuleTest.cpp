/*
 * Tests the storage module directly, without the application's shell, on a small test account.
 * Items are mostly put into the account's storage by a helper, a command of the module is called,
 * and the storage or the fields are read to see the result. Commands that ask something leave a
 * sheet open on the module's window, and a second helper waits for it and answers it. The last
 * test needs a Czech interface, which has to be chosen before anything else in the process uses
 * the language.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboTest.h"
#include "KeyTyping.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKStorageOverviewPrintSetupWindowController.h"
#include "ui/controls/buttons/selectors/QKPriceEditorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/storage/QKStorageModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The order of the members matters: the module is built from the fixture's account, and being
// declared last it is destroyed first, while the account is still there.
class StorageModule : public ::testing::Test
{
protected:
    StorageModule()
        : module(std::make_unique<QKStorageModule>(fixture.account(), nullptr))
    {
        QKSystemNotificationCenter::shared().setUsesDesktopNotifications(false);
        module->view()->resize(1000, 650);
    }

    // The count is given as text so that values such as "0.5" or "0.000" reach the decimal
    // exactly, without passing through a double. Each call appends, so the newest item is also the
    // last one in the storage.
    QKStorageItem *add(const QString &id, const char *count = "0", qint16 type = QKStorageItem::Goods)
    {
        auto *item = new QKStorageItem(fixture.account());
        item->setItemID(id);
        item->setText(QStringLiteral("Položka ") + id);
        item->setNumberOfItems(QKDecimal::fromString(QString::fromLatin1(count)));
        item->setStorageItemType(type);
        fixture.account()->storage()->addItem(item);
        return item;
    }

    // Keeps the storage's order, so a comparison checks the order of the items as well as which of
    // them are left.
    QStringList numbers() const
    {
        QStringList ids;
        for (QKStorageItem *item : fixture.account()->storage()->items())
            ids << item->itemID();
        return ids;
    }

    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the return, so the data is on disk
        // before an import opens the path.
        file.write(data);
        return path;
    }

    // Answers the sheet on the module's window: types `text` into its field when given, then
    // presses `button`. The sheet's message, or "" when none came.
    QString answerSheet(const QString &button, const std::optional<QString> &text = std::nullopt)
    {
        QWidget *window = module->view()->window();
        QMessageBox *box = nullptr;
        // The sheet opens without blocking the command that asked for it, so it is polled for
        // while events run. The last poll leaves the box in the outer variable.
        const bool shown = QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox *>(QKWindowController::attachedSheet(window));
                return box && box->isVisible();
            },
            FimboTest::patience);
        if (!shown)
            return QString();
        // Read before the click, since the box may be deleted once it is answered.
        const QString message = box->text();
        if (text) {
            auto *field = box->findChild<QLineEdit *>();
            EXPECT_NE(field, nullptr);
            // The failed expectation above does not stop the helper, so a missing field still has
            // to be kept from being used.
            if (field) {
                field->selectAll();
                QTest::keyClicks(field, *text);
            }
        }
        // Buttons are matched by their exact text, so the caller has to pass the label in the
        // interface language of the run.
        for (QPushButton *candidate : box->findChildren<QPushButton *>())
            if (candidate->text() == button) {
                // An answered box may be deleted or merely hidden, and either counts as gone.
                // Without this wait the next call could find the same sheet again and answer it
                // twice.
                const QPointer<QMessageBox> answered(box);
                candidate->click();
                // The next sheet may come at once; this one goes.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !answered || !answered->isVisible(); }, FimboTest::patience));
                return message;
            }
        // Reached when no button has that text; the sheet then stays open and the test is marked
        // as failed.
        ADD_FAILURE() << "no button " << button.toStdString();
        return message;
    }

    QTemporaryDir folder;
    ControlsTestAccount fixture;
    std::unique_ptr<QKStorageModule> module;
};

} // namespace

TEST_F(StorageModule, SuggestionsFollowTheLastItemsNumber)
{
    // A second module on the same empty storage gives the suggestions to compare with, so no fixed
    // list has to be written here.
    const QStringList own = QKStorageModule(fixture.account(), nullptr).suggestedNumbersForNewItem();
    EXPECT_EQ(module->suggestedNumbersForNewItem(), own) << "an empty storage offers the list's own";
    struct Case
    {
        const char *last;
        const char *first;
    };
    // The last item's number plus one, filled with zeros to four digits: "0041" gives "0042" and
    // "7" gives "0008". A longer number is not cut, so "123456" gives "123457". A text without a
    // number leads to "0001".
    const Case cases[] = {{"0041", "0042"}, {"0", "0001"}, {"7", "0008"}, {"123456", "123457"}, {"abc", "0001"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last);
        // Items of earlier cases stay in the storage; the result depends on the one just added
        // because it is the last.
        add(QString::fromLatin1(c.last));
        const QStringList suggestions = module->suggestedNumbersForNewItem();
        ASSERT_FALSE(suggestions.isEmpty());
        EXPECT_EQ(suggestions.first(), QString::fromLatin1(c.first));
    }
    add(QString());
    EXPECT_NE(module->suggestedNumbersForNewItem().first(), QStringLiteral("0001"))
        << "a last item without a number adds no suggestion";
}

TEST_F(StorageModule, RemoveEmptyItemsRemovesOnlyGoodsAtZero)
{
    // The items differ in one point each from what is to be removed: half and minus are goods but
    // not zero, service and other are zero but not goods. "0.000" must count as zero, so the value
    // is compared and not its text.
    add(QStringLiteral("zero"), "0");
    add(QStringLiteral("half"), "0.5");
    add(QStringLiteral("minus"), "-1");
    add(QStringLiteral("service"), "0", QKStorageItem::Service);
    add(QStringLiteral("other"), "0", QKStorageItem::Other);
    add(QStringLiteral("zero2"), "0.000");
    const QStringList all = numbers();
    module->view()->show();

    // Run twice: the first sheet is cancelled and must leave the full list, the second is
    // confirmed. The command returns while its sheet is still open, so the answer is given after
    // the call.
    module->removeEmptyItems();
    EXPECT_EQ(answerSheet(QStringLiteral("Cancel")),
        QStringLiteral("This will remove all items whose type is Goods and count is 0."));
    EXPECT_EQ(numbers(), all);

    module->removeEmptyItems();
    answerSheet(QStringLiteral("Remove"));
    // The four that stay keep their order; both "zero" and "zero2" are gone.
    EXPECT_EQ(numbers(),
        (QStringList {
            QStringLiteral("half"), QStringLiteral("minus"), QStringLiteral("service"), QStringLiteral("other")}));
}

TEST_F(StorageModule, ChangeVATRateReadsADecimalAndRefusesWhatIsNoRate)
{
    struct Case
    {
        const char *text;
        // An empty optional stands for a refused text, which keeps it apart from a valid rate of
        // 0.
        std::optional<QKDecimal> rate;
    };
    // A percent sign is accepted with or without a space before it, and 0 is a valid rate. Words,
    // an empty text, a negative number, anything above 100 such as 100.5 and a second decimal
    // point are refused.
    const Case cases[] = {{"15%", QKDecimal(15)}, {"12.5", QKDecimal(125, 1)}, {"21 %", QKDecimal(21)},
        {"0", QKDecimal(0)}, {"abc", std::nullopt}, {"", std::nullopt}, {"-5", std::nullopt}, {"100.5", std::nullopt},
        {"12.5.1", std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QKStorageModule::VATRateFromText(QString::fromUtf8(c.text)), c.rate);
    }

    QKStorageItem *goods = add(QStringLiteral("1"), "3");
    goods->setSellPrice(QKDecimal(100));
    QKStorageItem *service = add(QStringLiteral("2"), "0", QKStorageItem::Service);
    module->view()->show();

    // The field starts at the account's rate; a typed rate is confirmed by its whole percent.
    module->changeVATRate();
    // The command asks in two sheets, first for the rate and then for a confirmation, so two
    // answers are needed before anything changes.
    EXPECT_EQ(answerSheet(QStringLiteral("OK"), QStringLiteral("12.5")),
        QStringLiteral("Please, enter the VAT rate you would like to change all the items to:"));
    EXPECT_EQ(answerSheet(QStringLiteral("Change")),
        QStringLiteral("Please, confirm change of VAT rate of all item prices to 12%."));
    // Goods and service alike get the rate, for selling and for purchase, and they get the full
    // 12.5 and not the 12 named in the confirmation.
    for (QKStorageItem *item : {goods, service}) {
        EXPECT_EQ(item->sellVATPercentage(), QKDecimal(125, 1));
        EXPECT_EQ(item->purchaseVATPercentage(), QKDecimal(125, 1));
    }
    EXPECT_EQ(goods->sellPrice(), QKDecimal(100)) << "prices stay";

    // A refused text is asked again, kept and marked; Cancel then changes nothing.
    module->changeVATRate();
    answerSheet(QStringLiteral("OK"), QStringLiteral("x15"));
    QWidget *window = module->view()->window();
    QLineEdit *field = nullptr;
    // Waited for by hand and not with answerSheet, because the field has to be looked at while the
    // sheet is still open. The refused sheet has already gone by then, so the one found here is
    // new.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *box = qobject_cast<QMessageBox *>(QKWindowController::attachedSheet(window));
            field = box && box->isVisible() ? box->findChild<QLineEdit *>() : nullptr;
            return field != nullptr;
        },
        FimboTest::patience));
    EXPECT_EQ(field->text(), QStringLiteral("x15"));
    EXPECT_TRUE(field->property("qkInvalidValue").toBool());
    answerSheet(QStringLiteral("Cancel"));
    EXPECT_EQ(goods->sellVATPercentage(), QKDecimal(125, 1));

    // This time the text is valid and the confirmation is cancelled: the 15 is dropped and the
    // items keep 12.5.
    module->changeVATRate();
    answerSheet(QStringLiteral("OK"), QStringLiteral("15%"));
    answerSheet(QStringLiteral("Cancel"));
    EXPECT_EQ(goods->sellVATPercentage(), QKDecimal(125, 1));
}

TEST_F(StorageModule, TheDetailAnswersTheContactAndBothPriceEditors)
{
    QKStorageItem *item = add(QStringLiteral("0001"), "2");
    module->view()->show();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    ASSERT_TRUE(module->selectItem(item));
    auto *supplier = new QKContact(fixture.account());
    supplier->setName(QStringLiteral("Železářství"));
    fixture.account()->addressBook()->addContact(supplier);
    // The choice travels as a QObject pointer in a QVariant, and the module takes the contact back
    // out of it. An empty QVariant, as in the second choice, means no contact.
    QKSelectorButtonItem chosen(QVariant::fromValue<QObject *>(supplier), QString(), QStringLiteral("Železářství"));
    // No button is passed, so the contact can reach the item only through the module's selection;
    // that is why the item is selected first.
    module->contactSelectorButton(nullptr, &chosen);
    EXPECT_EQ(item->contact(), supplier);
    QKSelectorButtonItem none(QVariant(), QString(), QStringLiteral("—"));
    module->contactSelectorButton(nullptr, &none);
    EXPECT_EQ(item->contact(), nullptr) << "an entry without a contact clears the supplier";

    auto *purchase = module->view()->findChild<QKPriceEditorButton *>(QStringLiteral("purchasePriceEditorButton"));
    auto *sell = module->view()->findChild<QKPriceEditorButton *>(QStringLiteral("sellPriceEditorButton"));
    ASSERT_TRUE(purchase && sell);
    // Here the button does matter: it tells the module which of the two prices is meant. The item
    // keeps the amount with VAT, so 121 at 21 % is stored as 121 and not as the 100 without VAT.
    // Two different amounts would show a mix-up of the buttons.
    module->priceEditorButton(purchase, QKPrice::fromVATInclusive(QKDecimal(121), QKDecimal(21), QDate()));
    module->priceEditorButton(sell, QKPrice::fromVATInclusive(QKDecimal(242), QKDecimal(21), QDate()));
    EXPECT_EQ(item->purchasePrice(), QKDecimal(121));
    EXPECT_EQ(item->sellPrice(), QKDecimal(242));
    EXPECT_EQ(module->originalPriceForPriceEditorButton(sell).VATInclusive(), QKDecimal(242));
    EXPECT_EQ(module->originalPriceForPriceEditorButton(purchase).VATInclusive(), QKDecimal(121));
}

TEST_F(StorageModule, ImportsAddEveryValidItemAndCountTheRest)
{
    auto *supplier = new QKContact(fixture.account());
    supplier->setName(QStringLiteral("Dodavatel"));
    fixture.account()->addressBook()->addContact(supplier);
    // The first row is complete and names a known contact. The second names an unknown one and has
    // ∞ as its count, which makes an item that is not goods. The third has a word for a price and
    // is refused.
    const QString csv = write(QStringLiteral("sklad.csv"),
        "Document,Text,Info,Contact Name,Sell Price,Purchase Price,Items Left\n"
        "0001,Šroub,,Dodavatel,12.5,10,3\n"
        "0002,Hřebík,,Neznámý,1,0.5,∞\n"
        "0003,Vadný,,,dvanáct,1,1\n");
    // An error is returned although two rows were kept, so an error from an import does not mean
    // that nothing was added.
    const QKError partly = module->importCSV(csv);
    EXPECT_TRUE(partly.localizedFailureReason().contains(u'1')) << "the refused row is counted";
    // Fatal on a mismatch, because the lines below index the first two items.
    ASSERT_EQ(numbers(), (QStringList {QStringLiteral("0001"), QStringLiteral("0002")}));
    const QList<QKStorageItem *> items = fixture.account()->storage()->items();
    EXPECT_EQ(items[0]->contact(), supplier);
    EXPECT_EQ(items[1]->contact(), nullptr) << "an unknown name gives no contact";
    EXPECT_FALSE(items[1]->isGoods());
    ASSERT_NE(module->selectedEntity(), nullptr) << "the list is rebuilt with its first row selected";

    (void)module->importCSV(csv);
    EXPECT_EQ(numbers().size(), 4) << "an import always adds";
    // None of these column titles is known, so the whole file is refused and the count stays at 4.
    EXPECT_FALSE(module->importCSV(write(QStringLiteral("jiny.csv"), "A,B\n1,2\n")).isNull());
    EXPECT_EQ(numbers().size(), 4);

    QByteArray xml = "<VFPData>";
    // Ten entries, of which the last three lack cena1 and are refused as incomplete. The other
    // seven bring the storage from 4 items to 11.
    for (int i = 0; i < 10; ++i)
        xml += "<c_export><název>N</název><kód>E" + QByteArray::number(i) + "</kód><dph>21.5</dph>"
            + "<cena_s_dph>10</cena_s_dph>" + (i < 7 ? "<cena1>12</cena1>" : "") + "</c_export>";
    xml += "</VFPData>";
    // Set before the import and unlike the rate in the file, so that the check below can tell
    // where the selling rate came from.
    fixture.account()->preferences()->setVatPercentage(QKDecimal(15));
    const QKError incomplete = module->_importEkonomSystemXML(write(QStringLiteral("ekonom.xml"), xml));
    EXPECT_EQ(incomplete.localizedFailureReason(),
        QStringLiteral("3 items were not imported because they were not in the correct format."));
    EXPECT_EQ(numbers().size(), 11);
    const QKStorageItem *last = fixture.account()->storage()->items().last();
    // The purchase rate is taken from the file as a whole percent, 21.5 becoming 21, while the
    // selling rate is the account's 15.
    EXPECT_EQ(last->purchaseVATPercentage(), QKDecimal(21));
    EXPECT_EQ(last->sellVATPercentage(), QKDecimal(15));
}

TEST_F(StorageModule, PrintsTheOverviewWithoutASelectionAndShowsItsToolbar)
{
    module->view()->show();
    // Nothing has been selected in the empty storage, so printing offers the overview of the
    // storage.
    module->print(nullptr);
    ASSERT_NE(module->printSetupWindowController(), nullptr);
    EXPECT_NE(
        qobject_cast<QKStorageOverviewPrintSetupWindowController *>(module->printSetupWindowController()), nullptr);
    module->printSetupWindowControllerShouldDismiss(module->printSetupWindowController());

    QStringList titles;
    // A title is optional; a missing one becomes an empty string, so that it shows up in the
    // comparison below and is not passed over.
    for (const auto &item : module->toolbarItemsForToolbarView(nullptr))
        titles << item->title().value_or(QString());
    EXPECT_EQ(titles,
        (QStringList {QStringLiteral("Print..."), QStringLiteral("Export..."), QStringLiteral("Remove Empty Items..."),
            QStringLiteral("Change VAT Rate...")}));
}

TEST_F(StorageModule, InTheCzechInterfaceTheModuleAndItsListAreCzech)
{
    // The interface language is fixed at its first use in a run: this test's run chooses it.
    QKPreferences::shared().setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    // If something in the same process has already used the language, the preference comes too
    // late and the test is skipped. It therefore has to run in a process of its own to check
    // anything.
    if (!QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")))
        GTEST_SKIP() << "the interface language of this run was chosen before";
    ASSERT_TRUE(QKLocalizationCenter::shared().installTranslator());
    // The translator changes the texts, while the default locale decides how numbers are written,
    // here with a decimal comma.
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
    // Built again because the fixture made its module before the translator was installed, with
    // the texts of that time.
    module = std::make_unique<QKStorageModule>(fixture.account(), nullptr);
    module->view()->resize(1000, 650);
    QKStorageItem *item = add(QStringLiteral("0001"), "4");
    item->setText(QStringLiteral("Šroub; M6"));
    item->setSellPrice(QKDecimal::fromString(u"12.345"));
    module->view()->show();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    ASSERT_TRUE(module->selectItem(item));

    QStringList titles;
    for (const auto &toolbarItem : module->toolbarItemsForToolbarView(nullptr))
        titles << toolbarItem->title().value_or(QString());
    EXPECT_EQ(titles.mid(1),
        (QStringList {QStringLiteral("Exportovat..."), QStringLiteral("Odstranit prázdné položky..."),
            QStringLiteral("Změnit sazbu DPH...")}));
    // Prices show as money, with any third decimal kept; what they show reads back.
    auto *sellField = module->view()->findChild<QLineEdit *>(QStringLiteral("sellPriceField"));
    auto *purchaseField = module->view()->findChild<QLineEdit *>(QStringLiteral("purchasePriceField"));
    ASSERT_TRUE(sellField && purchaseField);
    // The comma is the decimal sign here: the price is a little over twelve, not twelve thousand.
    EXPECT_EQ(sellField->text(), QStringLiteral("12,345"));
    item->setPurchasePrice(QKDecimal(12345));
    // Thousands are parted by a no-break space, and a whole amount is filled to two decimals.
    EXPECT_EQ(purchaseField->text(), QStringLiteral("12\u00a0345,00"));
    item->setPurchasePrice(QKDecimal(0));
    EXPECT_EQ(purchaseField->text(), QStringLiteral("0,00"));
    item->setPurchasePrice(QKDecimal(12345));
    purchaseField->setFocus();
    // The cursor goes to the end without selecting, so the 5 is added to the text: "12 345,00"
    // becomes "12 345,005" and reads back as 12345.005.
    purchaseField->end(false);
    FimboTest::typeText(purchaseField, QStringLiteral("5"));
    ASSERT_TRUE(module->commitEditing());
    EXPECT_EQ(item->purchasePrice(), QKDecimal::fromString(u"12345.005"));
    EXPECT_EQ(purchaseField->text(), QStringLiteral("12\u00a0345,005"));
    EXPECT_EQ(item->sellPrice(), QKDecimal::fromString(u"12.345")) << "an untouched price stays exact";
    FimboTest::saveScreenshot(module->view(), QStringLiteral("storage-module-cs.png"));

    // Czech titles, ";" between the columns, numbers with a point; read back in the same way.
    const QString path = folder.filePath(QStringLiteral("sklad.csv"));
    ASSERT_TRUE(module->exportToCSV(path).isNull());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Doklad;Text;Poznámka;Jméno kontaktu;Prodejní cena;Nákupní cena;"
                                               "Zbývá kusů")))
        << text.toStdString();
    // The text is quoted because it contains the separator. The two empty columns after it are the
    // note and the contact, and the price has a point although the field shows a comma.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Šroub; M6\";;;12.345;")));
    ASSERT_TRUE(module->importCSV(path).isNull());
    // The item itself and its imported copy; the last one is the copy, and its third decimal has
    // survived the file.
    ASSERT_EQ(numbers().size(), 2);
    EXPECT_EQ(fixture.account()->storage()->items().last()->sellPrice(), QKDecimal::fromString(u"12.345"));

    // The locale and the preference belong to the whole process, so they are put back for tests
    // that run later.
    QLocale::setDefault(QLocale::c());
    QKPreferences::shared().removeValue(QKLocalizationCenter::preferenceKey());
}

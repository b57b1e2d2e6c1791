/*
 * Carries one stock item through the running application, mostly by way of its windows. The item
 * is put into the first account's storage through the model and then edited in the detail fields.
 * A sent invoice takes three pieces from it, and the change history and the count must follow. A
 * CSV export then carries the item to a second account, which is saved, closed and opened again
 * before the last checks. The steps build on each other: the count of 7 found at the end exists
 * only because of the sale.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "KeyTyping.h"
#include "ModalDriver.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/modules/storage/QKStorageModule.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTableView>

namespace {

// Failures come back in two ways. show returns null, which the caller has to test; type and
// closeAndWait raise fatal failures that end just the helper, so the test asks HasFatalFailure
// after them before it goes on.
class StorageRoundTrip : public ShellTest
{
protected:
    // Clicks the module's row in the window's module list, as the user does.
    template <typename Module> static Module *show(QKAccountDocument *document, const QString &className)
    {
        // The module list is recognised by its size: a list view with as many rows as there are
        // available modules. If several match, the last one found is taken.
        QListView *list = nullptr;
        for (QListView *candidate : document->window()->findChildren<QListView *>())
            if (candidate->model() && candidate->model()->rowCount() == QKModule::availableModules().size())
                list = candidate;
        if (!list)
            return nullptr;
        // The position in availableModules is used as the row, so the list has to show the modules
        // in that same order.
        const int row = QKModule::availableModules().indexOf(QKModule::moduleClassNamed(className));
        const QModelIndex index = list->model()->index(row, 0);
        // Scrolled to first, because visualRect of a row outside the viewport would put the click
        // where no row is shown.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        (void)QTest::qWaitFor(
            [&] { return qobject_cast<Module *>(document->currentModule()) != nullptr; }, FimboTest::patience);
        // The cast is repeated instead of trusting the wait: if time ran out with another module
        // current, the result is null.
        return qobject_cast<Module *>(document->currentModule());
    }

    static void type(QWidget *root, const QString &name, const QString &text)
    {
        auto *field = root->findChild<QLineEdit *>(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        field->setFocus();
        // The old text is selected so that the typing replaces it; otherwise "10" would be joined
        // to whatever the field already held.
        field->selectAll();
        FimboTest::typeText(field, text);
    }

    static void closeAndWait(QKAccountDocument *document)
    {
        document->saveDocument();
        // The guarded pointer turns null when the document object is destroyed, so the wait covers
        // the deletion and not just the closing of the window. Afterwards the caller's document
        // pointer must not be used.
        QPointer<QKAccountDocument> watched(document);
        document->window()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    }
};

} // namespace

TEST_F(StorageRoundTrip, GoodsSoldOnAnInvoiceLeaveStockAndTheListMovesToAnotherAccount)
{
    QKSystemNotificationCenter::shared().setUsesDesktopNotifications(false);
    createAccount(QStringLiteral("Sklad"));
    createAccount(QStringLiteral("Pobočka"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Sklad"));
    ASSERT_NE(document, nullptr);
    QKAccount *account = document->account();
    auto *storage = show<QKStorageModule>(document, QStringLiteral("QKStorageModule"));
    ASSERT_NE(storage, nullptr);

    // The item goes in through the model, so the list has to be refreshed and the item selected
    // before the detail fields edit it.
    auto *goods = new QKStorageItem(account);
    goods->setItemID(QStringLiteral("0001"));
    account->storage()->addItem(goods);
    storage->tableViewDataSource()->refreshAndSelectItem(goods);
    ASSERT_EQ(storage->selectedEntity(), goods);
    // The semicolon and the Czech letters are there for the CSV trip: a separator inside a text
    // and characters beyond ASCII have to come back unchanged.
    type(storage->view(), QStringLiteral("textField"), QStringLiteral("Šroub M6 řezaný; pozinkovaný"));
    type(storage->view(), QStringLiteral("numberOfItemsField"), QStringLiteral("10"));
    type(storage->view(), QStringLiteral("sellPriceField"), QStringLiteral("12.5"));
    ASSERT_FALSE(HasFatalFailure());
    // The field typed into last may still hold its edit, so editing is committed before the model
    // is read.
    ASSERT_TRUE(storage->commitEditing());
    EXPECT_EQ(goods->text(), QStringLiteral("Šroub M6 řezaný; pozinkovaný"));
    EXPECT_EQ(goods->numberOfItems(), QKDecimal(10));
    // 125 with one decimal place, that is 12.5; the field shows the same price with two places.
    EXPECT_EQ(goods->sellPrice(), QKDecimal(125, 1));
    EXPECT_EQ(
        storage->view()->findChild<QLineEdit *>(QStringLiteral("sellPriceField"))->text(), QStringLiteral("12.50"));

    // Three pieces go out on a sent invoice.
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(QStringLiteral("00001"));
    account->invoices()->addSentInvoice(invoice);
    auto *invoices = show<QKSentInvoicesModule>(document, QStringLiteral("QKSentInvoicesModule"));
    ASSERT_NE(invoices, nullptr);
    invoices->tableViewDataSource()->refreshAndSelectItem(invoice);
    auto *picker
        = invoices->view()->findChild<QKStorageItemSelectorButton *>(QStringLiteral("storageItemSelectorButton"));
    ASSERT_NE(picker, nullptr);
    {
        // The responder has to exist before the item is picked, because the question for the count
        // is answered while didSelectItem runs. It gives 3, and 10 - 3 leaves 7.
        ModalDriver responder(QStringLiteral("OK"), QStringLiteral("3"));
        picker->didSelectItem(QVariant::fromValue<QObject *>(goods));
    }
    EXPECT_EQ(goods->numberOfItems(), QKDecimal(7));

    storage = show<QKStorageModule>(document, QStringLiteral("QKStorageModule"));
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(storage->selectItem(goods));
    // One row is expected: the sale is in the history, while the count of 10 typed earlier is not.
    // The row names the invoice by its number.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return storage->changesTableView()->model()->rowCount() == 1; }, FimboTest::patience));
    EXPECT_TRUE(storage->changesTableView()->model()->index(0, 1).data().toString().contains(QStringLiteral("00001")));
    EXPECT_EQ(
        storage->view()->findChild<QLineEdit *>(QStringLiteral("numberOfItemsField"))->text(), QStringLiteral("7"));
    FimboTest::saveScreenshot(document->window(), QStringLiteral("StorageModuleItemWithHistory.png"));

    const QString csv = folder() + QStringLiteral("/sklad.csv");
    ASSERT_TRUE(storage->exportToCSV(csv).isNull());
    closeAndWait(document);
    ASSERT_FALSE(HasFatalFailure());

    QKAccountDocument *branch = openAccount(QStringLiteral("Pobočka"));
    ASSERT_NE(branch, nullptr);
    auto *branchStorage = show<QKStorageModule>(branch, QStringLiteral("QKStorageModule"));
    ASSERT_NE(branchStorage, nullptr);
    ASSERT_TRUE(branchStorage->importCSV(csv).isNull());
    closeAndWait(branch);
    ASSERT_FALSE(HasFatalFailure());

    // Opened anew so that the values come from the saved document and not from the objects the
    // import created.
    QKAccountDocument *reopened = openAccount(QStringLiteral("Pobočka"));
    ASSERT_NE(reopened, nullptr);
    const QList<QKStorageItem *> items = reopened->account()->storage()->items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->itemID(), QStringLiteral("0001"));
    EXPECT_EQ(items.first()->text(), QStringLiteral("Šroub M6 řezaný; pozinkovaný"));
    // The count after the sale, not the 10 first typed, since the export was made after the
    // invoice.
    EXPECT_EQ(items.first()->numberOfItems(), QKDecimal(7));
    EXPECT_EQ(items.first()->sellPrice(), QKDecimal(125, 1));
    EXPECT_TRUE(items.first()->isGoods());
}

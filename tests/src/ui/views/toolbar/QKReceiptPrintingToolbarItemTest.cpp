/*
 * Presses the receipt printing item for invoices and cash documents and checks what comes up on
 * the window: the printer sheet, an alert or nothing. A fake device manager stands in for the real
 * device layer during each test that uses the fixture. A test usually makes a list module, shows
 * it beside the item, selects an entity and presses. The item is created once per test, to suit
 * the module's entity class, and may outlive that module.
 */
#include "FakeDeviceLayer.h"
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboTest.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKMobilePrinterController.h"
#include "ui/views/toolbar/QKReceiptPrintingToolbarItem.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A flat list module over the account's income cash documents.
class CashDocumentsListModule : public QKListBasedModule
{
public:
    explicit CashDocumentsListModule(QKAccount *account)
        : QKListBasedModule(account, nullptr, QStringLiteral("QKCashierModule"))
    { }
    const QMetaObject *entityClass() const override { return &QKCashierDocument::staticMetaObject; }
    QList<QKObject *> allItems() const override
    {
        QList<QKObject *> items;
        for (QKCashierDocument *document : account()->cashier()->incomeDocuments())
            items.append(document);
        return items;
    }
    void prepareAndInsertEntity(QKObject *) override { }
    void prepareAndInsertDuplicatedEntity(QKObject *) override { }
    void removeEntity(QKObject *) override { }
};

class ReceiptPrintingItem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any test body runs, so a printer sheet opened by a press finds the fake
        // manager and no real devices.
        MPDeviceManager::setFactory([] { return std::unique_ptr<MPDeviceManager>(new FakeDeviceManager()); });
    }
    void TearDown() override
    {
        // The sheet has to be ended and detached before the factory is cleared, since a printer
        // sheet may still be working with the fake manager.
        if (QWidget *sheet = QKWindowController::attachedSheet(&window))
            QKWindowController::endSheet(sheet, 0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !QKWindowController::attachedSheet(&window); }));
        MPDeviceManager::setFactory({});
    }

    // To be called once per test: it gives the window its layout, and a widget can't take a second
    // one while the first is set.
    void show(QKListBasedModule *module)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(module->view());
        layout->addWidget(item(module)->button());
        window.resize(900, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The first call creates the item, with the template argument chosen by the module's entity
    // class. Later calls return the same item and don't look at the argument, so null may be
    // passed once show has run.
    QKToolbarItem *item(QKListBasedModule *module)
    {
        if (!m_item) {
            if (module->entityClass() == &QKSentInvoice::staticMetaObject)
                m_item = std::make_shared<QKReceiptPrintingToolbarItem<QKSentInvoice>>(module);
            else
                m_item = std::make_shared<QKReceiptPrintingToolbarItem<QKCashierDocument>>(module);
        }
        return m_item.get();
    }
    // What the press put on the window: the printer sheet, an alert, or nothing.
    QWidget *pressAndTakeSheet(QKListBasedModule *module)
    {
        QTest::mouseClick(item(module)->button(), Qt::LeftButton);
        QWidget *sheet = nullptr;
        // A sheet shows at once; waiting is for the window system only.
        (void)QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(&window)) && sheet->isVisible(); }, 500);
        // When nothing is attached the wait simply runs out after 500 ms, and null is the valid
        // answer for a press that opens nothing.
        return sheet;
    }

    ModuleTestAccount fixture;
    QWidget window;
    std::shared_ptr<QKToolbarItem> m_item;
};

TEST_F(ReceiptPrintingItem, IsPrintReceiptWithItsImage)
{
    SentInvoicesListModule module(fixture.account(), false);
    QKReceiptPrintingToolbarItem<QKSentInvoice> receipt(&module);
    EXPECT_EQ(receipt.title(), QStringLiteral("Print Receipt"));
    ASSERT_TRUE(receipt.icon().has_value());
    EXPECT_FALSE(receipt.icon()->isNull());
    EXPECT_FALSE(receipt.actionHandler());
}

TEST_F(ReceiptPrintingItem, AnInvoicePaidInCashOpensThePrinterSheetAndAnyOtherShowsTheAlert)
{
    SentInvoicesListModule module(fixture.account(), false);
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("2026-0001"), 2026);
    show(&module);
    // No selection: a beep and nothing else.
    ASSERT_TRUE(module.selectItem(nullptr) || module.selectedItem() == nullptr);
    EXPECT_EQ(pressAndTakeSheet(&module), nullptr);

    ASSERT_TRUE(module.selectItem(invoice));
    // Type 1 is payment in cash; its neighbours 0 and 2 both have to be turned away with the
    // alert.
    for (int paymentType : {0, 2}) {
        invoice->setPaymentType(paymentType);
        auto *alert = qobject_cast<QMessageBox *>(pressAndTakeSheet(&module));
        ASSERT_NE(alert, nullptr) << paymentType;
        EXPECT_EQ(alert->text(), QStringLiteral("Faktura musí být hrazena v hotovosti."));
        EXPECT_EQ(alert->buttons().size(), 1);
        // The alert is closed in each round, otherwise the next press would find the old one still
        // on the window.
        QKWindowController::endSheet(alert, 0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !QKWindowController::attachedSheet(&window); }));
    }

    invoice->setPaymentType(1);
    QWidget *sheet = pressAndTakeSheet(&module);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("QKMobilePrinterControllerSheet"));
    auto *controller = sheet->findChild<QKMobilePrinterController *>();
    ASSERT_NE(controller, nullptr);
    // The upcast makes both sides pointers to the same base class, so the comparison is about the
    // invoice object itself.
    EXPECT_EQ(controller->document(), static_cast<QKDocumentWithMobileReceipt *>(invoice));
}

TEST_F(ReceiptPrintingItem, ACashDocumentAlwaysOpensThePrinterSheet)
{
    auto *document = new QKCashierDocument(fixture.account());
    document->setItemID(QStringLiteral("PP-1"));
    // Added before the module is made, because this test doesn't reload the list afterwards.
    fixture.account()->cashier()->addIncomeDocument(document);
    CashDocumentsListModule module(fixture.account());
    show(&module);
    ASSERT_TRUE(module.selectItem(document));
    QWidget *sheet = pressAndTakeSheet(&module);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("QKMobilePrinterControllerSheet"));
}

TEST_F(ReceiptPrintingItem, APressAfterItsModuleIsGoneOpensNothing)
{
    auto *document = new QKCashierDocument(fixture.account());
    document->setItemID(QStringLiteral("PP-2"));
    fixture.account()->cashier()->addIncomeDocument(document);
    auto module = std::make_unique<CashDocumentsListModule>(fixture.account());
    show(module.get());
    ASSERT_TRUE(module->selectItem(document));
    // From here on the item is kept alive by the fixture alone, while its button is still in the
    // window.
    module.reset();
    // Null is allowed as the argument because the item already exists. The cast must name the cash
    // document type that item() chose in show.
    EXPECT_EQ(static_cast<QKReceiptPrintingToolbarItem<QKCashierDocument> *>(item(nullptr))->module(), nullptr);

    // The button stays in the window; pressed, it shows no sheet, alert or printer list.
    QTest::mouseClick(item(nullptr)->button(), Qt::LeftButton);
    // Without running the queued work, a sheet opened with a delay would escape the checks below.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(&window), nullptr);
    // Looks beyond the attached sheet: a visible dialog in any top-level window fails the test,
    // and so does a printer controller below one, even while hidden.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        EXPECT_TRUE(!top->isVisible() || !qobject_cast<QDialog *>(top)) << top->objectName().toStdString();
        EXPECT_TRUE(top->findChildren<QKMobilePrinterController *>().isEmpty());
    }
}

} // namespace

/*
 * Runs the receipt printer sheet against a fake Bluetooth layer and checks its rows, progress
 * signs, alerts and the bytes it sends. SetUp() installs a factory that gives the sheet a
 * FakeDeviceManager and keeps a raw pointer to it; tests report devices through that pointer,
 * click in a row and poll with qWaitFor, since much of the work finishes in the event loop. Sent
 * bytes arrive in fake->link and are compared with the document's own mobileReceiptData(). The
 * last test stands outside the fixture and uses the real device layer.
 */
#include "FakeDeviceLayer.h"
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboTest.h"
#include "MobilePrintingSupport/MPPrinter.h"
#include "ModalDriver.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controllers/QKMobilePrinterCellView.h"
#include "ui/controllers/QKMobilePrinterController.h"
#include "ui/controllers/QKMobilePrinterOptionsController.h"

#include <QBluetoothLocalDevice>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the sheet on a shown window for each test, with a document of one line to print. The
// controller is made with new and held by a QPointer, which turns null once the controller has
// been deleted; that is how tests see that closing has finished.
class MobilePrinterSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before the controller is created, or the sheet would get
        // the real device layer.
        MPDeviceManager::setFactory([this] {
            auto manager = std::make_unique<FakeDeviceManager>();
            // The raw pointer is taken before ownership moves to the caller, and it dangles once
            // the sheet has let go of the manager.
            fake = manager.get();
            return std::unique_ptr<MPDeviceManager>(std::move(manager));
        });
        fixture.account()->preferences()->setCompanyName(QStringLiteral("Kavárna Šťastná"));
        document = new QKCashierDocument(fixture.account());
        document->setItemID(QStringLiteral("PP-1"));
        auto *line = new QKCashierDocumentItem(fixture.account());
        line->setText(QStringLiteral("Příliš žluťoučký kůň"));
        line->setPrice(QKDecimal(121));
        document->addCashierDocumentItem(line);
        fixture.account()->cashier()->addIncomeDocument(document);

        window.resize(700, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        controller = new QKMobilePrinterController(document);
        controller->presentAsSheet(&window);
        // The null check lets the wait end in a plain failure if the controller disappears before
        // its sheet is shown.
        ASSERT_TRUE(QTest::qWaitFor([this] { return controller && controller->sheet()->isVisible(); }));
    }

    void TearDown() override
    {
        // The closing test has already shut the sheet, so the controller may be null here.
        if (controller)
            controller->done();
        // The controller uses the window, the document and the manager, so the test waits for its
        // deletion before the fixture's members are destroyed.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !controller; }, FimboTest::patience));
        // The installed factory captures this fixture, so it must not stay behind for the next
        // test.
        MPDeviceManager::setFactory({});
    }

    // Returns null while the row does not exist or is still hidden, so the call can serve directly
    // as the condition of a wait.
    QKMobilePrinterCellView *cell(int row)
    {
        const QList<QKMobilePrinterCellView *> cells = controller->cells();
        return row < cells.size() && cells.at(row)->isVisible() ? cells.at(row) : nullptr;
    }
    static QString nameIn(QKMobilePrinterCellView *cell)
    {
        return cell->findChild<QLabel *>(QStringLiteral("nameLabel"))->text();
    }
    // The print button is back: shown (its fade-in done) and usable.
    static bool buttonIsBack(QKMobilePrinterCellView *cell)
    {
        return cell->printButton()->isVisible() && cell->printButton()->isEnabled()
            && !cell->progressIndicator()->isVisible();
    }

    ModuleTestAccount fixture;
    QKCashierDocument *document = nullptr;
    QWidget window;
    // Null after the sheet has closed and its controller is deleted; check it before use in any
    // wait that may span the closing.
    QPointer<QKMobilePrinterController> controller;
    // Not owned. It is set when the sheet asks the factory for a manager and is valid only while
    // that sheet is open.
    FakeDeviceManager *fake = nullptr;
};

TEST_F(MobilePrinterSheet, ListsEachReportAsARowAndNamesAnUnnamedPrinterWhenItsNameArrives)
{
    // A set pointer proves that the sheet took its manager from the factory.
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->isDiscovering());
    MPPeripheral *unnamed = fake->discover(QStringLiteral("00:11:22:33:44:55"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(0); }));
    EXPECT_EQ(nameIn(cell(0)), QStringLiteral("Untitled"));
    EXPECT_EQ(cell(0)->findChild<QLabel *>(QStringLiteral("uuidLabel"))->text(),
        unnamed->identifier().toString(QUuid::WithoutBraces).toUpper());

    // The cell is remembered to show that a late name changes the existing row: same cell, same
    // row count, new text. No wait follows setName(), so the label must change at once.
    QKMobilePrinterCellView *first = cell(0);
    unnamed->setName(QStringLiteral("MTP-II"));
    EXPECT_EQ(controller->arrayController()->arrangedObjects().size(), 1);
    EXPECT_EQ(cell(0), first);
    EXPECT_EQ(nameIn(first), QStringLiteral("MTP-II"));

    // Rows are never merged: the same device reported again is a second row.
    fake->discoverAgain(unnamed);
    fake->discover(QStringLiteral("00:11:22:33:44:66"), QStringLiteral("Peripage A6"));
    // Two devices give three rows here: the first one, its repeated report and the second device.
    // Waiting for the last row covers the one before it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(2); }));
    EXPECT_EQ(nameIn(cell(1)), QStringLiteral("MTP-II"));
    EXPECT_EQ(nameIn(cell(2)), QStringLiteral("Peripage A6"));
    FimboTest::saveScreenshot(controller->sheet(), QStringLiteral("QKMobilePrinterController.png"));
}

TEST_F(MobilePrinterSheet, TheFirstPrintConnectsOnceAndTheNextPrintsAtOnce)
{
    fake->discover(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("MTP-II"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(0); }));
    QKMobilePrinterCellView *row = cell(0);

    QTest::mouseClick(row->printButton(), Qt::LeftButton);
    // The attempt is counted as soon as the click returns, before the connection has been
    // answered.
    EXPECT_EQ(fake->connectionAttempts, 1);
    EXPECT_TRUE(row->progressIndicator()->isVisible());
    EXPECT_TRUE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    // 32 characters and ASCII are what a printer with no options set gets; the options test below
    // changes both.
    const QByteArray receipt = document->mobileReceiptData(32, QKReceiptEncoding::ASCII);
    // Both conditions are needed: the bytes can be complete while the button is still fading back
    // in, and a click on it would then be too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->link->received() == receipt && buttonIsBack(row); }));
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());

    // Emptying the chunks makes received() start over, so the second comparison covers the second
    // print alone.
    fake->link->chunks.clear();
    QTest::mouseClick(row->printButton(), Qt::LeftButton);
    // The connection is kept after the first print, so there is nothing to wait for and no
    // progress is shown.
    EXPECT_FALSE(row->progressIndicator()->isVisible());
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->link->received() == receipt && buttonIsBack(row); }));
    EXPECT_EQ(fake->connectionAttempts, 1);
}

TEST_F(MobilePrinterSheet, AFailedConnectionOrPrintGivesAnAlertAndTheButtonBack)
{
    // One way to fail: how the connection goes, how the link answers once connected, and the alert
    // the user should see. When the connection itself fails, the link's answer plays no part.
    struct Case
    {
        FakeDeviceManager::Connection connection;
        FakePrinterLink::Answer answer;
        QString message;
    };
    const QList<Case> cases {
        {FakeDeviceManager::Connection::Fail, FakePrinterLink::Answer::Accept,
            QStringLiteral("Could not connect to the printer.")},
        {FakeDeviceManager::Connection::NeverAnswer, FakePrinterLink::Answer::Accept,
            QStringLiteral("The printer did not answer.")},
        {FakeDeviceManager::Connection::Succeed, FakePrinterLink::Answer::Disconnect,
            QStringLiteral("The printer disconnected.")},
        {FakeDeviceManager::Connection::Succeed, FakePrinterLink::Answer::Refuse,
            QStringLiteral("The printer refused the receipt.")},
        {FakeDeviceManager::Connection::Succeed, FakePrinterLink::Answer::Silent,
            QStringLiteral("The printer did not answer.")},
    };
    // NeverAnswer ends through this timeout, so it is kept short; the Silent case gets the same
    // value as its write timeout further down.
    fake->setConnectionTimeout(150);
    fake->discover(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("MTP-II"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(0); }));
    QKMobilePrinterCellView *row = cell(0);
    // The row's object value is the wrapper that holds the printer while one is connected.
    auto *wrapper = qobject_cast<_QKPrinterWrapper *>(row->objectValue());
    int attempts = 0;
    for (const Case &c : cases) {
        // A fresh driver for each case collects that case's alerts alone, so exactly one message
        // is expected. It has to exist before the click that leads to the alert.
        ModalDriver responder;
        fake->connection = c.connection;
        // Each case starts with a new link, so no answer setting or received bytes carry over from
        // the previous one.
        fake->link = std::make_shared<FakePrinterLink>();
        fake->link->answer = c.answer;
        fake->link->answerFrom = 1;
        // A printer that stops answering mid-receipt times out like one that never connects.
        QObject::connect(wrapper, &_QKPrinterWrapper::printerChanged, wrapper, [wrapper] {
            // The printer does not exist until the connection succeeds, so its timeout can only be
            // set when the wrapper announces it. The check covers a change that leaves no printer.
            if (wrapper->printer())
                wrapper->printer()->setWriteTimeout(150);
        });
        QTest::mouseClick(row->printButton(), Qt::LeftButton);
        // Each failure leaves the row without a printer, so every print connects again.
        EXPECT_EQ(fake->connectionAttempts, ++attempts) << c.message.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !responder.messages.isEmpty(); }, FimboTest::patience))
            << c.message.toStdString();
        EXPECT_EQ(responder.messages, QStringList {c.message});
        ASSERT_TRUE(QTest::qWaitFor([&] { return buttonIsBack(row); }));
        EXPECT_EQ(wrapper->printer(), nullptr);
        EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
        // Drops the wrapper's connections to itself, including the lambda above; otherwise each
        // round would add one more.
        wrapper->disconnect(wrapper);
    }
}

TEST_F(MobilePrinterSheet, OptionsReadAndSetTheRawValuesAndTheNextReceiptUsesThem)
{
    MPPeripheral *peripheral = fake->discover(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("MTP-II"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(0); }));
    QKMobilePrinterCellView *row = cell(0);

    // The extra parentheses matter: without them C++ would read this line as the declaration of a
    // function.
    QKMobilePrinterOptionsController options((MPPrinter::Options(peripheral)));
    EXPECT_EQ(options.selectedEncodingRawValue(), 0);
    options.view();
    EXPECT_EQ(options.encodingPopUpButton()->currentText(), QStringLiteral("ASCII"));
    options.setSelectedEncodingRawValue(18);
    EXPECT_EQ(options.selectedEncodingRawValue(), 18);
    // 7 is not a known encoding, so the call must leave the earlier 18 in place instead of storing
    // it or falling back to 0.
    options.setSelectedEncodingRawValue(7);
    EXPECT_EQ(options.selectedEncodingRawValue(), 18);
    // A new Options object for the same peripheral reads the value back, so the setting is kept
    // per printer and not in the controller.
    EXPECT_EQ(MPPrinter::Options(peripheral).encoding(), MPPrinter::Encoding::Latin2);
    options.lineWidthField()->setValue(48);

    // The popover the cell opens shows the kept options.
    QTest::mouseClick(row->optionsButton(), Qt::LeftButton);
    QKMobilePrinterOptionsController *shown = nullptr;
    // The popover's controller appears as a child of the cell. Its view is touched only after
    // isViewLoaded(), so the polling itself does not load it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shown = row->findChild<QKMobilePrinterOptionsController *>();
        return shown && shown->isViewLoaded() && shown->view()->isVisible();
    }));
    EXPECT_EQ(shown->encodingPopUpButton()->currentText(), QStringLiteral("Latin-2"));
    EXPECT_EQ(shown->encodingPopUpButton()->currentData().toInt(), 18);
    // The width was set in the other controller's field, so seeing 48 here shows that it was
    // stored on change, with no separate save.
    EXPECT_EQ(shown->lineWidthField()->value(), 48);
    FimboTest::saveScreenshot(shown->view()->window(), QStringLiteral("QKMobilePrinterOptionsController.png"));
    // Choosing ASCII in the pop-up goes back to raw value 0.
    shown->encodingPopUpButton()->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), so the user's choice is imitated by hand.
    emit shown->encodingPopUpButton()->activated(0);
    EXPECT_EQ(MPPrinter::Options(peripheral).encoding(), MPPrinter::Encoding::ASCII);
    // Only the signal is sent; the pop-up's current index stays 0. The Latin-2 receipt expected
    // below shows that the index in the signal decides.
    emit shown->encodingPopUpButton()->activated(1);

    QTest::mouseClick(row->printButton(), Qt::LeftButton);
    const QByteArray receipt = document->mobileReceiptData(48, QKReceiptEncoding::Latin2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->link->received() == receipt && buttonIsBack(row); }));
    // The last of the three bytes, 0x12, is 18: the raw value chosen for Latin-2 goes to the
    // printer unchanged.
    EXPECT_TRUE(receipt.contains(QByteArray("\x1b\x74\x12", 3)));
}

TEST_F(MobilePrinterSheet, ClosingStopsDiscoveryAndDropsAConnectionThatAnswersLater)
{
    // With no answer the connection stays pending, so the sheet is closed in the middle of an
    // attempt.
    fake->connection = FakeDeviceManager::Connection::NeverAnswer;
    MPPeripheral *peripheral = fake->discover(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("MTP-II"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(0); }));
    QTest::mouseClick(cell(0)->printButton(), Qt::LeftButton);
    EXPECT_TRUE(fake->isConnecting(peripheral));
    EXPECT_TRUE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());

    // Listens from before the closing, so an alert raised by the abandoned connection would be
    // caught.
    ModalDriver responder;
    // Closing may delete the manager at any point from here on. The QPointer shows that, where the
    // fixture's raw pointer could not.
    QPointer<FakeDeviceManager> manager(fake);
    auto *doneButton = controller->view()->findChild<QPushButton *>(QStringLiteral("doneButton"));
    QTest::mouseClick(doneButton, Qt::LeftButton);
    // Either outcome right after the click is fine: the manager is already gone, or it still
    // exists and has stopped searching exactly once.
    EXPECT_TRUE(!manager || !manager->isDiscovering());
    EXPECT_TRUE(!manager || manager->discoveryStops == 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller; }, FimboTest::patience));
    // The manager went with the sheet; the connection's answer has nobody to reach.
    EXPECT_TRUE(manager.isNull());
    // Gives work that is still queued a chance to run first; without it the checks below could
    // pass merely by being early.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(responder.messages.isEmpty());
    // The pending connection had switched the shared indicator on, so closing has to switch it off
    // although no answer came.
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    EXPECT_EQ(QKWindowController::attachedSheet(&window), nullptr);
}

TEST_F(MobilePrinterSheet, ASearchThatCannotRunSaysWhyInPlaceOfTheHint)
{
    auto *hint = controller->view()->findChild<QLabel *>(QStringLiteral("hintLabel"));
    auto *failure = controller->view()->findChild<QLabel *>(QStringLiteral("discoveryErrorLabel"));
    ASSERT_TRUE(hint && failure);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(failure->isVisible());
    // The labels are checked without a wait, so the swap has to happen while the failure is being
    // reported. Both the reason and the advice must end up in the one label.
    fake->failDiscovery(QKError(MPPrinter::errorDomain(), MPPrinter::AdapterOff,
        QStringLiteral("Bluetooth is turned off."), QStringLiteral("Turn Bluetooth on, then open this window again.")));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(failure->text().contains(QStringLiteral("Bluetooth is turned off.")));
    EXPECT_TRUE(failure->text().contains(QStringLiteral("Turn Bluetooth on")));
}

// The real device layer, on a machine without an adapter (as CI is): the sheet says so at once
// instead of waiting for a printer that cannot appear.
TEST(MobilePrinterSheetOnBluetooth, WithoutAnAdapterTheSheetSaysSo)
{
    if (!QBluetoothLocalDevice::allDevices().isEmpty())
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    // No factory is installed here, and the fixture's TearDown() leaves an empty one behind, so
    // the sheet gets the real device layer.
    ModuleTestAccount fixture;
    auto *document = new QKCashierDocument(fixture.account());
    fixture.account()->cashier()->addIncomeDocument(document);
    QWidget window;
    window.resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<QKMobilePrinterController> controller = new QKMobilePrinterController(document);
    controller->presentAsSheet(&window);
    auto *failure = controller->view()->findChild<QLabel *>(QStringLiteral("discoveryErrorLabel"));
    ASSERT_NE(failure, nullptr);
    // The label is polled for, because the real layer need not report within presentAsSheet() as
    // the fake does on request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return failure->isVisible(); }, FimboTest::patience));
    EXPECT_TRUE(failure->text().contains(QStringLiteral("No Bluetooth adapter was found.")));
    // A search that could not start must not be left marked as running.
    EXPECT_FALSE(controller->manager()->isDiscovering());
    FimboTest::saveScreenshot(controller->sheet(), QStringLiteral("ReceiptPrinterSheetWithoutBluetooth.png"));
    controller->done();
    // The window and the account are local to this test, so the controller has to be gone before
    // they are destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller; }, FimboTest::patience));
}

} // namespace

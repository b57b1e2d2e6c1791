/*
 * Tests how view and window controllers build, show, close and release their widgets, and how
 * sheets and modal sessions give their answers. Two subclasses count hook calls and record their
 * order, so a hook that runs once can be told from one that runs twice. Sheets start in beginSheet
 * with a completion lambda and are then ended by endSheet, by closing the widget, by accepting a
 * dialog or by deleting the parent. Where a completion comes after a turn of the event loop, the
 * test waits with a time limit and then runs the queued work before it counts.
 */
#include "QKCoreUI/QKWindowController.h"
#include "FimboTest.h"
#include "QKCoreUI/QKApplication.h"
#include "QKCoreUI/QKViewController.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Logs the appearance hooks in one list, so that their order can be compared and not just their
// number.
class CountingViewController : public QKViewController
{
public:
    using QKViewController::QKViewController;
    int loads = 0;
    int didLoads = 0;
    QStringList events;

protected:
    QWidget *loadView() override
    {
        ++loads;
        // The view is made without a parent. Once a layout takes it in, the window it lands in
        // deletes it, and the controller has to cope with that.
        auto *view = new QWidget;
        new QLabel(QStringLiteral("Content"), view);
        return view;
    }
    void viewDidLoad() override { ++didLoads; }
    void viewWillAppear() override { events << QStringLiteral("willAppear"); }
    void viewDidDisappear() override { events << QStringLiteral("didDisappear"); }
};

class CountingWindowController : public QKWindowController
{
public:
    using QKWindowController::QKWindowController;
    int willLoads = 0;
    int didLoads = 0;
    int willCloses = 0;
    // The answer to a close request; false must leave the window open.
    bool allowClose = true;

protected:
    void windowWillLoad() override { ++willLoads; }
    void windowDidLoad() override { ++didLoads; }
    bool windowShouldClose() override { return allowClose; }
    void windowWillClose() override { ++willCloses; }
};

} // namespace

TEST(QKViewController, BuildsTheViewOnceOnFirstUseNamedAfterTheNib)
{
    CountingViewController controller(QStringLiteral("QKBalanceViewController"));
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget *view = controller.view();
    // The second call must return the widget of the first, with both counters still at 1.
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(controller.loads, 1);
    EXPECT_EQ(controller.didLoads, 1);
    EXPECT_EQ(view->objectName(), "QKBalanceViewController");

    view->show();
    view->hide();
    // Exactly these two entries: building the view in view() above is not reported as an
    // appearance.
    EXPECT_EQ(controller.events, (QStringList {"willAppear", "didDisappear"}));
}

TEST(QKViewController, AViewThatWentWithItsWindowIsNotDeletedTwice)
{
    auto *controller = new CountingViewController(QStringLiteral("Pane"));
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The layout reparents the view to window, so the closing brace below destroys the view
        // along with it.
        layout->addWidget(controller->view());
    }
    EXPECT_FALSE(controller->isViewLoaded());
    // The controller must have let go of the view by now, or this would delete it a second time.
    delete controller;
}

TEST(QKWindowController, LoadsTheWindowOnceAndAsksBeforeClosing)
{
    CountingWindowController controller(QStringLiteral("QKAccountChooserWindow"));
    QWidget *window = controller.window();
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(controller.willLoads, 1);
    EXPECT_EQ(controller.didLoads, 1);
    EXPECT_EQ(window->objectName(), "QKAccountChooserWindow");
    EXPECT_EQ(QKWindowController::controllerForWindow(window), &controller);

    controller.showWindow();
    EXPECT_TRUE(window->isVisible());
    // A refused close stops before windowWillClose, which is why willCloses is still 0 below; the
    // allowed close then brings it to 1.
    controller.allowClose = false;
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller.willCloses, 0);
    controller.allowClose = true;
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(controller.willCloses, 1);
}

TEST(QKWindowController, SheetCompletionRunsOnceAfterTheSheetIsHidden)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    QKWindowController sheetController(QStringLiteral("QKComboBoxWindowController"));
    QWidget *sheet = sheetController.window();
    sheet->resize(300, 150);

    // A list and not a single value, so that a second completion call would show as a second
    // entry.
    QList<int> responses;
    bool hiddenWhenCalled = false;
    sheetController.beginSheet(&parent, [&](int response) {
        responses << response;
        hiddenWhenCalled = !sheet->isVisible();
    });
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QKWindowController::attachedSheet(&parent), sheet);

    // The sheet is ended three times over: with OK, with Cancel and by a plain hide. The first
    // answer wins and the other two must add nothing.
    sheetController.endSheet(QKApplication::ModalResponseOK);
    sheetController.endSheet(QKApplication::ModalResponseCancel);
    sheet->hide();
    // The completion runs a turn after the hide; a second one would run no later than that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !responses.isEmpty(); }, FimboTest::patience));
    // Gives a second completion, if one was queued, the chance to run before the responses are
    // compared.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(responses, QList<int> {QKApplication::ModalResponseOK});
    EXPECT_TRUE(hiddenWhenCalled);
    EXPECT_EQ(QKWindowController::attachedSheet(&parent), nullptr);
    EXPECT_EQ(sheet->parentWidget(), nullptr) << "the sheet goes back to its controller";
}

TEST(QKWindowController, SheetClosedByTheUserAnswersCancelAndADialogItsResult)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();

    QWidget plain;
    // 99 means no answer yet; the wait below ends when the completion overwrites it.
    int plainResponse = 99;
    QKWindowController::beginSheet(&plain, &parent, [&](int response) { plainResponse = response; });
    plain.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return plainResponse != 99; }, FimboTest::patience));
    EXPECT_EQ(plainResponse, QKApplication::ModalResponseCancel);

    QDialog dialog;
    QList<int> dialogResponses;
    // For a QDialog the response is the dialog's own result code, so accept() must arrive as
    // QDialog::Accepted.
    QKWindowController::beginSheet(&dialog, &parent, [&](int response) { dialogResponses << response; });
    dialog.accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogResponses.isEmpty(); }, FimboTest::patience));
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(dialogResponses, QList<int> {QDialog::Accepted});
}

TEST(QKWindowController, ASecondSheetWaitsForTheFirst)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    // Declared after parent, so both sheets are destroyed before it. A parent destroyed first
    // would delete any sheet still attached to it, although the sheets live on the stack.
    QWidget first;
    QWidget second;
    QStringList order;
    QKWindowController::beginSheet(&first, &parent, [&](int) { order << QStringLiteral("first"); });
    QKWindowController::beginSheet(&second, &parent, [&](int) { order << QStringLiteral("second"); });
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible());

    // Ending the first sheet must bring up the waiting one by the time the call returns, as the
    // test itself turns no event loop in between.
    QKWindowController::endSheet(&first, QKApplication::ModalResponseOK);
    EXPECT_TRUE(second.isVisible());
    QKWindowController::endSheet(&second, QKApplication::ModalResponseOK);
    EXPECT_EQ(order, (QStringList {"first", "second"}));
}

TEST(QKWindowController, SheetOfADestroyedWindowEndsWithoutItsCompletion)
{
    auto *parent = new QWidget;
    parent->show();
    // A QPointer turns null when its widget is destroyed, which shows that the sheet went with its
    // parent.
    QPointer<QWidget> sheet = new QWidget;
    bool called = false;
    QKWindowController::beginSheet(sheet, parent, [&](int) { called = true; });
    delete parent;
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_FALSE(called);
}

TEST(QKApplication, RunModalReturnsTheStopCodeOrAbortWhenTheWindowCloses)
{
    QWidget window;
    // Each act runs once the session's loop turns. The rescue, should the act fail, answers a
    // code of its own so it cannot pass for the awaited one, and goes with its session.
    {
        // The context object of the timer below: Qt drops the call once this object is destroyed,
        // so a late rescue cannot stop the next session.
        QObject rescue;
        // Queued before runModal, because that call blocks until the session ends.
        QTimer::singleShot(0, [] { QKApplication::stopModal(QKApplication::ModalResponseOK); });
        QTimer::singleShot(
            FimboTest::patience, &rescue, [] { QKApplication::stopModal(QKApplication::ModalResponseContinue); });
        EXPECT_EQ(QKApplication::runModal(&window), QKApplication::ModalResponseOK);
        EXPECT_FALSE(QKApplication::isRunningModal());
    }
    {
        QObject rescue;
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(
            FimboTest::patience, &rescue, [] { QKApplication::stopModal(QKApplication::ModalResponseContinue); });
        EXPECT_EQ(QKApplication::runModal(&window), QKApplication::ModalResponseAbort);
    }

    QKApplication::stopModal();
    EXPECT_FALSE(QKApplication::isRunningModal()) << "stopModal without a session does nothing";
}

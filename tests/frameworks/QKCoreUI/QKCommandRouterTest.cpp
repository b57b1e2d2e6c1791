/*
 * Follows a menu command from its item to whoever answers it. addItem() ties a QAction to an
 * action name such as "print:", validateMenus() enables the items that somebody will take, and
 * trigger() delivers the command, first to the responders of the active window and then to the
 * application delegate. The router and the debug log are shared objects that outlive a test, so
 * the router test takes its menu and its delegate out again at the end.
 */
#include "CommandRouterTestObjects.h"

#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKDebugLog.h"
#include "QKCoreUI/QKWindowController.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace RouterTest;

TEST(QKCommandRouter, SendsToTheFirstResponderOfTheActiveWindowAndDisablesWhatNobodyHandles)
{
    QKCommandRouter &router = QKCommandRouter::shared();
    Delegate delegate;
    router.setApplicationDelegate(&delegate);
    QMenu *file = router.addMenu(QStringLiteral("File"));
    QAction *print = router.addItem(file, QStringLiteral("Print..."), "print:", QKeySequence::Print);
    // The object name shows who sent the command: the module records "print from PrintItem", so
    // the item itself must arrive as the sender.
    print->setObjectName(QStringLiteral("PrintItem"));
    QAction *save = router.addItem(file, QStringLiteral("Save"), "saveDocument:");
    QAction *about = router.addItem(file, QStringLiteral("About"), "about:");
    QAction *nobody = router.addItem(file, QStringLiteral("Export for Palvoro..."), "exportForPalvoro:");

    Responder module(QStringLiteral("module"));
    Responder document(QStringLiteral("document"));
    DocumentWindowController withDocument;
    withDocument.module = &module;
    withDocument.document = &document;
    QKWindowController plain;

    // A main window gets the menus as it loads; a plain window without a layout has no place for them.
    auto *documentBar = static_cast<QMainWindow *>(withDocument.window())->menuBar();
    EXPECT_EQ(router.attachMenuBar(plain.window()), nullptr);
    EXPECT_TRUE(documentBar->actions().contains(file->menuAction())) << "each window carries the application's menus";

    withDocument.showWindow();
    // Activation comes through the event loop and the router goes by the active window, so
    // validating before this wait could ask the wrong one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(withDocument.window()));
    router.validateMenus();
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(about->isEnabled());
    EXPECT_FALSE(nobody->isEnabled());

    // A disabled QAction ignores trigger(), so the validation above has to come first.
    print->trigger();
    EXPECT_EQ(module.received, QStringList {"print from PrintItem"}) << "the module comes before the document";
    EXPECT_TRUE(document.received.isEmpty());
    about->trigger();
    EXPECT_EQ(delegate.received, QStringList {"about"});

    module.printable = false;
    router.validateMenus();
    EXPECT_FALSE(print->isEnabled()) << "a responder may refuse an item it handles";
    module.printable = true;

    plain.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(plain.window()));
    router.validateMenus();
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(about->isEnabled()) << "the application delegate answers in every window";
    // With the plain window active neither responder is reached: the send reports false and the
    // module keeps its single entry from the trigger above.
    EXPECT_FALSE(router.sendAction("print:", nullptr, nullptr, false));
    EXPECT_EQ(module.received.size(), 1);

    // The delegate is a local object, so the shared router has to let go of it before the test
    // returns.
    router.setApplicationDelegate(nullptr);
    router.mainMenu()->removeAction(file->menuAction());
    delete file;
}

TEST(QKDebugLog, InstallsOneDebugMenuWithWorkingItems)
{
    QMenu *menu = QKDebugLog::installDebugMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(QKDebugLog::installDebugMenu(), menu);
    EXPECT_EQ(QKCommandRouter::shared().menuWithTitle(QStringLiteral("Debug")), menu);
    QAction *show = nullptr;
    for (QAction *item : menu->actions()) {
        if (QKCommandRouter::actionOf(item) == "showLog:")
            show = item;
    }
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(QKCommandRouter::shared().validateItem(show)) << "its items have their own target";
    show->trigger();
    ASSERT_NE(QKDebugLog::shared().logWindow(), nullptr);
    EXPECT_TRUE(QKDebugLog::shared().logWindow()->isVisible());
    QKDebugLog::shared().logWindow()->close();
}

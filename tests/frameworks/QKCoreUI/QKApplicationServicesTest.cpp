#include "FimboTest.h"
#include "ModalDriver.h"

#include "QKCoreUI/JQUpdateProvider.h"
#include "QKCoreUI/QKAboutWindowController.h"
#include "QKCoreUI/QKAppSetup.h"
#include "QKCoreUI/QKApplication.h"
#include "QKCoreUI/QKApplicationSetup.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/ZVAppDelegate.h"
#include "QKCoreUI/ZVGenericSupportViewController.h"
#include "QKCoreUI/ZVSupportDialogWindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTest>

namespace {

// The test sets reply in advance to choose the answer. The two counters separate being asked about
// a quit from being told that it will happen.
class QuitDelegate : public ZVAppDelegate
{
public:
    QKApplication::TerminateReply reply = QKApplication::TerminateNow;
    int asked = 0;
    int willTerminate = 0;
    QKApplication::TerminateReply applicationShouldTerminate() override
    {
        ++asked;
        return reply;
    }
    void applicationWillTerminate() override { ++willTerminate; }
};

// The QObject base lets the helper's destruction be observed, which matters for the test that
// deletes it while the about window is still open.
struct SupportOpener : QObject, QKAboutWindowControllerDelegate
{
    int shown = 0;
    void showSupport() override { ++shown; }
};

struct CountingUpdates : ZVUpdateProvider
{
    int checks = 0;
    void checkForUpdates(QObject *) override { ++checks; }
    bool isCurrentlyDownloadingOrInstallingUpdate() const override { return false; }
};

} // namespace

TEST(QKApplication, TheDelegateDecidesWhetherToQuit)
{
    QuitDelegate delegate;
    QKApplication::setDelegate(&delegate);

    delegate.reply = QKApplication::TerminateCancel;
    EXPECT_EQ(QKApplication::terminate(), QKApplication::TerminateCancel);
    EXPECT_EQ(delegate.willTerminate, 0);

    delegate.reply = QKApplication::TerminateLater;
    EXPECT_EQ(QKApplication::terminate(), QKApplication::TerminateLater);
    EXPECT_TRUE(QKApplication::isTerminationPending());
    // While a quit is pending, terminate answers TerminateLater without asking the delegate. The
    // delegate was asked once for the cancelled quit and once for the delayed one, hence 2.
    EXPECT_EQ(QKApplication::terminate(), QKApplication::TerminateLater);
    EXPECT_EQ(delegate.asked, 2) << "a pending quit is not asked again";
    // Replying false drops the pending quit: nothing is pending any more and the delegate is not
    // told of a termination.
    QKApplication::replyToApplicationShouldTerminate(false);
    EXPECT_FALSE(QKApplication::isTerminationPending());
    EXPECT_EQ(delegate.willTerminate, 0);

    // After the refusal a new request starts from the beginning. Replying true this time lets it
    // go ahead, and applicationWillTerminate runs once.
    EXPECT_EQ(QKApplication::terminate(), QKApplication::TerminateLater);
    QKApplication::replyToApplicationShouldTerminate(true);
    EXPECT_EQ(delegate.willTerminate, 1);

    // The standard Quit item reaches the same decision through the command router.
    delegate.addStandardMenus();
    QMenu *file = QKCommandRouter::shared().menuWithTitle(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    QAction *quit = nullptr;
    for (QAction *item : file->actions()) {
        // The item is found by the action it sends and not by its title, so the wording of the
        // menu may change without breaking the test.
        if (QKCommandRouter::actionOf(item) == "terminate:")
            quit = item;
    }
    ASSERT_NE(quit, nullptr);
    delegate.reply = QKApplication::TerminateCancel;
    // Only the difference matters: one click on the item has to ask the delegate exactly once
    // more, whatever the earlier steps added up to.
    const int askedBefore = delegate.asked;
    quit->trigger();
    EXPECT_EQ(delegate.asked, askedBefore + 1);

    // The delegate is a local variable, so it is unregistered before it goes out of scope. The
    // menus it added to the shared router are deleted too, or later tests would find them by
    // title.
    QKApplication::setDelegate(nullptr);
    for (const char *title : {"File", "Help"})
        delete QKCommandRouter::shared().menuWithTitle(QString::fromLatin1(title));
}

TEST(QKAppSetup, DarkAppearanceFollowsThePaletteAndDebugModeCanBeForced)
{
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    // Background and text are both set, dark under light and then the reverse, so the palettes are
    // consistent and do not depend on the desktop theme in use.
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QApplication::setPalette(dark);
    EXPECT_TRUE(QKAppSetup::isDarkAppearance());
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    light.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    QApplication::setPalette(light);
    // The light case is asked through the other class name. Together with the debug switch below,
    // set through one class and read through the other, this shows that the two give access to the
    // same state.
    EXPECT_FALSE(QKApplicationSetup::isDarkAppearance());
    QApplication::setPalette(original);

    QKAppSetup::setRunningInDebugMode(true);
    EXPECT_TRUE(QKApplicationSetup::isRunningInDebugMode());
    // Removes the forced value, so that later tests see the debug mode as it is determined without
    // an override.
    QKAppSetup::clearRunningInDebugModeOverride();
}

TEST(QKSystemNotificationCenter, ShowsNoticesAndProgressInsideTheWindowWithoutADesktopService)
{
    QKSystemNotificationCenter &center = QKSystemNotificationCenter::shared();
    // With desktop delivery switched off the centre has to fall back to a notice inside the
    // window. The duration is set low so that waiting for the notice to vanish does not hold up
    // the test.
    center.setUsesDesktopNotifications(false);
    center.setNoticeDuration(100);
    QWidget window;
    window.resize(500, 300);
    window.show();
    window.activateWindow();
    // The notice is expected as a child of this window, so the window has to be the active one
    // before anything is shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(center.showNotification(QStringLiteral("VAT Rate Changed"), QString(), QStringLiteral("id-1")),
        QKSystemNotificationCenter::Delivery::InWindowNotice);
    // A QPointer turns null when the widget is destroyed. This lets the wait below detect that the
    // notice is really gone and not merely hidden.
    QPointer<QWidget> notice = center.inWindowNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->parentWidget(), &window);
    EXPECT_TRUE(window.rect().contains(notice->geometry()));
    EXPECT_EQ(notice->findChild<QLabel *>()->text(), "VAT Rate Changed");
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, FimboTest::patience)) << "a notice goes by itself";

    center.showProgressIndicator(QStringLiteral("Printing..."));
    EXPECT_TRUE(center.isProgressIndicatorShown());
    EXPECT_EQ(center.progressText(), "Printing...");
    center.hideProgressIndicator();
    EXPECT_FALSE(center.isProgressIndicatorShown());
    // The centre is shared, so desktop delivery is switched on again and the duration raised
    // before the next test uses it.
    center.setUsesDesktopNotifications(true);
    center.setNoticeDuration(4000);
}

TEST(JQUpdateProvider, ReportsNoUpdateAndPointsToThePackageManager)
{
    JQUpdateProvider &provider = JQUpdateProvider::shared();
    EXPECT_FALSE(provider.isCurrentlyDownloadingOrInstallingUpdate());
    QString shown;
    ModalDriver driver([&](QWidget *modal) {
        // The text is taken only from a message box. Any other dialog leaves shown empty, and the
        // check for the package manager then fails.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shown = box->text();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    provider.checkForUpdates(nullptr);
    // Proves that a dialog did appear and that the callback ran, so the text compared next comes
    // from this call.
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(shown.contains(QStringLiteral("package manager")));
    EXPECT_FALSE(provider.isCurrentlyDownloadingOrInstallingUpdate());
}

TEST(QKAboutWindowController, SupportButtonAsksTheDelegateWhileItLives)
{
    QKAboutWindowController &about = QKAboutWindowController::shared();
    // Created on the heap so that it can be deleted in the middle of the test, while the shared
    // about window keeps running.
    auto *opener = new SupportOpener;
    about.setDelegate(opener);
    about.showWindow();
    auto *support = about.window()->findChild<QPushButton *>(QStringLiteral("QKAboutSupportButton"));
    ASSERT_NE(support, nullptr);
    QTest::mouseClick(support, Qt::LeftButton);
    EXPECT_EQ(opener->shown, 1);
    delete opener;
    EXPECT_EQ(about.delegate(), nullptr);
    // After the deletion the window must report no delegate, and a click on the button must do
    // without one. The counter went with the helper, so getting past this line is the whole check.
    QTest::mouseClick(support, Qt::LeftButton);
    about.close();
}

TEST(ZVSupportDialogWindowController, GenericPageChecksForUpdatesThroughTheProvider)
{
    ZVSupportDialogWindowController &dialog = ZVSupportDialogWindowController::shared();
    CountingUpdates updates;
    dialog.setUpdateProvider(&updates);
    dialog.setSupportPages({new ZVGenericSupportViewController});
    dialog.showWindow();
    // The button is looked up by its object name, which therefore has to stay the same in the
    // support page.
    auto *check = dialog.window()->findChild<QPushButton *>(QStringLiteral("ZVCheckForUpdates"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(updates.checks, 1);
    EXPECT_TRUE(ZVGenericSupportViewController::diagnosticInformation().contains(QStringLiteral("Qt ")));
    // The provider is a local variable and the dialog is shared, so the dialog must let go of it
    // before the test returns.
    dialog.setUpdateProvider(nullptr);
    dialog.close();
}

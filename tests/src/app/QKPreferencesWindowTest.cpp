/*
 * Tests the preferences window against real accounts: values changed in several panes survive
 * saving and reopening, the closing keys keep what was typed, and the panes follow whichever
 * account is in front. The fixture's helpers find a pane by its English name, select it through
 * its button and type into its fields; the tests then read the account's model or the panes
 * themselves. One controller serves all accounts, reached through openController(), and it is
 * deleted some time after its window closes. The tests therefore watch it with a QPointer wherever
 * they wait for it to go.
 */
#include "ShellTestSupport.h"

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKPreferenceListEditor.h"
#include "ui/controllers/preferences/QKPreferencesWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKCommandRouter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

class PreferencesWindow : public ShellTest
{
protected:
    void TearDown() override
    {
        // A test may end with the window still open, by design or after a failed assertion. It is
        // closed before the base fixture tears down, so that it does not reach into the next test.
        if (QKPreferencesWindowController *open = QKPreferencesWindowController::openController())
            open->close();
        ShellTest::TearDown();
    }

    // Finds a pane by the name it shows. Returns null when no pane has the name, and also when the
    // one that has it is not bound to an account.
    static QKAccountBoundPreferencePaneViewController *pane(
        QKPreferencesWindowController *controller, const QString &name)
    {
        for (QKPreferencePaneViewController *candidate : controller->allPanes()) {
            if (candidate->paneName() == name)
                return qobject_cast<QKAccountBoundPreferencePaneViewController *>(candidate);
        }
        return nullptr;
    }

    // Selects the pane as the user does, through its button in the strip.
    static QWidget *select(QKPreferencesWindowController *controller, const QString &name)
    {
        QKAccountBoundPreferencePaneViewController *target = pane(controller, name);
        EXPECT_NE(target, nullptr) << name.toStdString();
        // EXPECT records the failure but does not stop, so the null pane needs its own way out
        // before it is used.
        if (!target)
            return nullptr;
        QToolButton *button = controller->buttonForPane(target);
        EXPECT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(controller->selectedPane(), target);
        return target->view();
    }

    // Replaces the field's text and ends with Return, which makes a line edit report that editing
    // has finished. A test about text not yet finished must not use this helper.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // True only if all panes agree: each is bound to `account`, which may be null, and gives
    // `text` as its reason for being unavailable. An empty text stands for panes that can be used.
    // One pane lagging behind makes it false, so it can be polled while the window changes
    // accounts.
    static bool everyPaneShows(QKPreferencesWindowController *controller, QKAccount *account, const QString &text)
    {
        for (QKPreferencePaneViewController *candidate : controller->allPanes()) {
            auto *bound = qobject_cast<QKAccountBoundPreferencePaneViewController *>(candidate);
            if (!bound || bound->account() != account || bound->unavailableText() != text)
                return false;
        }
        return true;
    }
};

TEST_F(PreferencesWindow, ValuesChangedInSeveralPanesAreSavedWithTheAccountAndFoundAfterReopening)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    // The menu command is routed by window, and from an unlocked account's window it must reach
    // that account's document.
    EXPECT_EQ(QKCommandRouter::shared().targetForAction("preferences:", document->window()), document);
    document->preferences();
    QKPreferencesWindowController *controller = document->preferencesWindowController();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->account(), document->account());
    EXPECT_EQ(controller->sections().size(), 2);

    QWidget *general = select(controller, QStringLiteral("General"));
    type(general->findChild<QLineEdit *>(QStringLiteral("nameField")), QStringLiteral("Jana Novakova"));
    type(general->findChild<QLineEdit *>(QStringLiteral("companyNameField")), QStringLiteral("Novakova s.r.o."));
    type(general->findChild<QLineEdit *>(QStringLiteral("icoField")), QStringLiteral("12345678"));
    auto *paysVAT = general->findChild<QCheckBox *>(QStringLiteral("paysVATCheckBox"));
    ASSERT_TRUE(paysVAT->isChecked());
    // The click is put 8 pixels from the left edge, on the box itself. A check box stretched
    // beyond its label ignores clicks in the empty part, where its centre may lie.
    QTest::mouseClick(paysVAT, Qt::LeftButton, {}, QPoint(8, paysVAT->height() / 2));
    EXPECT_FALSE(paysVAT->isChecked());
    // The model already has the new value while the window is open; nothing has to be closed or
    // confirmed first.
    EXPECT_FALSE(document->account()->preferences()->paysVAT());
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesGeneral.png"));

    QWidget *automatization = select(controller, QStringLiteral("Automatization"));
    type(automatization->findChild<QLineEdit *>(QStringLiteral("variableSymbolFormatField")),
        QStringLiteral("YYNNNNNN"));
    auto *payDue = automatization->findChild<QSpinBox *>(QStringLiteral("automaticPayDueDaysBox"));
    // A spin box is typed into through the line edit inside it, and the Return sent by type()
    // makes it take the 30.
    type(payDue->findChild<QLineEdit *>(), QStringLiteral("30"));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesAutomatization.png"));

    select(controller, QStringLiteral("Printing"));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesPrinting.png"));

    QWidget *advanced = select(controller, QStringLiteral("Advanced"));
    auto *rounding = advanced->findChild<QComboBox *>(QStringLiteral("roundedSumRoundingPopUp"));
    rounding->setFocus();
    // Each Down moves a closed combo box on by one entry. Two of them lead from entry 0 to entry
    // 2, the value expected after reopening.
    QTest::keyClick(rounding, Qt::Key_Down);
    QTest::keyClick(rounding, Qt::Key_Down);
    // This setting is kept in the account's local preferences, not with the others, and is read
    // back from there below.
    QTest::mouseClick(advanced->findChild<QCheckBox *>(QStringLiteral("averagePriceCheckBox")), Qt::LeftButton);
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesAdvanced.png"));

    select(controller, QStringLiteral("Subtypes"));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesSubtypes.png"));

    QWidget *documentTypes = select(controller, QStringLiteral("Document Types"));
    // A new account already comes with document types, so the count is taken before adding and one
    // more is expected later. Custom fields start empty, and there the count is simply 1.
    const qsizetype documentTypeCount = document->account()->preferences()->documentTypes().size();
    QTest::mouseClick(documentTypes->findChild<QKPreferenceListEditor *>()->addButton(), Qt::LeftButton);
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesDocumentTypes.png"));

    select(controller, QStringLiteral("Tax Table"));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesTaxTable.png"));

    QWidget *customFields = select(controller, QStringLiteral("Custom Fields"));
    QTest::mouseClick(customFields->findChild<QKPreferenceListEditor *>()->addButton(), Qt::LeftButton);
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesCustomFields.png"));

    // close() does not delete the controller at once. The QPointer turns null when it is gone, and
    // by then openController() must have forgotten it too.
    QPointer<QKPreferencesWindowController> watched(controller);
    controller->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience)) << "the controller goes";
    EXPECT_EQ(QKPreferencesWindowController::openController(), nullptr);

    // Saved before closing, so that the values found later have been through the store. After the
    // wait `document` is a dangling pointer and only `reopened` may be used.
    document->saveDocument();
    QPointer<QKAccountDocument> closing(document);
    document->performClose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    QKAccount *account = reopened->account();
    ASSERT_NE(account, nullptr);
    FimboCore::QKPreferences *stored = account->preferences();
    EXPECT_EQ(stored->name(), QStringLiteral("Jana Novakova"));
    EXPECT_EQ(stored->companyName(), QStringLiteral("Novakova s.r.o."));
    EXPECT_EQ(stored->ico(), QStringLiteral("12345678"));
    EXPECT_FALSE(stored->paysVAT());
    EXPECT_EQ(stored->variableSymbolFormat(), QStringLiteral("YYNNNNNN"));
    EXPECT_EQ(stored->automaticPayDueDays(), 30);
    EXPECT_EQ(stored->roundedSumRounding(), 2);
    EXPECT_TRUE(account->localPreferences()->makeAveragePriceWhenAddingItemsToStorage());
    EXPECT_EQ(stored->documentTypes().size(), documentTypeCount + 1);
    ASSERT_EQ(stored->customFields().size(), 1);
    EXPECT_EQ(stored->customFields().constFirst()->fieldName(), QStringLiteral("My Field"));

    // ... and the preferences window shows them again.
    reopened->preferences();
    // The first controller is gone, so this is a new window whose fields were filled from the
    // reopened account.
    QKPreferencesWindowController *again = reopened->preferencesWindowController();
    ASSERT_NE(again, nullptr);
    QWidget *shown = select(again, QStringLiteral("General"));
    EXPECT_EQ(shown->findChild<QLineEdit *>(QStringLiteral("nameField"))->text(), QStringLiteral("Jana Novakova"));
    EXPECT_FALSE(shown->findChild<QCheckBox *>(QStringLiteral("paysVATCheckBox"))->isChecked());
}

TEST_F(PreferencesWindow, EscapeAndControlWCloseTheWindowKeepingWhatWasTyped)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    // A key that closes the window, with its modifiers, and the name typed just before it is
    // pressed.
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *typed;
    };
    for (const Case &c :
        {Case {Qt::Key_Escape, Qt::NoModifier, "Jana Nováková"}, Case {Qt::Key_W, Qt::ControlModifier, "Eva Černá"}}) {
        SCOPED_TRACE(c.typed);
        document->preferences();
        QPointer<QKPreferencesWindowController> controller = document->preferencesWindowController();
        ASSERT_NE(controller, nullptr);
        QWidget *window = controller->window();
        window->activateWindow();
        // Keyboard focus takes effect only in the active window, so the test waits for that before
        // it sets the focus and sends keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget *general = select(controller, QStringLiteral("General"));
        auto *name = general->findChild<QLineEdit *>(QStringLiteral("nameField"));
        name->setFocus();
        // In the second round the field already holds the name from the first, and the selection
        // lets the new one replace it.
        name->selectAll();
        // Each key as the keyboard sends it, the Czech letters too.
        for (const QChar letter : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        // No Return is sent before this key, so closing the window itself has to store the
        // unfinished text.
        QTest::keyClick(name, Qt::Key(c.key), c.modifiers);
        // The controller is tested first because `window` may be deleted along with it, and the
        // raw pointer must not be touched then.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller.isNull() || !window->isVisible(); }, FimboTest::patience));
        EXPECT_EQ(document->account()->preferences()->name(), QString::fromUtf8(c.typed));
        // The next round calls preferences() again and needs a fresh window, so the old controller
        // must be fully gone first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isNull(); }, FimboTest::patience));
    }

    // Escape in a table cell being edited ends that edit, not the window.
    document->preferences();
    QKPreferencesWindowController *controller = document->preferencesWindowController();
    QWidget *window = controller->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget *documentTypes = select(controller, QStringLiteral("Document Types"));
    auto *table = documentTypes->findChild<QKPreferenceListEditor *>()->findChild<QAbstractItemView *>();
    ASSERT_NE(table, nullptr);
    table->setFocus();
    // The first cell exists because a new account has document types of its own.
    table->setCurrentIndex(table->model()->index(0, 0));
    table->edit(table->currentIndex());
    // Starting an edit moves the focus into the cell's editor. isAncestorOf is false for the table
    // itself, so this also proves that an editor was opened.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && table->isAncestorOf(editor));
    QPointer<QWidget> editing(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    // A view deletes its editor later through the event loop. The queued work is run first, and
    // below either a deleted or a hidden editor counts as ended.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(editing.isNull() || !editing->isVisible()) << "the cell's edit ended";
}

TEST_F(PreferencesWindow, PanesFollowTheAccountWindowInFrontAndALockedAccountGivesThemNothing)
{
    createAccount(QStringLiteral("Prvni"));
    createAccount(QStringLiteral("Druha"));
    // The second argument is the password, which makes this account open locked.
    createAccount(QStringLiteral("Tajna"), QStringLiteral("heslo"));
    launch();
    QKAccountDocument *first = openAccount(QStringLiteral("Prvni"));
    QKAccountDocument *second = openAccount(QStringLiteral("Druha"));
    ASSERT_TRUE(first && second);
    // Two accounts are open, so the current one is set explicitly before the window is asked for.
    QKDocumentController::shared()->setCurrentDocument(first);
    first->preferences();
    QKPreferencesWindowController *controller = QKPreferencesWindowController::openController();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(everyPaneShows(controller, first->account(), QString()));

    // Only the window is activated here; preferences() is not called for the second account. The
    // change arrives with the activation event, hence the wait.
    second->window()->activateWindow();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return everyPaneShows(controller, second->account(), QString()); }, FimboTest::patience))
        << "the window follows the account window in front";
    // The pane keeps its widgets when the account changes, so this pointer is used again after the
    // switch to the locked account.
    auto *name
        = pane(controller, QStringLiteral("General"))->view()->findChild<QLineEdit *>(QStringLiteral("nameField"));
    second->account()->preferences()->setName(QStringLiteral("Druha firma"));
    // No wait is needed: a change made in the model has to show in the field at once.
    EXPECT_EQ(name->text(), QStringLiteral("Druha firma"));

    // The preferences command of the first account brings the one window back to it.
    first->preferences();
    EXPECT_EQ(QKPreferencesWindowController::openController(), controller);
    EXPECT_EQ(controller->account(), first->account());

    QKAccountDocument *locked = openAccount(QStringLiteral("Tajna"));
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->isLocked());
    // With the account locked the command finds no target. The next line calls the method directly
    // all the same, and the panes must still give nothing away.
    EXPECT_EQ(QKCommandRouter::shared().targetForAction("preferences:", locked->window()), nullptr);
    locked->preferences();
    QKDocumentController::shared()->setCurrentDocument(locked);
    locked->window()->activateWindow();
    const QString lockedText = QStringLiteral("Unlock the account to change its preferences.");
    // A locked account counts as no account for the panes: they hold null and say why.
    EXPECT_TRUE(QTest::qWaitFor([&] { return everyPaneShows(controller, nullptr, lockedText); }, FimboTest::patience));
    // The field must not go on showing the name of the account that was in front before.
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(pane(controller, QStringLiteral("General"))->contentView()->isEnabled());
    select(controller, QStringLiteral("General"));
    FimboTest::saveScreenshot(controller->window(), QStringLiteral("PreferencesLockedAccount.png"));

    // The window stays open when the last account closes. Its panes again hold null, but with a
    // different text from the one for a locked account.
    for (QKDocument *document : QKDocumentController::shared()->documents())
        document->close();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return everyPaneShows(controller, nullptr, QStringLiteral("Open an account to change its preferences."));
        },
        FimboTest::patience));
}

} // namespace

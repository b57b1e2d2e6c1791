// The account window's module list: which modules it offers, how it sizes its rows, and how
// the window changes, forwards to and switches between modules.

#include "ShellTestSupport.h"

#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/bindings/QKEditor.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/cells/QKModuleCell.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "ui/views/toolbar/QKToolbarView.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// What the test modules did, in order.
QStringList &journal()
{
    // A function-local static is shared by every test in the process, so the fixture empties it
    // before each test. Otherwise entries from an earlier test would end up in the exact
    // comparison the print test makes.
    static QStringList entries;
    return entries;
}

// An editor that claims at all times to hold an unfinished edit and accepts each commit, leaving a
// "commit" entry behind. Registered with a module's object controller, it shows whether, and at
// what point, the window had pending edits committed.
class JournalEditor : public QKEditor
{
public:
    bool commitEditing() override
    {
        journal().append(QStringLiteral("commit"));
        return true;
    }
    void discardEditing() override { }
    bool hasPendingEdit() const override { return true; }
};

// A module that prints and that asks the window to show an invoice in the list module.
class FollowerModule : public QKModule, public QKPrintableModule
{
public:
    FollowerModule(QKAccount *account, QKModuleDelegate *delegate)
        : QKModule(account, delegate, QStringLiteral("FollowerModule"))
    {
        setObjectController(new QKObjectController(this));
        // The controller is given the address of a member. That member dies right after the
        // destructor body and before the QKModule base is torn down, so the destructor unregisters
        // it while it still exists.
        objectController()->registerEditor(&m_editor);
    }
    ~FollowerModule() override { objectController()->unregisterEditor(&m_editor); }

    void print(QObject *sender) override
    {
        // The sender's object name goes into the entry, so a test can tell that the sender given
        // to the command came through to the module. A sender named "menu" gives "print from
        // menu"; a null sender gives just "print".
        journal().append(sender ? QStringLiteral("print from %1").arg(sender->objectName()) : QStringLiteral("print"));
    }
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *) override
    {
        // One item here against none for the list module: that difference is how the toolbar test
        // sees the strip being replaced on a switch.
        return {QKToolbarItem::printItem(this)};
    }

protected:
    QWidget *loadView() override
    {
        auto *view = new QWidget;
        new QVBoxLayout(view);
        view->layout()->addWidget(new QLineEdit(view));
        return view;
    }

private:
    JournalEditor m_editor;
};

QKModuleClass listModuleClass()
{
    // Each call builds a new QKModuleClass value. The switch test passes a second one, not the one
    // placed in the window's list, so the window has to recognise a class by its contents and not
    // by its address.
    return QKModuleClass(
        QStringLiteral("SentInvoicesListModule"), [] { return QStringLiteral("Sent Invoices"); },
        QStringLiteral("SentInvoices"), true,
        [](QKAccount *account, QKModuleDelegate *delegate) -> QKModule * {
            // The constructor takes only the account, so the delegate is set afterwards, before
            // the module is handed to the window.
            auto *module = new SentInvoicesListModule(account);
            module->setDelegate(delegate);
            return module;
        });
}

QKModuleClass followerModuleClass()
{
    return QKModuleClass(
        QStringLiteral("FollowerModule"), [] { return QStringLiteral("Follower"); }, QStringLiteral("InvoiceBook"),
        false,
        [](QKAccount *account, QKModuleDelegate *delegate) -> QKModule * {
            return new FollowerModule(account, delegate);
        });
}

// The texts a window shows that are still the English of a text the Czech catalogue translates.
QStringList englishTextsIn(QWidget *window)
{
    // findChildren searches the whole tree below the window, hidden widgets included, so texts of
    // a pane that is not showing are checked as well.
    QStringList shown;
    for (QLabel *label : window->findChildren<QLabel *>())
        shown << label->text();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        shown << button->text() << button->toolTip();
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        shown << field->placeholderText();
    // Each entry is taken, not just the current one, since an untranslated choice would otherwise
    // stay unseen until the list is opened.
    for (QComboBox *popUp : window->findChildren<QComboBox *>()) {
        for (int i = 0; i < popUp->count(); ++i)
            shown << popUp->itemText(i);
    }
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        // The model is tested in the loop condition, so a header that has none is passed over
        // instead of being asked for its titles.
        for (int i = 0; header->model() && i < header->count(); ++i)
            shown << header->model()->headerData(i, header->orientation()).toString();
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        shown << box->title();
    QStringList english;
    for (const QString &text : std::as_const(shown)) {
        // Each text is looked up as if it were a catalogue key. A leftover "Help" comes back as
        // "Nápověda", differs and is reported; "Nápověda" itself is no key, comes back unchanged
        // and passes. This only tells anything while the Czech translator is installed.
        if (!text.isEmpty() && Localized(text.toUtf8().constData()) != text)
            english << text;
    }
    return english;
}

// Each test starts with an empty journal, an account called Firma on disk and a launched
// application, but no account window yet. The test then opens Firma with either the application's
// own modules or the two test modules, and the static helpers click and read the module list as a
// user would.
class AccountWindowModules : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        journal().clear();
        createAccount(QStringLiteral("Firma"));
        launch();
    }

    // Opens the account with the test modules in its list.
    QKAccountDocument *openWithTestModules()
    {
        // The factory below stays registered with the shared document controller after this method
        // returns. It therefore copies what it needs and does not capture the fixture; the guarded
        // pointer turns null if the chooser goes first.
        QPointer<QKAccountChooserWindowController> chooserWindow = chooser();
        const QKAccountDocument::Timing fast = timing();
        QKDocumentManager *manager = m_manager;
        // launch() installs a document class of its own, so this replacement has to come after it,
        // as it does with launch() in SetUp.
        QKDocumentController::shared()->setDocumentClass([manager, fast, chooserWindow]() -> QKDocument * {
            auto *document = new QKAccountDocument(manager, fast, chooserWindow);
            // The order fixes the row numbers the tests click: 0 is the list module, 1 the
            // follower.
            document->setModuleClasses({listModuleClass(), followerModuleClass()});
            return document;
        });
        return openAccount(QStringLiteral("Firma"));
    }

    static QListView *moduleList(QKAccountDocument *document)
    {
        return document->windowController()->moduleTableView();
    }

    static void clickRow(QKAccountDocument *document, int row)
    {
        QListView *list = moduleList(document);
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the list widget around it.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    static int selectedRow(QKAccountDocument *document)
    {
        const QModelIndexList rows = moduleList(document)->selectionModel()->selectedRows();
        // No selection and a selection of several rows both give -1, so a match with a row number
        // also proves that it is the only one selected.
        return rows.size() == 1 ? rows.constFirst().row() : -1;
    }
};

TEST_F(AccountWindowModules, ListsTheTwelveModulesInOrderAndShowsTheFirst)
{
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    QListView *list = moduleList(document);
    const QList<QKModuleClass> &modules = QKModule::availableModules();
    ASSERT_EQ(list->model()->rowCount(), 12);
    qreal widest = 0;
    for (int row = 0; row < 12; ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        EXPECT_EQ(QKModuleCell::moduleClassOf(index).className(), modules.at(row).className()) << row;
        EXPECT_EQ(index.data().toString(), modules.at(row).moduleName()) << row;
        // Both the plain and the selected width count for each name, because any row can become
        // the selected one.
        widest = qMax(
            widest, qMax(QKModuleCell::widthFor(modules.at(row)), QKModuleCell::selectedWidthFor(modules.at(row))));
    }
    // As wide as the longest name needs, drawn bold too, no wider.
    EXPECT_EQ(list->width(), qCeil(widest));

    EXPECT_EQ(selectedRow(document), 0);
    QKModule *shown = document->currentModule();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->nibName(), modules.at(0).moduleNibName());
    EXPECT_EQ(shown->view()->parentWidget(), document->windowController()->moduleEnclosingView());
    EXPECT_TRUE(shown->view()->isVisible());

    FimboTest::saveScreenshot(document->window(), QStringLiteral("QKAccountWindowModules.png"));
}

// In the Czech interface, whose names are longer: the user's window size is kept through every
// module, every module's name, the selected one drawn bold, fits its row, and no module shows
// an English text of the catalogue.
TEST_F(AccountWindowModules, SwitchingModulesKeepsTheWindowSizeAndEveryNameWhole)
{
    QTemporaryDir folder;
    // The language is chosen in a preferences file of the test's own, so the shared preferences
    // stay as they were. The translator is installed before the account opens, so that the
    // window's texts are looked up in Czech as it is built.
    QKPreferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
    preferences.setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    QKLocalizationCenter czech(&preferences);
    ASSERT_TRUE(czech.installTranslator());

    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QSize chosen(900, 560);
    window->resize(chosen);
    // A resize may take effect only in a later turn of the event loop. If some widget's minimum
    // size is larger than this, the size is never reached and the wait runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == chosen; }, FimboTest::patience))
        << "the window can be made smaller than its first module";
    QListView *list = moduleList(document);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QString name = index.data().toString();
        SCOPED_TRACE(name.toStdString());
        clickRow(document, row);
        ASSERT_EQ(selectedRow(document), row);
        // Layout work that the new module has queued must run first; measured straight after the
        // click, the window could still have its old size and grow a moment later.
        ASSERT_TRUE(FimboTest::runQueuedWork());
        EXPECT_EQ(window->size(), chosen);
        EXPECT_EQ(englishTextsIn(window), QStringList());
        // Icon and insets take 10 + 32 + 10 on the left and 10 on the right of the row.
        const int needed = qCeil(QFontMetricsF(QKModuleCell::nameFont(true)).horizontalAdvance(name)) + 62;
        EXPECT_LE(needed, list->visualRect(index).width());
        // A row can be wide enough for its name and still reach past the visible part of the list,
        // so its right edge is checked too.
        EXPECT_LE(list->visualRect(index).right(), list->viewport()->width());
        if (row == 1)
            FimboTest::saveScreenshot(window, QStringLiteral("QKAccountWindowReceivedInvoicesCzech.png"));
    }
    FimboTest::saveScreenshot(window, QStringLiteral("QKAccountWindowModulesCzech.png"));
}

TEST_F(AccountWindowModules, RowsShareTheWindowHeightButStayAtLeast48High)
{
    struct Case
    {
        int height;
        int rows;
        int expected;
    };
    // The share is height / rows without the fraction, raised to 48 when smaller: 480 / 12 = 40
    // gives 48, 720 / 12 = 60 stays, 300 / 12 = 25 gives 48, and 1000 / 12 = 83.3 gives 83.
    for (const Case &c : {Case {480, 12, 48}, Case {720, 12, 60}, Case {300, 12, 48}, Case {1000, 12, 83}})
        EXPECT_EQ(QKAccountDocument::moduleRowHeight(c.height, c.rows), c.expected) << c.height;

    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    QListView *list = moduleList(document);
    QWidget *content = document->windowController()->contentView();
    // One height on each side of the minimum. At 500 the share is at most 41, so rows stay at 48;
    // at 900 they grow as soon as the content is 588 or higher, since 588 / 12 = 49.
    for (int height : {500, 900}) {
        document->window()->resize(1000, height);
        // The window takes its size, the rows their share, and the list lays them out, each in
        // a later turn.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The expected height is worked out anew at each poll, because the content view
                // itself changes while the window takes its size. Row 3 stands for all rows.
                return document->window()->height() == height
                    && list->visualRect(list->model()->index(3, 0)).height()
                    == QKAccountDocument::moduleRowHeight(content->height(), 12);
            },
            FimboTest::patience))
            << height;
        const int expected = QKAccountDocument::moduleRowHeight(content->height(), 12);
        EXPECT_EQ(list->visualRect(list->model()->index(3, 0)).height(), expected) << height;
    }
}

TEST_F(AccountWindowModules, EachSelectionMakesAFreshModuleWithItsOwnToolbar)
{
    QKAccountDocument *document = openWithTestModules();
    ASSERT_NE(document, nullptr);
    QKToolbarView *toolbar = document->windowController()->toolbarView();
    // A guarded pointer turns null when the module is deleted, which is how the release is seen
    // further down.
    QPointer<QKModule> first = document->currentModule();
    ASSERT_NE(first.data(), nullptr);
    EXPECT_TRUE(toolbar->items().isEmpty()) << "the list module's base strip is empty";

    // The row already selected makes no new module.
    clickRow(document, 0);
    EXPECT_EQ(document->currentModule(), first.data());

    clickRow(document, 1);
    // FollowerModule does not declare Q_OBJECT, so qobject_cast cannot tell it from its base;
    // dynamic_cast can.
    auto *follower = dynamic_cast<FollowerModule *>(document->currentModule());
    ASSERT_NE(follower, nullptr);
    ASSERT_EQ(toolbar->items().size(), 1);
    EXPECT_TRUE(toolbar->items().constFirst()->button()->isVisible());
    // The replaced module is still asked for its view here, so it has to outlive the switch
    // itself. Its deletion is waited for only after the next click.
    EXPECT_FALSE(first->view()->isVisible());

    clickRow(document, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, FimboTest::patience))
        << "the earlier instance is released";
    EXPECT_NE(document->currentModule(), nullptr);
    EXPECT_NE(dynamic_cast<SentInvoicesListModule *>(document->currentModule()), nullptr);
    EXPECT_TRUE(toolbar->items().isEmpty());
}

TEST_F(AccountWindowModules, AModuleSwitchesToTheListModuleAndSelectsTheItemThere)
{
    QKAccountDocument *document = openWithTestModules();
    ASSERT_NE(document, nullptr);
    QKAccount *account = document->account();
    QKSentInvoice *wanted = nullptr;
    // The wanted invoice is the middle one of three, so a list that merely selects its first or
    // last row does not pass.
    for (const QString &itemID : {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}) {
        auto *invoice = new QKSentInvoice(account);
        invoice->setYear(QDate::currentDate().year());
        invoice->setItemID(itemID);
        account->invoices()->addSentInvoice(invoice);
        if (itemID == QStringLiteral("00002"))
            wanted = invoice;
    }
    clickRow(document, 1);
    QPointer<QKModule> follower = document->currentModule();
    ASSERT_NE(dynamic_cast<FollowerModule *>(follower.data()), nullptr);

    // Asked from inside the module, which must survive its own request.
    follower->delegate()->moduleNeedsToSwitchToModuleOfClass(listModuleClass(), wanted);
    // Had the switch deleted the module at once, this call would go through a null pointer. The
    // wait further down shows that the deletion does come, later in the event loop.
    EXPECT_EQ(follower->account(), account);

    EXPECT_EQ(selectedRow(document), 0);
    auto *list = qobject_cast<QKListBasedModule *>(document->currentModule());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedItem(), wanted);
    EXPECT_TRUE(list->view()->isVisible());
    FimboTest::saveScreenshot(document->window(), QStringLiteral("QKAccountWindowListModule.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return follower.isNull(); }, FimboTest::patience));

    // A class the list does not have changes nothing.
    document->moduleNeedsToSwitchToModuleOfClass(QKModule::availableModules().at(5), wanted);
    EXPECT_EQ(document->currentModule(), list);
    EXPECT_EQ(selectedRow(document), 0);
}

TEST_F(AccountWindowModules, FindAndPrintGoToTheCurrentModule)
{
    QKAccountDocument *document = openWithTestModules();
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    // A widget has the keyboard focus only in an active window, so the focus checks below mean
    // nothing until the window is active.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QKCommandRouter &router = QKCommandRouter::shared();

    auto *list = qobject_cast<QKListBasedModule *>(document->currentModule());
    ASSERT_NE(list, nullptr);
    // The field gets a text and then loses the focus, so both effects of the command can be seen:
    // the focus comes back and the earlier text is selected, ready to be typed over.
    list->searchField()->setText(QStringLiteral("0001"));
    moduleList(document)->setFocus();
    ASSERT_TRUE(router.sendAction("search:", nullptr, nullptr, false));
    EXPECT_TRUE(list->searchField()->hasFocus());
    EXPECT_EQ(list->searchField()->selectedText(), QStringLiteral("0001"));
    // The key loop runs from the module list into the module.
    moduleList(document)->setFocus();
    QTest::keyClick(moduleList(document), Qt::Key_Tab);
    EXPECT_TRUE(list->view()->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    // A module that does not print is not offered Print, and the command does nothing.
    QAction *print = nullptr;
    for (QAction *item : router.menuWithTitle(QStringLiteral("File"))->actions()) {
        // The item is found by the command it carries and not by its title, which depends on the
        // language.
        if (QKCommandRouter::actionOf(item) == "printDocument:")
            print = item;
    }
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(router.validateItem(print));

    clickRow(document, 1);
    EXPECT_TRUE(router.validateItem(print));
    QObject sender;
    sender.setObjectName(QStringLiteral("menu"));
    router.sendAction("printDocument:", &sender, nullptr, false);
    // The whole journal is compared, so this proves the order, commit before print, and also that
    // neither switching the module nor validating the menu item added an entry.
    EXPECT_EQ(journal(), (QStringList {QStringLiteral("commit"), QStringLiteral("print from menu")}));
}

TEST_F(AccountWindowModules, ALockedAccountKeepsItsModuleOutOfReach)
{
    createAccount(QStringLiteral("Tajná"), QStringLiteral("heslo"));
    QKAccountDocument *document = openAccount(QStringLiteral("Tajná"));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isLocked());
    // A module is made even while the account is locked. The user is kept out by the disabled
    // module view and module list, and the find command is not accepted.
    ASSERT_NE(document->currentModule(), nullptr);
    EXPECT_FALSE(document->currentModule()->view()->isEnabled());
    EXPECT_FALSE(moduleList(document)->isEnabled());
    EXPECT_FALSE(QKCommandRouter::shared().sendAction("search:", nullptr, nullptr, false));
}

} // namespace

/*
 * Tests the behaviour list modules share, mostly through a module of sent invoices: sorting,
 * number suggestions, the item commands, search, file export and import, and table updates. The
 * main fixture owns an account, a module and a window; tests add invoices, call show(), act on the
 * module and read the rows back through its data source. Number prompts and alerts appear as
 * sheets on the window, which helpers wait for and answer. File dialogs block their caller, so
 * their answers are queued beforehand. Later changes reach the table through a reload, a new
 * search or processPendingChanges().
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "QKCore/QKDocumentSyncManager.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/QKPropertyList.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/views/QKDeepDisablingView.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Invoices are dated relative to the current year, because the suggested numbers and the check for
// taken ones look at this year's items.
const int ThisYear = QDate::currentDate().year();

// A list module shown in a window, so its sheets have somewhere to go.
class ListModule : public ::testing::Test
{
protected:
    // May be called again within a test: the old module goes first, then its window. Without
    // yearBased the table is one ascending list with no group rows.
    void show(bool yearBased = true)
    {
        module = std::make_unique<SentInvoicesListModule>(fixture.account(), yearBased);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(700, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QKListBasedModuleTableViewDataSource *dataSource() const { return module->tableViewDataSource(); }

    // Gives the rows from top to bottom with group rows in brackets, so that one comparison covers
    // grouping, order and titles: a year with one invoice reads as "[2025]", "00001".
    QStringList rowTitles() const
    {
        QStringList titles;
        for (int row = 0; row < dataSource()->rowCount(); ++row) {
            const QString text = dataSource()->index(row, 0).data().toString();
            titles.append(dataSource()->isGroupRow(row) ? QStringLiteral("[%1]").arg(text) : text);
        }
        return titles;
    }

    // The identifier sheet the last action opened on the window, if any.
    QWidget *openSheet()
    {
        // Stays null if no sheet appears within 15 seconds. The result of the wait is dropped, so
        // callers have to check the pointer. A sheet that is already attached is returned at once.
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, 15000);
        return sheet;
    }

    // Both lookups go by object name and give null for a sheet without such a widget, so they are
    // meant for the number sheet and not for alerts.
    static QComboBox *comboBox(QWidget *sheet) { return sheet->findChild<QComboBox *>(QStringLiteral("comboBox")); }
    static QWidget *warningView(QWidget *sheet) { return sheet->findChild<QWidget *>(QStringLiteral("warningView")); }

    static QStringList sheetOptions(QWidget *sheet)
    {
        QStringList options;
        for (int i = 0; i < comboBox(sheet)->count(); ++i)
            options.append(comboBox(sheet)->itemText(i));
        return options;
    }

    // Types `text` and presses Done: whether the sheet took it. A refusal shows the warning at
    // once; a taken answer closes the sheet.
    bool answer(QWidget *sheet, const QString &text)
    {
        // Sets free text instead of picking an entry, so numbers outside the offered list can be
        // tried too.
        comboBox(sheet)->setEditText(text);
        sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        // Judged before the wait, since a refusing sheet stays attached and would use up the
        // timeout. A warning left by an earlier refusal has to be hidden again once a number is
        // taken, or this reports another refusal.
        if (!warningView(sheet)->isHidden())
            return false;
        // Only the pointers are compared, so `sheet` may already be deleted here. Another sheet
        // taking its place also counts as closed.
        return QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window.get()) != sheet; }, 15000);
    }

    void cancelSheet(QWidget *sheet)
    {
        sheet->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        (void)QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, 15000);
    }

    QMessageBox *waitForAlert()
    {
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, 15000);
        // The wait ends on the first sheet of whatever kind; if that is not a message box, the
        // cast gives null.
        return qobject_cast<QMessageBox *>(sheet);
    }

    void clickAlertButton(QMessageBox *box, const QString &title)
    {
        // If no button carries the title, nothing is clicked, the wait below runs out and the
        // alert stays open.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == title) {
                button->click();
                break;
            }
        }
        (void)QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, 15000);
    }

    // The order matters on destruction: the window goes first, then the module, and last the
    // account the module works on.
    ModuleTestAccount fixture;
    std::unique_ptr<SentInvoicesListModule> module;
    std::unique_ptr<QWidget> window;
};

// Runs `handle` on the next modal dialog of type T once it is up (the caller's action runs
// it in its own event loop).
template <typename T> void whenModal(std::function<void(T *)> handle)
{
    // The zero timer fires in the event loop that the blocking action runs, so this has to be
    // called before the action. If no dialog of type T becomes active within five seconds, the
    // handler is not run.
    QTimer::singleShot(0, [handle] {
        T *dialog = nullptr;
        if (QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<T *>(QApplication::activeModalWidget())) != nullptr; }, 5000))
            handle(dialog);
    });
}

// Answers the next file dialog with `path`, noting the file name it proposed; then `next`.
void answerFileDialog(const QString &path, QString *proposed, std::function<void()> next = {})
{
    // `proposed` is written later, from the dialog's event loop, so the variable behind it has to
    // live until the action returns. Passing null skips the note.
    whenModal<QFileDialog>([path, proposed, next](QFileDialog *dialog) {
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); edit && proposed)
            *proposed = edit->text();
        dialog->selectFile(path);
        // selectFile() leaves a focused name field as it is.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        // Runs before the dialog is accepted, so that a handler for a message box brought up by
        // the acceptance is queued in time.
        if (next)
            next();
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

TEST_F(ListModule, GroupsByYearNewestFirstAndSortsNaturally)
{
    // The numbers tell natural order from plain text order: as text "10" comes before "9" and
    // "A10" before "a2", by value it is the other way round. No invoice is from two years ago, and
    // no empty group is expected for that year.
    fixture.addInvoice(QStringLiteral("9"), ThisYear - 1);
    fixture.addInvoice(QStringLiteral("a2"), ThisYear);
    fixture.addInvoice(QStringLiteral("10"), ThisYear - 1);
    fixture.addInvoice(QStringLiteral("A10"), ThisYear);
    fixture.addInvoice(QStringLiteral("00003"), ThisYear - 3);
    show();
    const QString y0 = QString::number(ThisYear), y1 = QString::number(ThisYear - 1),
                  y3 = QString::number(ThisYear - 3);
    // A year section descends: the greatest title first.
    EXPECT_EQ(
        rowTitles(), (QStringList {"[" + y0 + "]", "A10", "a2", "[" + y1 + "]", "10", "9", "[" + y3 + "]", "00003"}));
    EXPECT_EQ(dataSource()->index(0, 0).data(Qt::SizeHintRole).toSize().height(), 18);
    EXPECT_EQ(dataSource()->index(1, 0).data(Qt::SizeHintRole).toSize().height(), 34);
    // Shown with nothing selected; a reload selects the first item of the newest year.
    EXPECT_EQ(module->selectedItem(), nullptr);
    module->reloadItems();
    EXPECT_EQ(module->selectedItem()->itemID(), QStringLiteral("A10"));

    // A group row cannot be selected by the user.
    EXPECT_FALSE(dataSource()->flags(dataSource()->index(0, 0)) & Qt::ItemIsSelectable);
    // Row 3 is the header of last year's group, after this year's header and its two items. Even
    // when selected from code, it leaves the selected item as it was.
    module->tableView()->selectionModel()->select(
        dataSource()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(module->selectedItem()->itemID(), QStringLiteral("A10"));

    // A flat list ascends.
    show(false);
    // The same five invoices without their years: 3, 9 and 10 by value, then a2 before A10.
    EXPECT_EQ(rowTitles(), (QStringList {"00003", "9", "10", "a2", "A10"}));
}

TEST_F(ListModule, RowsOfInvoicesAreTintedByMonth)
{
    // The number is the month padded to two digits, "01" to "12", so that the loop below can read
    // the month back from the row's title.
    for (int month : {1, 2, 7, 12})
        fixture.addInvoice(
            QStringLiteral("%1").arg(month, 2, 10, QChar(u'0')), ThisYear, QString(), QDate(ThisYear, month, 10));
    show(false);
    for (int row = 0; row < dataSource()->rowCount(); ++row) {
        const int month = dataSource()->index(row, 0).data().toString().toInt();
        // Expected red in twelfths: February gives 6 / 12 = 0.5 and December 11 / 12, about 0.917.
        // January has 0, so these two neighbouring months lie half the scale apart.
        const QMap<int, int> shades {{1, 0}, {2, 6}, {7, 3}, {12, 11}};
        const int shade = shades.value(month);
        const QColor colour = dataSource()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
        SCOPED_TRACE(month);
        EXPECT_NEAR(colour.redF(), shade / 12.0, 0.01);
        EXPECT_NEAR(colour.alphaF(), 0.3, 0.01);
    }
}

TEST_F(ListModule, SuggestsTheNextNumberPaddedLikeTheFirstItem)
{
    struct Case
    {
        QString first;
        QStringList suggestions;
    };
    // The first suggestion follows the first listed number, the second is 1 at the same width.
    // "099" gives "100" and "001"; "999" outgrows its width to "1000" while the second stays
    // "001". Without an item of this year, a single "00001" is offered.
    const QList<Case> cases {{"", {"00001"}}, {"00042", {"00043", "00001"}}, {"099", {"100", "001"}},
        {"999", {"1000", "001"}}, {"7", {"8", "1"}}, {"0", {"1", "1"}},
        // Beyond 32 bits the next number still follows; beyond 64 bits there is none to offer.
        {"20240000001", {"20240000002", "00000000001"}}, {"99999999999999999999", {"00000000000000000001"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        ModuleTestAccount account;
        if (!c.first.isEmpty())
            account.addInvoice(c.first, ThisYear);
        // An older year never counts.
        account.addInvoice(QStringLiteral("55555"), ThisYear - 1);
        // No sheet is opened here, so the module does without a window. view() is called for its
        // effect alone, before the suggestions are read.
        SentInvoicesListModule list(account.account());
        list.view();
        EXPECT_EQ(list.suggestedNumbersForNewItem(), c.suggestions);
    }
}

TEST_F(ListModule, CreatesThroughTheSheetAndRefusesTakenOrBlankNumbers)
{
    // Last year's number is entered again further down, to show that the check for taken numbers
    // is limited to one year.
    fixture.addInvoice(QStringLiteral("00007"), ThisYear - 1);
    show();
    module->createListItem();
    QWidget *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheetOptions(sheet), QStringList {"00001"}) << "no item of this year yet";
    EXPECT_EQ(comboBox(sheet)->currentText(), QStringLiteral("00001"));
    EXPECT_TRUE(warningView(sheet)->isHidden());
    sheet->grab().save(FimboTest::screenshotDirectory() + QStringLiteral("/QKComboBoxWindowController.png"));
    ASSERT_TRUE(answer(sheet, QStringLiteral("00001")));
    ASSERT_EQ(module->created.size(), 1);
    auto *first = qobject_cast<QKSentInvoice *>(module->created.first());
    EXPECT_EQ(first->itemID(), QStringLiteral("00001"));
    EXPECT_EQ(first->year(), ThisYear);
    // The new item becomes both the selection and the content of the object controller, to which a
    // detail view can bind its fields.
    EXPECT_EQ(module->selectedItem(), first);
    EXPECT_EQ(module->objectController()->content(), first);

    module->createListItem();
    sheet = openSheet();
    EXPECT_EQ(sheetOptions(sheet), (QStringList {"00002", "00001"}));
    // Taken this year, blank, or taken once trimmed: refused, the warning shows, the sheet stays.
    for (const QString &refused :
        {QStringLiteral("00001"), QStringLiteral("   "), QStringLiteral(""), QStringLiteral(" 00001 ")}) {
        // The four answers go to the same sheet, one after the other, which works because a
        // refusal leaves it open.
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(answer(sheet, refused));
        EXPECT_FALSE(warningView(sheet)->isHidden());
    }
    // Used only in an earlier year: accepted, and stored trimmed.
    ASSERT_TRUE(answer(sheet, QStringLiteral(" 00007")));
    EXPECT_EQ(module->created.last()->itemID(), QStringLiteral("00007"));
    // Three by now: last year's 00007, this year's 00001 and this year's 00007.
    EXPECT_EQ(fixture.account()->invoices()->sentInvoices().size(), 3);

    // Cancel creates nothing.
    module->createListItem();
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    cancelSheet(sheet);
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr);
    EXPECT_EQ(fixture.account()->invoices()->sentInvoices().size(), 3);
}

TEST_F(ListModule, DuplicatesAndRenumbersTheSelectedItem)
{
    QKSentInvoice *original = fixture.addInvoice(QStringLiteral("00005"), ThisYear, QStringLiteral("Konzultace"));
    show();
    // show() leaves nothing selected, so this call has no item to copy.
    module->duplicate();
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr) << "nothing selected";
    ASSERT_TRUE(module->selectItem(original));
    ASSERT_EQ(module->selectedItem(), original);

    module->duplicate();
    QWidget *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheetOptions(sheet), (QStringList {"00006", "00001"}));
    ASSERT_TRUE(answer(sheet, QStringLiteral("00006")));
    ASSERT_EQ(fixture.account()->invoices()->sentInvoices().size(), 2);
    auto *copy = qobject_cast<QKSentInvoice *>(module->selectedItem());
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->itemID(), QStringLiteral("00006"));
    EXPECT_EQ(copy->text(), QStringLiteral("Konzultace"));
    EXPECT_EQ(original->itemID(), QStringLiteral("00005"));
    EXPECT_TRUE(module->created.isEmpty()) << "a copy is not a created item";

    // Acts on the copy, because duplicating has moved the selection to it.
    module->changeItemID();
    sheet = openSheet();
    EXPECT_FALSE(answer(sheet, QStringLiteral("00005"))) << "taken by the original";
    ASSERT_TRUE(answer(sheet, QStringLiteral("00010")));
    EXPECT_EQ(copy->itemID(), QStringLiteral("00010"));
    EXPECT_EQ(module->selectedItem(), copy);
    // Row 0 is the year's header, and 00010 stands above 00005 in the descending group.
    EXPECT_EQ(rowTitles().at(1), QStringLiteral("00010"));
}

namespace {

// A menu opened with exec() closes as soon as its event loop runs, so the test goes on.
void closeOnceShown(QMenu *menu)
{
    // The connection serves a single opening, so this has to be called again before each
    // showMenu(). Closing from a zero timer lets the menu finish opening first.
    QObject::connect(
        menu, &QMenu::aboutToShow, menu, [menu] { QTimer::singleShot(0, menu, &QMenu::close); },
        Qt::SingleShotConnection);
}

} // namespace

TEST_F(ListModule, TheActionMenuOffersTheItemCommands)
{
    QKSentInvoice *original = fixture.addInvoice(QStringLiteral("00005"), ThisYear, QStringLiteral("Konzultace"));
    show();
    // The action button's menu, also the table's context menu.
    auto *menu = module->view()->findChild<QMenu *>(QStringLiteral("itemMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator())
            names.append(item->objectName());
    }
    EXPECT_EQ(names,
        (QStringList {
            "createListItem", "duplicate", "changeItemID", "exportItem", "importItem", "removeSelectedItem"}));
    auto item = [&](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };

    // Opened from the button with nothing selected: only what needs no item.
    module->tableView()->clearSelection();
    auto *button = module->view()->findChild<QToolButton *>(QStringLiteral("actionButton"));
    ASSERT_NE(button, nullptr);
    closeOnceShown(menu);
    // showMenu() returns only after the menu has closed, so the states read next are those left by
    // this opening.
    button->showMenu();
    EXPECT_TRUE(item("createListItem")->isEnabled());
    EXPECT_TRUE(item("importItem")->isEnabled());
    EXPECT_FALSE(item("duplicate")->isEnabled());
    EXPECT_FALSE(item("removeSelectedItem")->isEnabled());

    ASSERT_TRUE(module->selectItem(original));
    closeOnceShown(menu);
    // Opened again after the selection, so that the states read next belong to a menu opened for
    // this item.
    button->showMenu();
    EXPECT_TRUE(item("duplicate")->isEnabled());
    item("duplicate")->trigger();
    // The command triggered from the menu leads to the same number sheet as a direct call of
    // duplicate().
    QWidget *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(answer(sheet, QStringLiteral("00006")));
    EXPECT_EQ(fixture.account()->invoices()->sentInvoices().size(), 2);
}

TEST_F(ListModule, RemoveActsOnTheEntityItWasOpenedFor)
{
    QKSentInvoice *a = fixture.addInvoice(QStringLiteral("00001"), ThisYear);
    QKSentInvoice *b = fixture.addInvoice(QStringLiteral("00002"), ThisYear);
    show();
    ASSERT_TRUE(module->selectItem(b));

    module->removeSelectedItem();
    QMessageBox *box = waitForAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Do you really want to delete 00002?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("This action cannot be undone."));
    // Cancelling must leave the item in place; the second round below then asks about the same
    // one.
    clickAlertButton(box, QStringLiteral("Cancel"));
    EXPECT_FALSE(b->isDeleted());

    module->removeSelectedItem();
    box = waitForAlert();
    ASSERT_NE(box, nullptr);
    // A synchronisation reloads the list and the selection moves while the alert is open.
    QKNotificationCenter::defaultCenter().post(QKDocumentSyncManager::didApplySynchronizationChangesNotification);
    // The alert was opened for 00002 while the selection is now 00001. Reading the selection at
    // the time of the click would delete the wrong invoice.
    ASSERT_TRUE(module->selectItem(a));
    clickAlertButton(box, QStringLiteral("Remove"));
    // The removed invoice is asked itself, so the object has to remain readable after its removal.
    EXPECT_TRUE(b->isDeleted());
    EXPECT_FALSE(a->isDeleted());
    EXPECT_FALSE(rowTitles().contains(QStringLiteral("00002")));
}

// Its detail pane is covered while the list is empty.
class CoveredSentInvoicesModule : public SentInvoicesListModule
{
public:
    using SentInvoicesListModule::SentInvoicesListModule;
    // A QPointer, because the cover belongs to its parent widget and may be deleted before this
    // module.
    QPointer<QKDeepDisablingView> cover;

protected:
    QWidget *createDetailView(QWidget *parent) override
    {
        cover = new QKDeepDisablingView(parent);
        new QLabel(QStringLiteral("detail"), cover);
        // tableView() is used here, so the table has to exist by the time the detail view is
        // created.
        cover->setWatchedTableView(tableView());
        return cover;
    }
};

TEST(ListModuleDetail, TheCoverFollowsTheFirstAndTheLastItem)
{
    ModuleTestAccount fixture;
    CoveredSentInvoicesModule module(fixture.account());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(module.view());
    window.show();
    ASSERT_NE(module.cover.data(), nullptr);
    // The account has no invoices yet, so the table is empty from the start.
    EXPECT_FALSE(module.cover->isEnabled());

    QKSentInvoice *only = fixture.addInvoice(QStringLiteral("00001"), ThisYear);
    module.reloadItems();
    EXPECT_TRUE(module.cover->isEnabled());

    // As with the insertion above, the table is brought up to date by the explicit reload that
    // follows and not by announcing pending changes.
    module.removeEntity(only);
    module.reloadItems();
    EXPECT_FALSE(module.cover->isEnabled());
}

// Its detail pane edits the selected invoice's text.
class EditingSentInvoicesModule : public SentInvoicesListModule
{
public:
    using SentInvoicesListModule::SentInvoicesListModule;
    QPointer<QLineEdit> textField;

protected:
    QWidget *createDetailView(QWidget *parent) override
    {
        textField = new QLineEdit(parent);
        // The path starts at the controller's selection, so the field shows the text of whichever
        // invoice is selected. Typed text can still be waiting in the field, which is the state
        // the next test needs.
        QKBinding::bind(textField, QKBinding::Binding::Value, objectController(), QStringLiteral("selection.text"));
        return textField;
    }
};

TEST_F(ListModule, WhatIsStillBeingTypedReachesTheItemBeforeTheListActs)
{
    QTemporaryDir folder;
    // The result of typing " strechy" after the invoice's own "Oprava".
    const QString typed = QStringLiteral("Oprava strechy");
    struct Case
    {
        const char *name;
        std::function<void(QKSentInvoice *other)> act;
        // What else must carry the typed text afterwards.
        std::function<void()> check;
    };
    const QList<Case> cases {
        {"select another", [this](QKSentInvoice *other) { module->selectItem(other); }, [] {}},
        {"duplicate",
            [this](QKSentInvoice *) {
                module->duplicate();
                QWidget *sheet = openSheet();
                // A failed assertion returns from this lambda only; the loop still goes on to the
                // checks.
                ASSERT_NE(sheet, nullptr);
                ASSERT_TRUE(answer(sheet, QStringLiteral("00009")));
            },
            [&, this] {
                // The pending text has to be written to the original before the copy is made, or
                // the copy would carry just "Oprava".
                auto *copy = qobject_cast<QKSentInvoice *>(module->selectedItem());
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->itemID(), QStringLiteral("00009"));
                EXPECT_EQ(copy->text(), typed);
            }},
        {"export",
            [&, this](QKSentInvoice *) {
                // Queued first, since exportItem() stays in the file dialog until this answer
                // accepts it.
                answerFileDialog(folder.filePath(QStringLiteral("typed.fbq")), nullptr);
                module->exportItem();
            },
            [&] {
                QFile file(folder.filePath(QStringLiteral("typed.fbq")));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(typed));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round, so the module and the window built on it are reset at the end of
        // the round, before it is destroyed.
        ModuleTestAccount account;
        QKSentInvoice *edited = account.addInvoice(QStringLiteral("00001"), ThisYear, QStringLiteral("Oprava"));
        QKSentInvoice *other = account.addInvoice(QStringLiteral("00002"), ThisYear, QStringLiteral("Jiné"));
        // Kept under its own type as well, because `module`, which takes ownership, does not know
        // textField.
        auto *editing = new EditingSentInvoicesModule(account.account());
        module.reset(editing);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(module->selectItem(edited));
        editing->textField->setFocus();
        QTest::keyClicks(editing->textField, QStringLiteral(" strechy"));
        // If the text had already reached the invoice, the case would pass without the module
        // committing anything.
        ASSERT_EQ(edited->text(), QStringLiteral("Oprava")) << "still pending";

        c.act(other);
        EXPECT_EQ(edited->text(), typed);
        c.check();
        module.reset();
        window.reset();
    }
}

TEST_F(ListModule, RemovingTheSelectedItemTellsTheModuleOnlyTheOutcome)
{
    fixture.addInvoice(QStringLiteral("00001"), ThisYear);
    QKSentInvoice *middle = fixture.addInvoice(QStringLiteral("00002"), ThisYear);
    fixture.addInvoice(QStringLiteral("00003"), ThisYear);
    show();
    ASSERT_TRUE(module->selectItem(middle));
    // Drops the record of selecting the middle item, so that the list holds only what the removal
    // causes.
    module->selections.clear();
    // Losing the selected row could make the table report an empty selection or a neighbour in
    // passing. Those steps must stay hidden, and the final selection must be reported once.
    module->removeEntity(middle);
    module->reloadItems();
    EXPECT_FALSE(module->selections.contains(nullptr));
    EXPECT_FALSE(module->selections.contains(middle)) << "the removed item is never selected again";
    ASSERT_EQ(module->selections.size(), 1) << "the module hears the outcome only";
    EXPECT_EQ(module->selections.last(), module->selectedItem());
    EXPECT_NE(module->selectedItem(), nullptr);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Returns false so that the events go on to the widget, which still paints itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ListModule, RowsAreRepaintedWhenWhatTheyShowOfOtherObjectsChanges)
{
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00001"), ThisYear);
    auto *contact = new QKContact(fixture.account());
    contact->setName(QStringLiteral("Jan Novák"));
    fixture.account()->addressBook()->addContact(contact);
    invoice->setContact(contact);
    show();
    // Changes and paints left over from the setup are dealt with first, as the counter could
    // otherwise record those.
    fixture.context()->processPendingChanges();
    QCoreApplication::processEvents();
    PaintCounter counter;
    // An item view paints on its viewport, so the filter goes there and not on the table itself.
    module->tableView()->viewport()->installEventFilter(&counter);
    QSignalSpy resets(dataSource(), &QAbstractItemModel::modelReset);

    // The invoice itself is not touched; the table has to notice the change through the contact.
    contact->setName(QStringLiteral("Jana Nováková"));
    fixture.context()->processPendingChanges();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 15000))
        << "the invoice's subtitle shows the contact's name";
    EXPECT_TRUE(resets.isEmpty());
    EXPECT_TRUE(invoice->subtitle().startsWith(QStringLiteral("Jana Nováková")));
}

TEST_F(ListModule, SearchIgnoresCaseAndDiacriticsAndNumbersFollowTheFilter)
{
    fixture.addInvoice(QStringLiteral("00001"), ThisYear, QStringLiteral("Oprava střechy Dvořák"));
    fixture.addInvoice(QStringLiteral("00002"), ThisYear, QStringLiteral("Malování"));
    fixture.addInvoice(QStringLiteral("00003"), ThisYear, QStringLiteral("Dvořákova ulice"));
    show();
    // Written without accents or capitals, the query still finds "Dvořák" and, as part of a longer
    // word, "Dvořákova".
    module->searchField()->setText(QStringLiteral("dvorak"));
    EXPECT_EQ(module->searchString(), std::optional<QString>(QStringLiteral("dvorak")));
    EXPECT_EQ(rowTitles(), (QStringList {"[" + QString::number(ThisYear) + "]", "00003", "00001"}));
    EXPECT_EQ(module->selectedItem()->itemID(), QStringLiteral("00003"));

    module->searchField()->setText(QStringLiteral("MALOVANI"));
    // The filter leaves 00002 as the one item, so 3 is proposed although 00003 exists outside the
    // filtered rows.
    EXPECT_EQ(module->suggestedNumbersForNewItem(), (QStringList {"00003", "00001"}))
        << "the filtered table's first item; the check then refuses the taken number";
    module->createListItem();
    QWidget *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(answer(sheet, QStringLiteral("00003")));
    cancelSheet(sheet);

    module->searchField()->clear();
    EXPECT_FALSE(module->searchString().has_value());
    // The year's header and the three invoices.
    EXPECT_EQ(rowTitles().size(), 4);
}

TEST_F(ListModule, EveryKeystrokeListsWhatAFreshListWould)
{
    QList<QKSentInvoice *> invoices;
    for (int i = 1; i <= 12; ++i) {
        // Odd numbers go to last year and even ones to this year. Each third invoice gets a text
        // that "o" still finds but "op" does not, so the searches below drop rows from both
        // groups.
        invoices.append(fixture.addInvoice(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), ThisYear - i % 2,
            i % 3 ? QStringLiteral("Oprava střechy") : QStringLiteral("Malování")));
    }
    show();
    // The same search in a list made from nothing.
    auto freshTitles = [&](const QString &text) {
        // Built for one search and then discarded, so it cannot draw on the result of an earlier
        // one.
        SentInvoicesListModule fresh(fixture.account());
        fresh.view();
        fresh.searchField()->setText(text);
        QStringList titles;
        for (int row = 0; row < fresh.tableViewDataSource()->rowCount(); ++row)
            titles.append(fresh.tableViewDataSource()->index(row, 0).data().toString());
        return titles;
    };
    // Takes the brackets of the group rows off again, because freshTitles() returns plain titles.
    auto type = [&](const QString &text) {
        module->searchField()->setText(text);
        return rowTitles().replaceInStrings(QRegularExpression(QStringLiteral("^\\[|\\]$")), QString());
    };
    // Each text extends the one before, so a result could be narrowed down from the previous rows;
    // it still has to equal a search from scratch.
    for (const QString &text : {QStringLiteral("o"), QStringLiteral("op"), QStringLiteral("opr")})
        EXPECT_EQ(type(text), freshTitles(text)) << text.toStdString();

    // A renumbering moves an item; the next keystroke, before the change was even announced,
    // lists it in its new place.
    invoices.at(0)->setItemID(QStringLiteral("00099"));
    // With its number changed from 00001 to 00099, the invoice moves to the top of last year's
    // group. Rows kept from the previous search would still show the old order.
    EXPECT_EQ(type(QStringLiteral("oprav")), freshTitles(QStringLiteral("oprav")));
    EXPECT_TRUE(rowTitles().contains(QStringLiteral("00099")));
    // Added without processPendingChanges(), so the search itself has to pick up the new invoice.
    QKSentInvoice *added = fixture.addInvoice(QStringLiteral("00050"), ThisYear, QStringLiteral("Oprava oken"));
    EXPECT_EQ(type(QStringLiteral("oprava")), freshTitles(QStringLiteral("oprava")));
    EXPECT_TRUE(dataSource()->containsCachedEntity(added));

    // Going back to the empty search, and from there to an unrelated one, has to bring back rows
    // that the earlier texts had filtered out.
    EXPECT_EQ(type(QString()), freshTitles(QString()));
    EXPECT_EQ(type(QStringLiteral("mal")), freshTitles(QStringLiteral("mal")));
}

TEST_F(ListModule, AnInsertFromElsewhereUpdatesTheTableInPlace)
{
    fixture.addInvoice(QStringLiteral("00001"), ThisYear);
    fixture.addInvoice(QStringLiteral("00002"), ThisYear - 1);
    show();
    // The selection made here has to survive the renumbering and the insertion below.
    ASSERT_TRUE(module->selectItem(fixture.account()->invoices()->sentInvoices().first()));
    QSignalSpy resets(dataSource(), &QAbstractItemModel::modelReset);

    // Other entity types and changes of existing items do not reload; a changed item's row
    // is repainted in place.
    QSignalSpy repainted(dataSource(), &QAbstractItemModel::dataChanged);
    fixture.account()->invoices()->sentInvoices().first()->setItemID(QStringLiteral("00001a"));
    // Created only for its effect on the context: an insertion of a type that this module does not
    // list.
    new QKReceivedInvoice(fixture.account());
    fixture.context()->processPendingChanges();
    EXPECT_EQ(rowTitles().size(), 4);
    EXPECT_EQ(rowTitles().at(1), QStringLiteral("00001a"));
    ASSERT_FALSE(repainted.isEmpty());
    // The first argument of dataChanged is the top left index, here row 1, the item under this
    // year's header.
    EXPECT_EQ(repainted.first().at(0).toModelIndex().row(), 1);
    EXPECT_TRUE(resets.isEmpty());

    // 00009 belongs above 00001a in the descending group, so the selected item moves from row 1 to
    // row 2. The selection has to follow the item and not the row number.
    QKSentInvoice *added = fixture.addInvoice(QStringLiteral("00009"), ThisYear);
    fixture.context()->processPendingChanges();
    EXPECT_TRUE(dataSource()->containsCachedEntity(added));
    EXPECT_EQ(rowTitles().at(1), QStringLiteral("00009"));
    EXPECT_TRUE(resets.isEmpty()) << "rows inserted, not a model reset";
    EXPECT_EQ(module->selectedItem()->itemID(), QStringLiteral("00001a")) << "the selection stays";
}

TEST_F(ListModule, ScreenshotOfAListModule)
{
    // Numbers 1 to 4 fall in this year, 5 and 6 in last year, each dated in the month of its own
    // number, so the picture shows two groups and rows of different months.
    for (int i = 1; i <= 6; ++i)
        fixture.addInvoice(QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')), ThisYear - (i > 4 ? 1 : 0),
            QStringLiteral("Zakázka %1").arg(i), QDate(ThisYear - (i > 4 ? 1 : 0), i, 3));
    show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->grab().isNull());
    window->grab().save(FimboTest::screenshotDirectory() + QStringLiteral("/QKListBasedModule.png"));
}

TEST_F(ListModule, ExportsAndImportsASingleItemFile)
{
    QTemporaryDir folder;
    QKSentInvoice *original = fixture.addInvoice(QStringLiteral("00004"), ThisYear, QStringLiteral("Žluťoučký kůň"));
    show();
    // Nothing selected: no panel (it would block here), no file.
    module->exportItem();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    ASSERT_TRUE(module->selectItem(original));
    QString proposed;
    // The path is given without an extension, while the file looked for below is faktura.fbq, so
    // the export has to add it.
    answerFileDialog(folder.filePath(QStringLiteral("faktura")), &proposed);
    module->exportItem();
    EXPECT_EQ(proposed, QStringLiteral("00004"));
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("faktura.fbq"))));

    // Into another account: a new item with the same content, even under a used number.
    ModuleTestAccount other;
    other.addInvoice(QStringLiteral("00004"), ThisYear);
    SentInvoicesListModule target(other.account());
    target.view();
    answerFileDialog(folder.filePath(QStringLiteral("faktura.fbq")), nullptr);
    target.importItem();
    const QList<QKSentInvoice *> invoices = other.account()->invoices()->sentInvoices();
    ASSERT_EQ(invoices.size(), 2);
    // The import does not apply the check for taken numbers that the sheet for new items does: two
    // invoices numbered 00004 now stand in the same year.
    EXPECT_EQ(invoices.last()->itemID(), QStringLiteral("00004"));
    EXPECT_EQ(invoices.last()->text(), QStringLiteral("Žluťoučký kůň"));

    // A number with a slash proposes a name in the chosen folder, not a path.
    QKSentInvoice *slashed = fixture.addInvoice(QStringLiteral("2024/07"), ThisYear);
    // The invoice was added after show(), so the list is reloaded before the invoice is selected.
    module->reloadItems();
    ASSERT_TRUE(module->selectItem(slashed));
    answerFileDialog(folder.filePath(QStringLiteral("slashed.fbq")), &proposed);
    module->exportItem();
    // A slash would be read as a folder separator, so 2024/07 has to be proposed as 2024-07.
    EXPECT_EQ(proposed, QStringLiteral("2024-07"));
}

// A module that lists items but takes no single-item files.
class NonImportingModule : public QKListBasedModule
{
public:
    explicit NonImportingModule(QKAccount *account)
        : QKListBasedModule(account, nullptr, QStringLiteral("QKInvestmentsModule"))
    { }
    // The overrides are kept to a minimum: the entity type is named, the list stays empty and the
    // editing hooks do nothing.
    const QMetaObject *entityClass() const override { return &QKSentInvoice::staticMetaObject; }
    QList<QKObject *> allItems() const override { return {}; }
    void prepareAndInsertEntity(QKObject *) override { }
    void prepareAndInsertDuplicatedEntity(QKObject *) override { }
    void removeEntity(QKObject *) override { }
};

TEST(ListModuleImport, OnlyImportingModulesOfferIt)
{
    ModuleTestAccount fixture;
    NonImportingModule module(fixture.account());
    module.view();
    auto *menu = module.view()->findChild<QMenu *>(QStringLiteral("itemMenu"));
    ASSERT_NE(menu, nullptr);
    // The command has to be absent from the menu, not merely disabled.
    EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("importItem")), nullptr);
    EXPECT_NE(menu->findChild<QAction *>(QStringLiteral("exportItem")), nullptr);
    // Reached anyway (a stray shortcut): no panel opens, nothing happens.
    module.importItem();
    // The context is asked and not the module, whose own list of items is empty in either case.
    EXPECT_TRUE(fixture.context()->fetchObjects<QKSentInvoice>().isEmpty());
}

// A real invoice's file whose contact is given as text.
QByteArray withContactAsText()
{
    ModuleTestAccount elsewhere;
    // Starts from the full representation of an invoice, so that the contact is the one value of
    // the wrong type and the refusal can be traced to it.
    QVariantMap dictionary = elsewhere.addInvoice(QStringLiteral("00001"), ThisYear)->dictionaryRepresentation();
    dictionary.insert(QStringLiteral("contact"), QStringLiteral("Jan Novák"));
    return QKPropertyList::write(dictionary).value();
}

TEST_F(ListModule, ADamagedItemFileIsRefusedAndInsertsNothing)
{
    QTemporaryDir folder;
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *reason; // what the alert's details name
    };
    // The cases fail at different points: content that is no property list, a root of the wrong
    // kind, XML that breaks off, and complete files with one value of the wrong type. For the last
    // two, the alert's details have to begin with the property's name.
    const QList<Case> cases {
        {"not a property list", "this is not a property list", ""},
        {"array at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>",
            ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>itemID</key><string>1", ""},
        {"wrong value type",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>itemID</key><string>1</string>"
            "<key>year</key><string>nineteen</string></dict></plist>",
            "year"},
        {"contact as text", withContactAsText(), "contact"},
    };
    show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".fbq"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // Shared with the nested handlers, which run later from event loops. Each holds its own
        // copy of the pointer, so the list lives as long as one of them needs it.
        auto texts = std::make_shared<QStringList>();
        // The two answers are chained: accepting the file dialog brings up the alert, so the
        // handler for the alert is queued by the handler for the dialog.
        answerFileDialog(path, nullptr, [texts] {
            whenModal<QMessageBox>([texts](QMessageBox *box) {
                *texts << box->text() << box->informativeText();
                box->buttons().constFirst()->click();
            });
        });
        module->importItem();
        // The alert's text and details make two entries. Had no alert come up, the list would be
        // empty and the reads below would have nothing to look at.
        ASSERT_EQ(texts->size(), 2);
        EXPECT_EQ(texts->first(), QStringLiteral("Fimbo cannot open this file."));
        EXPECT_TRUE(texts->last().startsWith(QString::fromLatin1(c.reason))) << texts->last().toStdString();
        EXPECT_TRUE(fixture.account()->invoices()->sentInvoices().isEmpty());
        // An object made during a refused import could be left in the context without belonging to
        // the account's invoices, so both are checked.
        EXPECT_TRUE(fixture.context()->fetchObjects<QKSentInvoice>().isEmpty()) << "nothing inserted";
    }
}

TEST_F(ListModule, PlacedInsertsMatchAFullRebuild)
{
    struct Case
    {
        const char *name;
        bool yearBased;
        QString itemID;
        int year;
        QString search;
    };
    // Covers the places a new row can go: inside a group, beside an equal number, in a new group
    // at the top, in the middle or at the bottom, in a flat list, and under a search that hides or
    // shows it.
    const QList<Case> cases {
        {"into a year", true, "00002", ThisYear, {}},
        {"equal title", true, "00003", ThisYear, {}},
        {"a newer year", true, "00001", ThisYear + 1, {}},
        {"a year between", true, "00001", ThisYear - 2, {}},
        {"an older year", true, "00001", ThisYear - 9, {}},
        {"flat", false, "00002", ThisYear, {}},
        {"flat, last", false, "99999", ThisYear, {}},
        {"filtered out", true, "00004", ThisYear, "střecha"},
        {"filtered in", true, "00004", ThisYear, "malovani"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModuleTestAccount account;
        account.addInvoice(QStringLiteral("00001"), ThisYear, QStringLiteral("Malování"));
        account.addInvoice(QStringLiteral("00003"), ThisYear, QStringLiteral("Střecha"));
        account.addInvoice(QStringLiteral("00010"), ThisYear - 1);
        account.addInvoice(QStringLiteral("00005"), ThisYear - 3);
        SentInvoicesListModule live(account.account(), c.yearBased);
        live.view();
        // Set before the insertion, so that the new invoice meets an active filter. Its text is
        // "Malování", which "střecha" hides and "malovani" shows.
        if (!c.search.isEmpty())
            live.searchField()->setText(c.search);
        QSignalSpy resets(live.tableViewDataSource(), &QAbstractItemModel::modelReset);
        account.addInvoice(c.itemID, c.year, QStringLiteral("Malování"));
        // Announces the insertion, upon which the live module puts the new row in its place.
        account.context()->processPendingChanges();

        // Reads the finished account from scratch and so provides the expected rows, including the
        // order of equal numbers.
        SentInvoicesListModule rebuilt(account.account(), c.yearBased);
        rebuilt.view();
        if (!c.search.isEmpty())
            rebuilt.searchField()->setText(c.search);
        // Objects are compared as well as texts: in the "equal title" case two rows read 00003,
        // and the objects show which of them stands first.
        auto rows = [](const QKListBasedModuleTableViewDataSource *source) {
            QList<QObject *> objects;
            QStringList texts;
            for (int row = 0; row < source->rowCount(); ++row) {
                objects.append(source->objectValue(row));
                texts.append(source->index(row, 0).data().toString());
            }
            return std::make_pair(objects, texts);
        };
        EXPECT_EQ(rows(live.tableViewDataSource()), rows(rebuilt.tableViewDataSource()));
        // Equal rows alone could also come from a full reset, so the absence of one is checked
        // separately.
        EXPECT_TRUE(resets.isEmpty());
    }
}

TEST_F(ListModule, GroupRowsAreLowerThanItemRows)
{
    fixture.addInvoice(QStringLiteral("00001"), ThisYear);
    fixture.addInvoice(QStringLiteral("00002"), ThisYear - 1);
    show();
    // The rows are this year's header, its invoice, last year's header and its invoice.
    EXPECT_EQ(module->tableView()->rowHeight(0), 18);
    EXPECT_EQ(module->tableView()->rowHeight(1), 34);
    EXPECT_EQ(module->tableView()->rowHeight(2), 18);
    // A new year arriving at the top gets its low group row too.
    fixture.addInvoice(QStringLiteral("00003"), ThisYear + 1);
    fixture.context()->processPendingChanges();
    // The new group pushes the others down by two, so this year's header moves from row 0 to row 2
    // and has to keep its low height there.
    EXPECT_EQ(module->tableView()->rowHeight(0), 18);
    EXPECT_EQ(module->tableView()->rowHeight(1), 34);
    EXPECT_EQ(module->tableView()->rowHeight(2), 18);
}

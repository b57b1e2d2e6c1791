/*
 * Takes the cash register through the whole application as a user would: it creates an account,
 * opens its window, enters one income and one expense document, saves, closes, reopens and
 * compares. The helpers work through visible widgets, with clicks and typed keys, and wait on the
 * event loop where the window answers late. The balance texts read before saving are the reference
 * for those read after reopening. The first document object must be gone before the account is
 * opened again, otherwise the comparison would say nothing about what was stored.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKBalanceViewController.h"
#include "ui/modules/cashier/QKCashierModule.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

#include <ostream>

namespace {

// Lookup helpers return null when they find nothing, so the test can stop with an ASSERT instead
// of using a missing widget.
class CashierRoundTrip : public ShellTest
{
protected:
    // Clicks the module's row in the window's module list, as the user does.
    static QKCashierModule *showCashRegister(QKAccountDocument *document)
    {
        // The list is recognised by having as many rows as there are modules. If several lists
        // match, the last one found is used.
        QListView *list = nullptr;
        for (QListView *candidate : document->window()->findChildren<QListView *>()) {
            if (candidate->model() && candidate->model()->rowCount() == QKModule::availableModules().size())
                list = candidate;
        }
        if (!list)
            return nullptr;
        const int row
            = QKModule::availableModules().indexOf(QKModule::moduleClassNamed(QStringLiteral("QKCashierModule")));
        const QModelIndex index = list->model()->index(row, 0);
        // A row scrolled out of sight has its rectangle outside the viewport, and a click at its
        // centre would miss.
        list->scrollTo(index);
        // Item views take mouse events on their viewport, and visualRect() gives viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        (void)QTest::qWaitFor(
            [&] { return qobject_cast<QKCashierModule *>(document->currentModule()) != nullptr; }, FimboTest::patience);
        // The result of the wait is ignored because this cast decides: after a timeout it gives
        // null.
        return qobject_cast<QKCashierModule *>(document->currentModule());
    }

    // Hidden buttons are passed over, so a button that exists but is not on screen counts as not
    // found.
    static QToolButton *toolbarButton(QWidget *window, const QString &title)
    {
        for (QToolButton *button : window->findChildren<QToolButton *>()) {
            if (button->text() == title && button->isVisible())
                return button;
        }
        return nullptr;
    }

    // The four balance figures as the texts on screen. Equality covers every field and the
    // formatting, and the stream operator lets a failed check print a line such as "0.00 + 121.00
    // - 50.00 = 71.00".
    struct State
    {
        QString opening, income, expense, closing;
        bool operator==(const State &) const = default;
        friend std::ostream &operator<<(std::ostream &out, const State &state)
        {
            return out << state.opening.toStdString() << " + " << state.income.toStdString() << " - "
                       << state.expense.toStdString() << " = " << state.closing.toStdString();
        }
    };

    // The cell editor open now; one closed a moment ago may still linger until it is deleted.
    static QLineEdit *openEditor(QTableView *table)
    {
        // Should two editors be visible, the later one in the child list is returned; with none
        // visible the result is null.
        QLineEdit *open = nullptr;
        for (QLineEdit *editor : table->viewport()->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                open = editor;
        }
        return open;
    }

    // Presses "State", reads the popover, and presses again to close it.
    static State readState(QKCashierModule *module, QWidget *window)
    {
        QToolButton *button = toolbarButton(window, QStringLiteral("State"));
        // ASSERT needs a function that returns void, so the checks here use EXPECT and a plain
        // return. The empty State returned on failure matches no real figures.
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        button->click();
        QKPopover *popover = module->bankBalancePopover();
        EXPECT_TRUE(QTest::qWaitFor([&] { return popover->isShown(); }, FimboTest::patience));
        auto *controller = qobject_cast<QKBalanceViewController *>(popover->contentViewController());
        EXPECT_NE(controller, nullptr);
        if (!controller)
            return {};
        QWidget *view = controller->view();
        // A label that is not found gives an empty text, which fails the comparison instead of
        // crashing.
        auto text = [view](const char *name) {
            auto *label = view->findChild<QLabel *>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };
        const State state {
            text("openingBalanceLabel"), text("incomeLabel"), text("expenseLabel"), text("closingBalanceLabel")};
        // The button toggles the popover, so it must be closed here for the next reading to open
        // it again. The texts have already been copied.
        popover->close();
        return state;
    }

    // A new document through the numbering sheet, with one line typed into the table.
    void addDocument(QKCashierModule *module, QWidget *window, const QString &operation, const QString &lineText,
        const QString &price)
    {
        // Opens the numbering sheet, and the document exists only after its done button. A failed
        // ASSERT in this helper ends the helper alone, so the caller has to check for it.
        module->createListItem();
        QWidget *sheet = waitForSheet(window);
        ASSERT_NE(sheet, nullptr);
        // Both documents of the test use this number, since income and expense documents are kept
        // in separate lists.
        sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("00001"));
        sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        // Checking for an empty item list tells the new document from an earlier one that already
        // has its line.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return module->selectedDocument() && module->selectedDocument()->items().isEmpty(); },
                FimboTest::patience));
        QWidget *pane = module->view();
        auto *operationField = pane->findChild<QLineEdit *>(QStringLiteral("operationField"));
        operationField->setFocus();
        QTest::keyClicks(operationField, operation);
        pane->findChild<QPushButton *>(QStringLiteral("createCashierDocumentItemButton"))->click();
        QTableView *table = module->itemsTableView();
        // Adding a line opens its text cell at once, so the editor is looked up without a wait.
        QLineEdit *editor = openEditor(table);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, lineText);
        QTest::keyClick(editor, Qt::Key_Return);
        // The document has one line, so its price is in row 0.
        const QModelIndex priceCell = table->model()->index(0, QKCashierModule::PriceColumn);
        table->setCurrentIndex(priceCell);
        table->edit(priceCell);
        // The text editor may still be on its way out, and the price editor may not be visible
        // yet. The lookup is repeated until one is found, and the lambda stores it in editor.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = openEditor(table)) != nullptr; }, FimboTest::patience));
        // A new line already has a price in the cell; selecting it makes the typed digits replace
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, price);
        QTest::keyClick(editor, Qt::Key_Return);
        // Everything typed has to reach the model before the caller reads the state or saves.
        ASSERT_TRUE(module->commitEditing());
    }
};

TEST_F(CashierRoundTrip, DocumentsMadeInTheRegisterChangeTheStateAndComeBackAfterReopening)
{
    createAccount(QStringLiteral("Pokladna"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Pokladna"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    QKCashierModule *module = showCashRegister(document);
    ASSERT_NE(module, nullptr);
    // An empty register gives four zeros, so every later figure comes from the documents entered
    // here.
    EXPECT_EQ(readState(module, window), (State {"0.00", "0.00", "0.00", "0.00"}));

    addDocument(module, window, QStringLiteral("Counter sale"), QStringLiteral("Coffee"), QStringLiteral("121"));
    // Ends the test if addDocument() gave up halfway; its own ASSERT cannot do that.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // One step down in the pop-up leads from income to expense documents.
    QTest::keyClick(module->incomeExpensePopUpButton(), Qt::Key_Down);
    ASSERT_EQ(module->shownKind(), QKCashierModule::ExpenseDocuments);
    EXPECT_EQ(module->selectedDocument(), nullptr) << "no expense yet";
    addDocument(module, window, QStringLiteral("Paper"), QStringLiteral("Paper A4"), QStringLiteral("50.40"));
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The expense is paid in whole crowns.
    const State before = readState(module, window);
    // The expense of 50.40 counts as 50.00, so the closing balance is 0 + 121 - 50 = 71.
    EXPECT_EQ(before, (State {"0.00", "121.00", "50.00", "71.00"}));

    FimboTest::saveScreenshot(window, QStringLiteral("CashierAccountWindow.png"));

    document->saveDocument();
    // The pointer turns null when the document object is destroyed, which happens some time after
    // close(). From then on document, window and module must not be used.
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Pokladna"));
    ASSERT_NE(reopened, nullptr);
    QKCashier *cashier = reopened->account()->cashier();
    ASSERT_EQ(cashier->incomeDocuments().size(), 1);
    ASSERT_EQ(cashier->expenseDocuments().size(), 1);
    const QKCashierDocument *income = cashier->incomeDocuments().first();
    EXPECT_EQ(income->operation(), QStringLiteral("Counter sale"));
    // A document without a type gives an empty text, so the check fails instead of dereferencing
    // null.
    EXPECT_EQ(income->documentType() ? income->documentType()->abbreviation() : QString(), QStringLiteral("PP"));
    ASSERT_EQ(income->items().size(), 1);
    EXPECT_EQ(income->items().first()->text(), QStringLiteral("Coffee"));
    const QKCashierDocument *expense = cashier->expenseDocuments().first();
    ASSERT_EQ(expense->items().size(), 1);
    // The line keeps its 50.40: rounding applies to what the document pays, not to the stored
    // price.
    EXPECT_EQ(expense->items().first()->price(), QKDecimal::fromString(u"50.40"));

    QKCashierModule *shown = showCashRegister(reopened);
    ASSERT_NE(shown, nullptr);
    // The same four texts now come from a new module over the data loaded again.
    EXPECT_EQ(readState(shown, reopened->window()), before);
}

} // namespace

/*
 * Tests the table model that shows an array controller's objects, with one key path for each
 * column. The shared fixture puts two invoices in a controller and defines four columns, three of
 * which reach through the invoice to its contact. Changes are followed both ways: from an object's
 * setter to the cell, and from setData or a cell editor back to the setter. The selection of the
 * view and that of the controller must agree, also when a pending edit blocks the move. Tests that
 * replace the default locale put it back at their end, as decimals are shown and read by it.
 */
#include "BindingTestObjects.h"

#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKEditor.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Acts as a field whose text cannot be committed: while pending is true a commit fails, and
// discarding clears it. It starts clear, so the test turns the refusal on when it needs it.
class RefusingEditor : public QKEditor
{
public:
    bool commitEditing() override { return !pending; }
    void discardEditing() override { pending = false; }
    bool hasPendingEdit() const override { return pending; }
    bool pending = false;
};

struct Fixture
{
    BTContact alfa {QStringLiteral("Alfa")};
    BTContact beta {QStringLiteral("Beta")};
    // The item IDs run against the row order, 2024-002 before 2024-001, so an ascending sort
    // visibly swaps the rows.
    BTInvoice first {QStringLiteral("2024-002"), 2};
    BTInvoice second {QStringLiteral("2024-001"), 1};
    QKArrayController controller;
    // Declared after the controller it points to, so it is destroyed first.
    QKArrayControllerModel model {&controller};

    Fixture()
    {
        first.setContact(&alfa);
        second.setContact(&beta);
        alfa.setAmount(QKDecimal(12345, 2));
        controller.setContent(QList<BTInvoice *> {&first, &second});
        QKArrayControllerModel::Column number;
        number.keyPath = QStringLiteral("itemID");
        number.title = QStringLiteral("Number");
        number.editable = true;
        QKArrayControllerModel::Column contact;
        // The dotted path makes the cell depend on two objects: a new contact on the invoice and a
        // new name on the contact both change it. The column is not marked editable, so setData on
        // it must fail.
        contact.keyPath = QStringLiteral("contact.name");
        contact.title = QStringLiteral("Contact");
        QKArrayControllerModel::Column amount;
        amount.keyPath = QStringLiteral("contact.amount");
        amount.title = QStringLiteral("Amount");
        amount.editable = true;
        amount.decimals = 2;
        QKArrayControllerModel::Column active;
        active.keyPath = QStringLiteral("contact.active");
        active.title = QStringLiteral("Active");
        active.checkable = true;
        model.setColumns({number, contact, amount, active});
    }
};

} // namespace

TEST(QKArrayControllerModel, ShowsKeyPathsUnderTheirTitles)
{
    // A default-constructed QLocale copies the current default, which is put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    Fixture f;
    EXPECT_EQ(f.model.rowCount(), 2);
    EXPECT_EQ(f.model.columnCount(), 4);
    EXPECT_EQ(f.model.headerData(1, Qt::Horizontal).toString(), "Contact");
    EXPECT_EQ(f.model.data(f.model.index(0, 0)).toString(), "2024-002");
    EXPECT_EQ(f.model.data(f.model.index(0, 1)).toString(), "Alfa");
    // QKDecimal(12345, 2) is 12345 with two decimal places, 123.45. Beta's amount was not set and
    // shows as 0.00, because the column asks for two decimals.
    EXPECT_EQ(f.model.data(f.model.index(0, 2)).toString(), "123.45");
    EXPECT_EQ(f.model.data(f.model.index(1, 2)).toString(), "0.00");
    EXPECT_EQ(f.model.data(f.model.index(0, 3), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(f.model.data(f.model.index(1, 0), QKArrayControllerModel::ObjectRole).value<QObject *>(), &f.second);
    EXPECT_TRUE(f.model.flags(f.model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(f.model.flags(f.model.index(0, 1)) & Qt::ItemIsEditable);
    QLocale::setDefault(saved);
}

TEST(QKArrayControllerModel, CellsFollowTheirObjectsAndRowsTheArrangement)
{
    Fixture f;
    // The spy starts after the fixture is built, so it counts the rename alone.
    QSignalSpy dataChanged(&f.model, &QAbstractItemModel::dataChanged);
    f.beta.setName(QStringLiteral("Beta renamed"));
    ASSERT_EQ(dataChanged.count(), 1);
    // The first argument of dataChanged is the top left index: beta belongs to the invoice in row
    // 1, and its name is in column 1.
    EXPECT_EQ(dataChanged.at(0).at(0).toModelIndex(), f.model.index(1, 1));
    EXPECT_EQ(f.model.data(f.model.index(1, 1)).toString(), "Beta renamed");

    // Clicking a header sorts through the controller.
    f.model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(f.model.data(f.model.index(0, 0)).toString(), "2024-001");
    EXPECT_EQ(f.model.rowOfObject(&f.first), 1);

    // The relationship changes: the cell moves to the new contact.
    f.second.setContact(&f.alfa);
    EXPECT_EQ(f.model.data(f.model.index(0, 1)).toString(), "Alfa");

    // After the sort row 0 holds second, so the new number lands there.
    EXPECT_TRUE(f.model.setData(f.model.index(0, 0), QStringLiteral("2024-010")));
    EXPECT_EQ(f.second.itemID(), "2024-010");
    EXPECT_FALSE(f.model.setData(f.model.index(0, 1), QStringLiteral("read only")));
    // The check box writes through contact.active, and row 0 now refers to alfa, so alfa is the
    // contact that changes.
    EXPECT_TRUE(f.model.setData(f.model.index(0, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(f.alfa.active());
}

TEST(QKArrayControllerModel, ViewSelectionAndControllerSelectionStayInStep)
{
    Fixture f;
    QTableView view;
    view.setModel(&f.model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    f.model.bindSelectionModel(view.selectionModel());
    // The view takes over the controller's selection, which is row 0 because new content selects
    // its first object.
    ASSERT_EQ(f.controller.selectionIndex(), 0);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));

    view.selectRow(1);
    EXPECT_EQ(f.controller.selection(), &f.second);

    f.controller.setSelectionIndex(0);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    EXPECT_FALSE(view.selectionModel()->isRowSelected(1, {}));

    // An edit that cannot be committed keeps the old row selected in both.
    RefusingEditor editor;
    editor.pending = true;
    f.controller.registerEditor(&editor);
    // The view asks for row 1, the controller refuses because the editor cannot commit, and the
    // view must end up on row 0 again.
    view.selectRow(1);
    EXPECT_EQ(f.controller.selection(), &f.first);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    EXPECT_FALSE(view.selectionModel()->isRowSelected(1, {}));
    // The editor is destroyed before the fixture's controller, so it leaves the controller's list
    // first.
    f.controller.unregisterEditor(&editor);
}

TEST(QKArrayControllerModel, TheControllersCommitReachesACellBeingEdited)
{
    Fixture f;
    QTableView view;
    f.model.attachView(&view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    view.edit(f.model.index(0, 0));
    // The view creates the cell's editor as a child of its viewport.
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("2024-099"));
    // Changed text counts as editing at once, but the invoice keeps its old number until a commit.
    EXPECT_TRUE(f.controller.isEditing());
    EXPECT_EQ(f.first.itemID(), "2024-002");

    EXPECT_TRUE(f.controller.commitEditing());
    EXPECT_EQ(f.first.itemID(), "2024-099");
    EXPECT_FALSE(f.controller.isEditing());

    // The edit goes on where the user was: the next key adds to the text, and is committed too.
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_7);
    EXPECT_EQ(editor->text(), "2024-0997");
    EXPECT_TRUE(f.controller.isEditing());
    EXPECT_TRUE(f.controller.commitEditing());
    EXPECT_EQ(f.first.itemID(), "2024-0997");
}

TEST(QKArrayControllerModel, DecimalCellsEditAsLocaleTextAndRefuseWhatIsNotANumber)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    Fixture f;
    const QModelIndex amount = f.model.index(0, 2);
    EXPECT_EQ(f.model.data(amount, Qt::EditRole).toString(), "123,45");

    // 99,5 is read as 995 with one decimal place; the column then shows it with two, as 99,50.
    EXPECT_TRUE(f.model.setData(amount, QStringLiteral("99,5")));
    EXPECT_EQ(f.alfa.amount(), QKDecimal(995, 1));
    EXPECT_EQ(f.model.data(amount).toString(), "99,50");

    // Refused text must not reach the setter at all. Comparing the amount alone would miss a write
    // of the same value.
    const int sets = f.alfa.amountSets;
    EXPECT_FALSE(f.model.setData(amount, QStringLiteral("many")));
    EXPECT_EQ(f.alfa.amount(), QKDecimal(995, 1));
    EXPECT_EQ(f.alfa.amountSets, sets);
    QLocale::setDefault(saved);
}

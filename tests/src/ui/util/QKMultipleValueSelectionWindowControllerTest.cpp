/*
 * Drives a window of tickable values as a user would, through its table, its buttons, the Escape
 * key and closing, and checks what the delegate is told. A controller is made from pairs of title
 * and value, given a delegate, then shown as a sheet on a parent or as a window of its own. It
 * ends with Done, which hands over the ticked values, or with a cancellation, which hands over
 * none. A recording delegate keeps the outcome and whether the window was still visible at that
 * moment.
 */
#include "ui/util/QKMultipleValueSelectionWindowController.h"

#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

class Recorder : public QKMultipleValueSelectionWindowControllerDelegate
{
public:
    void multipleValueSelectionWindowController(QKWindowController *controller, const QVariantList &values) override
    {
        selected = values;
        // Read inside the callback because the order matters: the window must be hidden before the
        // delegate is told, and a look after the callback couldn't show that.
        wasVisible = controller->window()->isVisible();
    }
    void multipleValueSelectionWindowControllerDidCancel(QKWindowController *controller) override
    {
        ++cancelled;
        wasVisible = controller->window()->isVisible();
    }
    // Stays without a value until Done answers, so an empty list of values can be told from no
    // answer at all.
    std::optional<QVariantList> selected;
    int cancelled = 0;
    // Starts as true so that EXPECT_FALSE passes only when a callback has run and found the window
    // hidden.
    bool wasVisible = true;
};

// Unticks a row through its check box in the sheet's table.
void untick(QKMultipleValueSelectionWindowController *sheet, int row)
{
    QAbstractItemModel *model = sheet->tableView()->model();
    // ASSERT_TRUE needs a function that returns void, and a failure leaves just this helper, not
    // the calling test.
    ASSERT_TRUE(model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole));
}

void click(QKMultipleValueSelectionWindowController *sheet, const char *name)
{
    // The button is looked up by its object name, not its label, so a renamed button fails here
    // while a changed label doesn't.
    auto *button = sheet->window()->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(QKMultipleValueSelectionWindowController, DoneAnswersTheTickedValuesInListOrder)
{
    QWidget parent;
    parent.resize(500, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // Two rows with one title stay two rows.
    std::unique_ptr<QKMultipleValueSelectionWindowController> sheet(
        QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues({{QStringLiteral("Car"), 10},
            {QStringLiteral("Printer"), 20}, {QStringLiteral("Car"), 30}, {QStringLiteral("Desk"), 40}}));
    Recorder recorder;
    sheet->setDelegate(&recorder);
    // All values start out ticked, so the tests reach other answers by unticking.
    ASSERT_EQ(sheet->items().size(), 4);
    for (const _QKMultipleValueSelectionItem *item : sheet->items())
        EXPECT_TRUE(item->selected());
    sheet->beginSheet(&parent);
    QApplication::processEvents();
    EXPECT_EQ(sheet->tableView()->model()->rowCount(), 4);
    // Row 2 is the second "Car", the one with value 30. Titles are in column 1, the check boxes in
    // column 0.
    EXPECT_EQ(
        sheet->tableView()->model()->data(sheet->tableView()->model()->index(2, 1)), QVariant(QStringLiteral("Car")));

    // Row 1 is "Printer" with value 20, so 10, 30 and 40 stay ticked. This comes before the sort,
    // while the row numbers still follow the list as it was given.
    untick(sheet.get(), 1);
    // Sorting the list by title changes nothing in the answer's order.
    sheet->tableView()->model()->sort(1);
    click(sheet.get(), "doneButton");
    ASSERT_TRUE(recorder.selected.has_value());
    EXPECT_EQ(*recorder.selected, (QVariantList {10, 30, 40}));
    EXPECT_FALSE(recorder.wasVisible);
    EXPECT_EQ(recorder.cancelled, 0);
}

TEST(QKMultipleValueSelectionWindowController, EmptyAnswersAndCancellation)
{
    {
        // Nothing ticked is an answer, not a cancellation; a window that is no sheet works too.
        std::unique_ptr<QKMultipleValueSelectionWindowController> sheet(
            QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues({{QStringLiteral("A"), 1}}));
        Recorder recorder;
        sheet->setDelegate(&recorder);
        sheet->showWindow();
        untick(sheet.get(), 0);
        click(sheet.get(), "doneButton");
        ASSERT_TRUE(recorder.selected.has_value());
        EXPECT_TRUE(recorder.selected->isEmpty());
        EXPECT_EQ(recorder.cancelled, 0);
    }
    {
        // With no values to offer, Done still has to answer with an empty list.
        std::unique_ptr<QKMultipleValueSelectionWindowController> sheet(
            QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues({}));
        Recorder recorder;
        sheet->setDelegate(&recorder);
        sheet->showWindow();
        click(sheet.get(), "doneButton");
        ASSERT_TRUE(recorder.selected.has_value());
        EXPECT_TRUE(recorder.selected->isEmpty());
    }
    {
        std::unique_ptr<QKMultipleValueSelectionWindowController> sheet(
            QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues(
                {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}));
        Recorder recorder;
        sheet->setDelegate(&recorder);
        sheet->showWindow();
        // "B" stays ticked, so the missing answer below comes from the cancellation and not from a
        // lack of values.
        untick(sheet.get(), 0);
        click(sheet.get(), "cancelButton");
        EXPECT_FALSE(recorder.selected.has_value());
        EXPECT_EQ(recorder.cancelled, 1);
        EXPECT_FALSE(recorder.wasVisible);
    }
}

// Runs four times, once for each pairing of sheet or window with Escape or closing, with a new
// controller and recorder each time but one shared parent.
TEST(QKMultipleValueSelectionWindowController, EscapeAndClosingTheWindowCancelAndTellTheDelegate)
{
    QWidget parent;
    parent.resize(500, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The key is sent to the table and not to the window, so cancelling must also work for an
    // Escape that arrives there.
    const auto escape
        = [](QKMultipleValueSelectionWindowController *sheet) { QTest::keyClick(sheet->tableView(), Qt::Key_Escape); };
    const auto closeWindow = [](QKMultipleValueSelectionWindowController *sheet) { sheet->window()->close(); };
    for (const bool asSheet : {true, false}) {
        // Each lambda has a type of its own, so both are wrapped in std::function to give the
        // braced list one element type.
        for (const auto &end : {std::function<void(QKMultipleValueSelectionWindowController *)>(escape),
                 std::function<void(QKMultipleValueSelectionWindowController *)>(closeWindow)}) {
            SCOPED_TRACE(asSheet ? "sheet" : "window");
            std::unique_ptr<QKMultipleValueSelectionWindowController> sheet(
                QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues(
                    {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}));
            Recorder recorder;
            sheet->setDelegate(&recorder);
            if (asSheet)
                sheet->beginSheet(&parent);
            else
                sheet->showWindow();
            QApplication::processEvents();
            ASSERT_TRUE(sheet->window()->isVisible());
            untick(sheet.get(), 0);
            end(sheet.get());
            QApplication::processEvents();
            // Exactly one call is allowed: a cancellation that also closes the window must not be
            // reported a second time by the closing.
            EXPECT_EQ(recorder.cancelled, 1);
            EXPECT_FALSE(recorder.selected.has_value());
            EXPECT_FALSE(recorder.wasVisible);
            EXPECT_FALSE(sheet->window()->isVisible());
            // The next pass uses the same parent, so a sheet left attached here would carry over
            // into it.
            EXPECT_EQ(QKWindowController::attachedSheet(&parent), nullptr);
        }
    }
}

/*
 * Checks that a view is disabled and hides its children until the table it watches has a selected
 * row, and again once the rows are gone. The state is read straight after each change with no
 * event loop in between, so the view must react at once.
 */
#include "ui/views/QKDeepDisablingView.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

TEST(QKDeepDisablingView, HidesItsChildrenWhileTheTableIsEmpty)
{
    QStandardItemModel model(0, 1);
    QTableView table;
    table.setModel(&model);
    QKDeepDisablingView view;
    auto *child = new QLabel(QStringLiteral("detail"), &view);
    // isVisible() is true only when the parents are shown too, so without this the child could
    // never count as visible.
    view.show();
    view.setWatchedTableView(&table);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(view.hintLines(), (QStringList {"Add an item using", "the + button under the item list"}));

    // A new row alone changes nothing; its selection brings the details back.
    model.appendRow(new QStandardItem(QStringLiteral("00001")));
    EXPECT_FALSE(view.isEnabled());
    table.selectRow(0);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(child->isVisible());

    // Removing the last row (its selection changes before the row is gone) disables it again.
    model.removeRow(0);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FALSE(child->isVisible());

    view.setIsInvestmentsView(true);
    EXPECT_EQ(view.hintLines(), (QStringList {"Add items", "through other modules."}));
}

TEST(QKDeepDisablingView, FollowsATableThatGotItsModelLater)
{
    QTableView table;
    QKDeepDisablingView view;
    auto *child = new QLabel(QStringLiteral("detail"), &view);
    view.show();
    view.setWatchedTableView(&table);
    EXPECT_FALSE(view.isEnabled());

    QStandardItemModel model(0, 1);
    model.appendRow(new QStandardItem(QStringLiteral("00001")));
    table.setModel(&model);
    // Handed over again because setModel() gives the table a new selection model; a connection to
    // an earlier one would miss the selection below.
    view.setWatchedTableView(&table);
    table.selectRow(0);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(child->isVisible());
    // clear() resets the model instead of removing rows one by one, so the view has to follow
    // resets as well.
    model.clear();
    EXPECT_FALSE(view.isEnabled());
}

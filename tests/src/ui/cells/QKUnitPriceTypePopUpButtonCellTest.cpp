/*
 * Puts the delegate on the column of a two-row table and checks both directions: the stored
 * numbers 0 and 1 are shown as texts, and a choice in the pop-up editor is written back to the
 * model.
 */
#include "ui/cells/QKUnitPriceTypePopUpButtonCell.h"

#include <QApplication>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(QKUnitPriceTypePopUpButtonCell, ShowsAndEditsTheUnitPriceTypeInATable)
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), 0, Qt::EditRole);
    model.setData(model.index(1, 0), 1, Qt::EditRole);
    QTableView table;
    table.setModel(&model);
    auto *cell = new QKUnitPriceTypePopUpButtonCell(&table);
    table.setItemDelegateForColumn(0, cell);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    EXPECT_EQ(cell->displayText(0, QLocale()), QStringLiteral("VAT Exclusive"));
    EXPECT_EQ(cell->displayText(1, QLocale()), QStringLiteral("VAT Inclusive"));
    // A number with no entry gives an empty text, not a wrong label.
    EXPECT_EQ(cell->displayText(7, QLocale()), QString());

    table.edit(model.index(0, 0));
    auto *popUp = table.findChild<QComboBox *>(QStringLiteral("unitPriceTypePopUp"));
    ASSERT_TRUE(popUp);
    ASSERT_EQ(popUp->count(), 2);
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("VAT Exclusive"));
    EXPECT_EQ(popUp->itemData(1).toInt(), 1);
    EXPECT_EQ(popUp->currentIndex(), 0);
    popUp->setCurrentIndex(1);
    // setCurrentIndex() does not send activated(), which Qt keeps for a user's choice, so the test
    // sends it itself to have the value committed.
    emit popUp->activated(1);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toInt(), 1);
}

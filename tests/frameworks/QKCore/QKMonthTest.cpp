/*
 * Checks a set of months kept as bits of one number, with month m in bit m - 1, through insertion,
 * removal, set operations and storage in a QVariant.
 */
#include "QKCore/QKMonth.h"

#include <QVariant>

#include <gtest/gtest.h>

TEST(QKMonth, BitIHoldsMonthIPlusOne)
{
    QKMonth set;
    EXPECT_TRUE(set.isEmpty());
    set.insert(1);
    set.insert(12);
    set.insert(12);
    // Month 1 is bit 0 (0x0001) and month 12 is bit 11 (0x0800); inserting 12 twice sets the same
    // bit.
    EXPECT_EQ(set.rawValue(), 0x0801);
    EXPECT_TRUE(set.contains(1));
    EXPECT_FALSE(set.contains(2));
    EXPECT_EQ(set.count(), 2);
    set.remove(1);
    set.remove(5);
    EXPECT_EQ(set.months(), QList<int> {12});

    // Numbers that are no month never enter the set.
    for (int wrong : {0, 13, -1, 100}) {
        set.insert(wrong);
        EXPECT_FALSE(set.contains(wrong));
    }
    EXPECT_EQ(set.rawValue(), 0x0800);
    // Bits 12 to 15 stand for no month and are dropped, so 0xFFFF becomes 0x0FFF.
    EXPECT_EQ(QKMonth(0xFFFF), QKMonth::allMonths());

    EXPECT_EQ(QKMonth::allMonths().rawValue(), 0x0FFF);
    EXPECT_EQ(QKMonth::allMonths().count(), 12);
    // The duplicate 3 counts once, 14 is dropped, and the list comes out ascending.
    EXPECT_EQ(QKMonth::fromMonths({3, 1, 3, 14}).months(), (QList<int> {1, 3}));
    EXPECT_EQ(QKMonth::fromMonths({1, 2}) | QKMonth::fromMonths({2, 3}), QKMonth::fromMonths({1, 2, 3}));
    EXPECT_EQ(QKMonth::fromMonths({1, 2}) & QKMonth::fromMonths({2, 3}), QKMonth::fromMonths({2}));

    const QVariant stored = QVariant::fromValue(QKMonth::fromMonths({6}));
    EXPECT_EQ(stored.value<QKMonth>().rawValue(), 0x0020);
}

/*
 * Checks that comparing two sort keys as plain strings gives the same result as
 * QKTitleOrder::compare(), for all 24 × 24 ordered pairs of titles, equal ones included. compare()
 * has to return exactly -1, 0 or 1, as the sign derived from the keys is matched by value.
 */
#include "util/QKTitleOrder.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(QKTitleOrder, SortKeysOrderLikeTheTitleComparison)
{
    const QStringList titles {"9", "10", "a2", "A10", "a10", "00003", "3", "abc", "ABD", "", "x 2", "x:2", "x-2", "Ž1",
        "z01", "Z1a", "2024/001", "2024/10", "0", "000", "a0b", "a00b", "9z", "10a"};
    for (const QString &a : titles) {
        for (const QString &b : titles) {
            const int compared = QKTitleOrder::compare(a, b);
            const QString ka = QKTitleOrder::sortKey(a);
            const QString kb = QKTitleOrder::sortKey(b);
            const int keyed = ka < kb ? -1 : (kb < ka ? 1 : 0);
            EXPECT_EQ(keyed, compared) << a.toStdString() << " / " << b.toStdString();
        }
    }
    EXPECT_LT(QKTitleOrder::compare("9", "10"), 0);
    EXPECT_LT(QKTitleOrder::compare("a2", "A10"), 0);
}

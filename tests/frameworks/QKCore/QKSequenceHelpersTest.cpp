/*
 * Checks the order-keeping distinct, the sum and the maximum helpers against small lists whose
 * answers can be worked out by hand. The helpers are run on Qt lists and a std::vector, and values
 * are picked by member pointer, by lambda or directly. Ties and empty lists are covered too.
 */
#include "QKCore/QKSequenceHelpers.h"
#include "QKCore/QKDecimal.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Journey
{
    int mileageBefore;
    QString note;
    QKDecimal price;
};

// No qHash: distinct falls back to comparing.
struct Point
{
    int x, y;
    bool operator==(const Point &) const = default;
};

} // namespace

TEST(QKSequenceHelpers, DistinctKeepsTheFirstOccurrenceInOrder)
{
    EXPECT_EQ(distinct(QList<int> {3, 1, 3, 2, 1}), (QList<int> {3, 1, 2}));
    EXPECT_EQ(distinct(QStringList {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}),
        (QStringList {QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(distinct(QList<int> {}), QList<int> {});
    const std::vector<Point> points {{1, 2}, {0, 0}, {1, 2}};
    EXPECT_EQ(distinct(points), (std::vector<Point> {{1, 2}, {0, 0}}));
    // Equal decimals written differently are one value.
    EXPECT_EQ(distinct(QList<QKDecimal> {QKDecimal(150, 2), QKDecimal(15, 1), QKDecimal(2)}).size(), 2);
}

TEST(QKSequenceHelpers, SumAndMaximaByKey)
{
    const QList<Journey> journeys {
        {120, QStringLiteral("a"), QKDecimal(1050, 2)},
        {300, QStringLiteral("b"), QKDecimal(20)},
        {300, QStringLiteral("c"), QKDecimal(-5, 1)},
        {80, QStringLiteral("d"), QKDecimal(1, 2)},
    };
    // 10.50 + 20 - 0.5 + 0.01 is 30.01, so prices of different scales have to be added exactly.
    EXPECT_EQ(sum(journeys, &Journey::price), QKDecimal(3001, 2));
    EXPECT_EQ(sum(journeys, [](const Journey &j) { return j.mileageBefore; }), 800);
    EXPECT_EQ(sum(QList<int> {1, 2, 3}), 6);

    const auto longest = findMax(journeys, &Journey::mileageBefore);
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->note, QStringLiteral("b")); // the first of a tie
    EXPECT_EQ(findMaxValue(journeys, &Journey::price), QKDecimal(20));
    // The keys are -120, -300, -300 and -80, so the largest is negative; a search that started
    // from 0 would give 0 here.
    EXPECT_EQ(findMaxValue(journeys, [](const Journey &j) { return -j.mileageBefore; }), -80);

    // An empty list has no maximum, so both searches return an empty optional, while its sum is
    // the default QKDecimal.
    const QList<Journey> none;
    EXPECT_FALSE(findMax(none, &Journey::mileageBefore).has_value());
    EXPECT_FALSE(findMaxValue(none, &Journey::price).has_value());
    EXPECT_EQ(sum(none, &Journey::price), QKDecimal());
}

/*
 * Checks the two types that carry a failure: an error built from domain, code, texts and an
 * optional cause, and a result that holds either a value or such an error. A default error stands
 * for success, which is why null and the bool conversion are tested as opposites.
 */
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <gtest/gtest.h>

TEST(QKError, CarriesItsChainAndTellsNullFromError)
{
    const QKError none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(bool(none));

    const QKError cause(QStringLiteral("SQLite"), 13, QStringLiteral("disk full"));
    const QKError error(QStringLiteral("FimboErrorDomain"), 2, QStringLiteral("The account could not be saved."),
        QStringLiteral("Free some space."), cause);
    EXPECT_TRUE(bool(error));
    EXPECT_EQ(error.domain(), QStringLiteral("FimboErrorDomain"));
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(error.localizedFailureReason(), QStringLiteral("Free some space."));
    EXPECT_EQ(error.underlyingError(), cause);
    EXPECT_TRUE(error.underlyingError().underlyingError().isNull());
    EXPECT_TRUE(error.debugDescription().contains(QStringLiteral("disk full")));
}

TEST(QKResult, HoldsValueOrError)
{
    QKResult<int> good(42);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 42);

    QKResult<int> bad(QKError(QStringLiteral("D"), 1, QStringLiteral("no")));
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code(), 1);
    // The fallback 7 comes back because the result holds an error, not a value.
    EXPECT_EQ(bad.valueOr(7), 7);
}

/*
 * Checks how a URL's query is turned into a dictionary of decoded names and values, first with a
 * normal query and then with irregular ones.
 */
#include "QKCore/QKURLHelpers.h"

#include <QUrl>

#include <gtest/gtest.h>

TEST(QKURLHelpers, QueryDictionaryDecodesNamesAndValues)
{
    const auto query
        = queryDictionary(QUrl(QStringLiteral("fimbo://timeentry?time=1.5&note=Caf%C3%A9+%26%20co&price=800")));
    EXPECT_EQ(query.size(), 3);
    EXPECT_EQ(query.value(QStringLiteral("time")), QStringLiteral("1.5"));
    // Only percent escapes are decoded: %20 becomes a space, but a plus sign stays as it is.
    EXPECT_EQ(query.value(QStringLiteral("note")), QStringLiteral("Café+& co"));
    EXPECT_EQ(query.value(QStringLiteral("price")), QStringLiteral("800"));

    // Empty parts and parts without a name are skipped, while a name without "=" is kept with an
    // empty value.
    const auto odd = urlQueryDictionary(QStringLiteral("a=1&&flag&a=2&=x&b=%3D"));
    EXPECT_EQ(odd.value(QStringLiteral("a")), QStringLiteral("1")); // first of repeated names
    EXPECT_TRUE(odd.contains(QStringLiteral("flag")));
    EXPECT_EQ(odd.value(QStringLiteral("flag")), QString());
    EXPECT_EQ(odd.value(QStringLiteral("b")), QStringLiteral("="));
    EXPECT_FALSE(odd.contains(QString()));

    EXPECT_TRUE(queryDictionary(QUrl(QStringLiteral("fimbo://timeentry"))).isEmpty());
    EXPECT_TRUE(queryDictionary(QUrl(QStringLiteral("fimbo://timeentry?"))).isEmpty());
}

/*
 * Checks how URLs find their handler by scheme and how handlers leave the registry. The centre
 * keeps schemes in lower case, holds one handler for each and returns the handler's own answer, or
 * false when no scheme matches. It does not own the handlers, so a destroyed one must vanish from
 * each centre that knew it.
 */
#include "QKCore/QKURLHandlingCenter.h"
#include "QKCore/QKURLHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingHandler : public QKURLHandler
{
public:
    explicit RecordingHandler(bool accepts = true)
        : m_accepts(accepts)
    { }
    bool handleURL(const QUrl &url) override
    {
        urls << url;
        // The URL is recorded even when declined, so a test can tell "asked and refused" from "not
        // asked".
        return m_accepts;
    }
    QList<QUrl> urls;

private:
    bool m_accepts;
};

} // namespace

TEST(QKURLHandlingCenter, RoutesByCaseInsensitiveScheme)
{
    QKURLHandlingCenter center;
    RecordingHandler integration, dropbox;
    center.registerHandler(&integration, QStringLiteral("fimbo"));
    center.registerHandler(&dropbox, QStringLiteral("DB-abc123"));

    EXPECT_TRUE(center.handleURL(QUrl(QStringLiteral("FIMBO://timeentry?time=1.5&note=Consulting&price=800"))));
    EXPECT_TRUE(center.handleURL(QUrl(QStringLiteral("db-abc123://2/token#state=x"))));
    EXPECT_FALSE(center.handleURL(QUrl(QStringLiteral("https://example.com/"))));
    EXPECT_FALSE(center.handleURL(QUrl(QStringLiteral("no scheme"))));
    ASSERT_EQ(integration.urls.size(), 1);
    EXPECT_EQ(integration.urls.first().host(), QStringLiteral("timeentry"));
    EXPECT_EQ(dropbox.urls.size(), 1);
    // "DB-abc123" is listed in lower case, and the list is sorted rather than in order of
    // registration.
    EXPECT_EQ(center.registeredSchemes(), (QStringList {"db-abc123", "fimbo"}));

    RecordingHandler declining(false);
    center.registerHandler(&declining, QStringLiteral("fimbo")); // replaces
    // The first handler's count stays at 1: the new one took its place, and its refusal does not
    // fall back to the old one.
    EXPECT_FALSE(center.handleURL(QUrl(QStringLiteral("fimbo://other"))));
    EXPECT_EQ(integration.urls.size(), 1);

    center.unregisterScheme(QStringLiteral("FIMBO"));
    EXPECT_EQ(center.handlerForScheme(QStringLiteral("fimbo")), nullptr);
    center.unregisterHandler(&dropbox);
    EXPECT_TRUE(center.registeredSchemes().isEmpty());
}

TEST(QKURLHandlingCenter, DestroyedHandlerLeavesTheRegistry)
{
    QKURLHandlingCenter center;
    auto handler = std::make_unique<RecordingHandler>();
    center.registerHandler(handler.get(), QStringLiteral("fimbo"));
    // The shared centre outlives this test, so an entry left behind would point to freed memory.
    QKURLHandlingCenter::shared().registerHandler(handler.get(), QStringLiteral("fimbo-test"));
    handler.reset();
    EXPECT_EQ(center.handlerForScheme(QStringLiteral("fimbo")), nullptr);
    EXPECT_EQ(QKURLHandlingCenter::shared().handlerForScheme(QStringLiteral("fimbo-test")), nullptr);
    EXPECT_FALSE(center.handleURL(QUrl(QStringLiteral("fimbo://timeentry"))));
}

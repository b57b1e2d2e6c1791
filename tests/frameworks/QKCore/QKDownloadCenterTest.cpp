/*
 * Exercises downloads against a local HTTP server, with no outside service involved. Each test
 * registers routes, asks the center for a URL and reads either the value or the error code out of
 * the returned result. Settings such as the timeout, size bound and redirect policy stay on the
 * center between calls, so their order within a test matters, and invalidating comes last.
 */
#include "QKCore/QKDownloadCenter.h"

#include "LocalHttpServer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace {

// Served by several tests. The line break inside the raw literal falls between two members, where
// JSON allows whitespace.
const QByteArray aresAnswer = R"({"ico":"27074358","obchodniJmeno":"Asseco Central Europe, a.s.",
    "sidlo":{"textovaAdresa":"Budějovická 778/3a, Michle, 14000 Praha 4"},"dic":"CZ27074358"})";

} // namespace

TEST(QKDownloadCenter, AnswersTheJsonObject)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("GET", "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/27074358",
        LocalHttpServer::Response::json(aresAnswer));
    // Declared before the center that holds its address, so it is destroyed after it.
    QNetworkAccessManager session;
    QKDownloadCenter center(QStringLiteral("ares.import"), &session);

    const QKResult<QVariantMap> answer = center.downloadJSON(
        server.url(QStringLiteral("/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/27074358")));
    ASSERT_TRUE(answer.ok()) << answer.error().debugDescription().toStdString();
    EXPECT_EQ(answer->value(QStringLiteral("obchodniJmeno")).toString(), QStringLiteral("Asseco Central Europe, a.s."));
    // The nested object arrives as a map inside the outer map's variant, hence toMap() before the
    // second lookup.
    EXPECT_EQ(answer->value(QStringLiteral("sidlo")).toMap().value(QStringLiteral("textovaAdresa")).toString(),
        QStringLiteral("Budějovická 778/3a, Michle, 14000 Praha 4"));
    // Stops the test on a wrong count, since first() below needs a non-empty list.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().header("accept"), QByteArray("application/json"));
}

TEST(QKDownloadCenter, ReportsEachKindOfFailure)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    // Cut off after the colon, so parsing fails; the array below parses but has the wrong top
    // level, which is a separate code.
    server.route("GET", "/bad", LocalHttpServer::Response::json("{\"obchodniJmeno\": "));
    server.route("GET", "/array", LocalHttpServer::Response::json("[1, 2]"));
    // The body is a valid object, so only the status 500 can make this a failure.
    server.route("GET", "/error", LocalHttpServer::Response::json("{\"kod\":\"CHYBA\"}", 500));
    server.route("GET", "/dropped", [](const LocalHttpServer::Request &) {
        LocalHttpServer::Response response;
        response.dropConnection = true;
        return response;
    });
    QKDownloadCenter center(QStringLiteral("test"));
    // The first path has no route and relies on the server's 404 for unknown paths, which is
    // checked again after the loop.
    const struct
    {
        const char *path;
        QKDownloadCenter::ErrorCode code;
    } cases[] = {
        {"/missing", QKDownloadCenter::HTTPError},
        {"/error", QKDownloadCenter::HTTPError},
        {"/bad", QKDownloadCenter::BadJSON},
        {"/array", QKDownloadCenter::NotAnObject},
        {"/dropped", QKDownloadCenter::NetworkError},
    };
    for (const auto &c : cases) {
        const QKResult<QVariantMap> answer = center.downloadJSON(server.url(QString::fromLatin1(c.path)));
        ASSERT_FALSE(answer.ok()) << c.path;
        EXPECT_EQ(answer.error().domain(), QKDownloadCenter::errorDomain());
        EXPECT_EQ(answer.error().code(), c.code) << c.path;
    }
    EXPECT_EQ(center.downloadJSON(server.url(QStringLiteral("/missing")))
                  .error()
                  .userInfo()
                  .value(QStringLiteral("statusCode")),
        QVariant(404));

    // Nobody listening any more.
    QUrl closed;
    {
        // Listens just long enough to obtain a real port. The server is destroyed at the end of
        // the block, so the saved URL points to a port that refuses connections.
        LocalHttpServer gone;
        ASSERT_TRUE(gone.listen());
        closed = gone.url(QStringLiteral("/x"));
    }
    EXPECT_EQ(center.downloadJSON(closed).error().code(), QKDownloadCenter::NetworkError);
    EXPECT_EQ(center.downloadJSON(QUrl(QStringLiteral("not a url"))).error().code(), QKDownloadCenter::InvalidURL);
    // The same URL gave NetworkError two lines up; after this call the center must report
    // Invalidated instead.
    center.invalidate();
    EXPECT_EQ(center.downloadJSON(closed).error().code(), QKDownloadCenter::Invalidated);
}

TEST(QKDownloadCenter, GivesUpAfterTheTimeout)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("GET", "/slow", LocalHttpServer::Response::json("{}").withDelay(3000));
    QKDownloadCenter center(QStringLiteral("test"));
    // The route answers after 3000 ms, so a 200 ms limit expires long before any reply.
    center.setTimeoutMilliseconds(200);
    QElapsedTimer clock;
    clock.start();
    const QKResult<QVariantMap> answer = center.downloadJSON(server.url(QStringLiteral("/slow")));
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().code(), QKDownloadCenter::TimedOut);
    // Below the 3000 ms delay, which proves that the call did not simply wait for the answer, with
    // ample room above 200 ms for a slow machine.
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST(QKDownloadCenter, WorksFromAPoolThreadWithTheMainThreadsSession)
{
    // As the contact creator uses it: on a background thread, with a session of the main thread.
    LocalHttpServer server(LocalHttpServer::Mode::OwnThread);
    ASSERT_TRUE(server.listen());
    server.route("GET", "/ares", LocalHttpServer::Response::json(aresAnswer));
    QNetworkAccessManager mainSession;
    // Empty until the pool thread emplaces the result.
    std::optional<QKResult<QVariantMap>> answer;
    std::atomic_bool done = false;
    QThreadPool::globalInstance()->start([&] {
        QKDownloadCenter center(QStringLiteral("ares.import"), &mainSession);
        answer.emplace(center.downloadJSON(server.url(QStringLiteral("/ares"))));
        center.invalidate();
        // Set last, so once the main thread sees it, the answer is complete and the center is no
        // longer in use.
        done = true;
    });
    // Keeps the main event loop running, which the session needs because it lives on this thread
    // while the pool thread waits for its download.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    ASSERT_TRUE(answer->ok()) << answer->error().debugDescription().toStdString();
    EXPECT_EQ((*answer)->value(QStringLiteral("dic")).toString(), QStringLiteral("CZ27074358"));
}

TEST(QKDownloadCenter, BoundsTheAnswerAndFollowsRedirectsOnlyWhenAllowed)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    // 5000 letters and two quotes make 5002 bytes, well over the bound of 1000 set below, while
    // the answer at /small fits under it.
    server.route("GET", "/big", LocalHttpServer::Response::json("\"" + QByteArray(5000, 'a') + "\""));
    server.route("GET", "/small", LocalHttpServer::Response::json(aresAnswer));
    server.route("GET", "/moved",
        LocalHttpServer::Response::text("", 302).withHeader(
            "Location", server.url(QStringLiteral("/small")).toEncoded()));
    server.route("GET", "/explained", LocalHttpServer::Response::json(R"({"kod":"NENALEZENO"})", 404));
    QKDownloadCenter center(QStringLiteral("test"));

    center.setMaximumSize(1000);
    // Raw data is requested so that size alone decides; as JSON, this body would be a string and
    // not an object.
    const QKResult<QByteArray> big = center.downloadData(server.url(QStringLiteral("/big")));
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error().code(), QKDownloadCenter::TooLarge);
    EXPECT_TRUE(center.downloadJSON(server.url(QStringLiteral("/small"))).ok()) << "within the bound";
    // A service's explanation comes with its error.
    EXPECT_EQ(
        center.downloadData(server.url(QStringLiteral("/explained"))).error().userInfo().value(QStringLiteral("body")),
        QVariant(QByteArray(R"({"kod":"NENALEZENO"})")));

    EXPECT_TRUE(center.downloadJSON(server.url(QStringLiteral("/moved"))).ok()) << "followed by default";
    center.setFollowsRedirects(false);
    // Drops the five requests made so far, so that the count below covers only the next download.
    server.clearRequests();
    const QKResult<QVariantMap> moved = center.downloadJSON(server.url(QStringLiteral("/moved")));
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error().code(), QKDownloadCenter::Redirected);
    // One request means that /moved was asked and its target /small was not; following the
    // redirect would have made two.
    EXPECT_EQ(server.requestCount(), 1);
}

/*
 * Checks the local HTTP server by sending it real requests through Qt's network client, once with
 * the server on the test's thread and once on its own. The helper sends one request and spins an
 * event loop until the reply finishes, so requests go out in sequence and a server on the same
 * thread can work meanwhile. The recorded requests are then compared in that order.
 */
#include "LocalHttpServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Answer
{
    int status = 0;
    QByteArray body;
    QByteArray header;
};

Answer send(QNetworkAccessManager &manager, const QByteArray &method, const QUrl &url, const QByteArray &body = {})
{
    QNetworkRequest request(url);
    request.setRawHeader("Dropbox-API-Arg", R"({"path":"/Firma.fimbo"})");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
    QEventLoop loop;
    // Connecting after the send is soon enough, because the reply finishes through the event loop
    // that starts below.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP response the status attribute is empty and becomes 0, which matches no
    // expected status.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
        reply->rawHeader("X-Answer")};
}

} // namespace

TEST(LocalHttpServer, RoutesRecordsAndAnswersOnBothThreadModes)
{
    for (const auto mode : {LocalHttpServer::Mode::CurrentThread, LocalHttpServer::Mode::OwnThread}) {
        LocalHttpServer server(mode);
        ASSERT_TRUE(server.listen());
        // The handler sends back the body size and a request header, so the answer itself proves
        // that both arrived whole.
        server.route("POST", "/2/files/upload", [](const LocalHttpServer::Request &request) {
            return LocalHttpServer::Response::json("{\"size\":" + QByteArray::number(request.body.size()) + "}")
                .withHeader("X-Answer", request.header("Dropbox-API-Arg"));
        });
        server.route("GET", "/a b", LocalHttpServer::Response::text("spaced"));

        QNetworkAccessManager manager; // one manager: the second request reuses the connection
        const Answer upload = send(
            manager, "POST", server.url(QStringLiteral("/2/files/upload?mode=overwrite")), QByteArray(100000, 'x'));
        EXPECT_EQ(upload.status, 200);
        EXPECT_EQ(upload.body, QByteArray("{\"size\":100000}"));
        EXPECT_EQ(upload.header, QByteArray(R"({"path":"/Firma.fimbo"})"));
        EXPECT_EQ(send(manager, "GET", server.url(QStringLiteral("/a%20b"))).body, QByteArray("spaced"));
        // The path has a route for POST but none for DELETE, hence 404. The request is recorded
        // all the same, which makes three.
        EXPECT_EQ(send(manager, "DELETE", server.url(QStringLiteral("/2/files/upload"))).status, 404);

        const QList<LocalHttpServer::Request> requests = server.requests();
        ASSERT_EQ(requests.size(), 3);
        EXPECT_EQ(requests.at(0).method, QByteArray("POST"));
        EXPECT_EQ(requests.at(0).path, QByteArray("/2/files/upload"));
        EXPECT_EQ(requests.at(0).query, QByteArray("mode=overwrite"));
        EXPECT_EQ(requests.at(0).body.size(), 100000);
        EXPECT_EQ(requests.at(1).path, QByteArray("/a b"));
        server.clearRequests();
        EXPECT_EQ(server.requestCount(), 0);
    }
}

/*
 * Drives the Dropbox client over real HTTP against a local test server, covering listings,
 * transfers, token refresh, back-off and the mapping of failures to error codes. Each helper turns
 * a completion into a future and waits for it, so a test reads as a plain sequence of calls. The
 * server shares its first tokens with the client, records the routes it served and can be
 * overridden to give faulty answers. The last tests need no server: they check header escaping and
 * which base addresses are accepted.
 */
#include "DropboxTestServer.h"

#include "FimboCore/dropbox/QKDropboxClient.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>

using Client = QKDropboxClient;

namespace {

// Whole seconds in UTC, because the dates in the JSON answers have no finer resolution and end in
// Z.
const QDateTime May12 = QDateTime(QDate(2015, 5, 12), QTime(15, 50, 38), Qt::UTC);

// Waits for a completion that arrives on the client's thread.
template <typename T> std::optional<T> await(std::future<T> &future)
{
    // Polls with a zero wait instead of blocking on the future, so the event loop of the test
    // thread keeps running and queued signals are still delivered. After 30 seconds the caller
    // gets an empty optional.
    if (!QTest::qWaitFor([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000))
        return std::nullopt;
    // get() empties the future, so each future can be awaited successfully only once.
    return future.get();
}

struct MetadataOutcome
{
    std::optional<Client::Metadata> metadata;
    QKError error;
};

struct ListingOutcome
{
    std::optional<Client::ListFolderResult> result;
    QKError error;
};

class DropboxClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.setTokens(QStringLiteral("access-0"), QStringLiteral("refresh-0"));
        ASSERT_TRUE(folder.isValid());
    }

    // The defaults suit most tests: a timeout of 30 seconds and a threshold of 150 MiB, far above
    // any test file, so uploads go in one request unless a test lowers it.
    std::unique_ptr<Client> makeClient(int timeoutMs = 30000, qint64 sessionThreshold = 150LL * 1024 * 1024)
    {
        Client::Configuration configuration;
        configuration.apiBaseURL = server.baseUrl();
        configuration.contentBaseURL = server.baseUrl();
        configuration.applicationKey = QStringLiteral("abcdefghijklmno");
        configuration.timeoutMs = timeoutMs;
        configuration.uploadSessionThreshold = sessionThreshold;
        // Tiny chunks let a test run through a whole upload session with a few bytes.
        configuration.uploadChunkSize = 4;
        // A Retry-After holds every later request; a second is enough to see it.
        configuration.maxRetryAfterSeconds = 1;
        // These must equal the tokens given to the server in SetUp, or the first request would
        // already be unauthorised.
        return std::make_unique<Client>(
            configuration, Client::Tokens {QStringLiteral("access-0"), QStringLiteral("refresh-0")});
    }

    ListingOutcome list(Client &client, const QString &path)
    {
        // The promise is shared with the completion, so an answer arriving after the wait has
        // timed out still finds it alive.
        auto promise = std::make_shared<std::promise<ListingOutcome>>();
        auto future = promise->get_future();
        client.listFolder(path, [promise](auto result, QKError error) { promise->set_value({result, error}); });
        // A timeout becomes an ordinary outcome without a result and with the error "no answer",
        // so tests need no separate check for it.
        return await(future).value_or(
            ListingOutcome {{}, QKError(QStringLiteral("test"), 0, QStringLiteral("no answer"))});
    }

    ListingOutcome listMore(Client &client, const QString &cursor)
    {
        auto promise = std::make_shared<std::promise<ListingOutcome>>();
        auto future = promise->get_future();
        client.listFolderContinue(cursor, [promise](auto result, QKError error) {
            promise->set_value({result, error});
        });
        return await(future).value_or(
            ListingOutcome {{}, QKError(QStringLiteral("test"), 0, QStringLiteral("no answer"))});
    }

    using MetadataCall = std::function<void(Client &, Client::MetadataCompletion)>;
    // Common path for the operations that answer with metadata. The operation starts the request
    // with the completion it is given, and this method waits for the answer.
    MetadataOutcome call(Client &client, const MetadataCall &operation)
    {
        auto promise = std::make_shared<std::promise<MetadataOutcome>>();
        auto future = promise->get_future();
        operation(client, [promise](auto metadata, QKError error) { promise->set_value({metadata, error}); });
        return await(future).value_or(
            MetadataOutcome {{}, QKError(QStringLiteral("test"), 0, QStringLiteral("no answer"))});
    }

    MetadataOutcome download(Client &client, const QString &path, const QString &destination)
    {
        // Capturing by reference works because call() runs the lambda at once and the arguments
        // live until it returns.
        return call(client, [&](Client &c, auto done) { c.download(path, destination, done); });
    }

    MetadataOutcome upload(Client &client, const QString &path, const QString &source)
    {
        return call(client, [&](Client &c, auto done) { c.upload(path, source, done); });
    }

    QString writeLocal(const QString &name, const QByteArray &bytes)
    {
        // Opening with WriteOnly truncates, so writing to an existing name replaces its contents.
        // The file is closed when it goes out of scope, and the bytes are on disk by the time the
        // caller uses the path.
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray readLocal(const QString &path)
    {
        QFile file(path);
        // The marker keeps a missing file distinguishable from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    DropboxTestServer server;
    // Removes itself and its contents at the end of each test, so no test sees the files of
    // another.
    QTemporaryDir folder;
};

TEST_F(DropboxClientTest, ListsAFolderPageByPage)
{
    server.putFile(QStringLiteral("/Firma.fimbo/Document.sqlite"), "abc", May12);
    server.putFile(QStringLiteral("/Firma.fimbo/Info.plist"), "<plist/>", May12.addSecs(60));
    server.putFolder(QStringLiteral("/Firma.fimbo/Přílohy"));
    // Three entries with two to a page give a page of two with hasMore set, then a page of one
    // without it.
    server.setPageSize(2);
    auto client = makeClient();

    const ListingOutcome first = list(*client, QStringLiteral("/Firma.fimbo"));
    ASSERT_TRUE(first.result) << first.error.debugDescription().toStdString();
    EXPECT_TRUE(first.result->hasMore);
    EXPECT_EQ(first.result->entries.size(), 2);
    const ListingOutcome second = listMore(*client, first.result->cursor);
    ASSERT_TRUE(second.result) << second.error.debugDescription().toStdString();
    EXPECT_FALSE(second.result->hasMore);

    // Collected by name, so the test does not depend on which entry lands on which page.
    QMap<QString, Client::Metadata> byName;
    for (const auto &entry : first.result->entries + second.result->entries)
        byName.insert(entry.name, entry);
    ASSERT_EQ(byName.size(), 3);
    EXPECT_EQ(byName.value(QStringLiteral("Přílohy")).kind, Client::Metadata::Folder);
    EXPECT_EQ(byName.value(QStringLiteral("Document.sqlite")).kind, Client::Metadata::File);
    EXPECT_EQ(byName.value(QStringLiteral("Document.sqlite")).serverModified, May12);
    EXPECT_EQ(byName.value(QStringLiteral("Info.plist")).serverModified, May12.addSecs(60));
    // "<plist/>" is 8 bytes long.
    EXPECT_EQ(byName.value(QStringLiteral("Info.plist")).size, 8);
    EXPECT_EQ(server.problems(), QStringList());

    const ListingOutcome missing = list(*client, QStringLiteral("/Nic"));
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(missing.error.code(), Client::EndpointError);
    // The tag is only the outermost one, "path"; the precise reason, not_found, appears in the
    // summary.
    EXPECT_EQ(missing.error.userInfo().value(QStringLiteral("errorTag")).toString(), QStringLiteral("path"));
    EXPECT_EQ(
        missing.error.userInfo().value(QStringLiteral("errorSummary")).toString(), QStringLiteral("path/not_found/"));
}

TEST_F(DropboxClientTest, UploadsAndDownloadsNamesOutsideASCII)
{
    auto client = makeClient();
    const QString remote = QStringLiteral("/Účetní firma.fimbo/Doklad ž 😀.sqlite");
    // The explicit length keeps the terminating zero byte in the data: the text has 15 characters
    // and the constructor would otherwise stop there. With the 3000 bytes that follow, the file
    // has 3016, and a transfer that treated it as text would cut it short.
    const QByteArray bytes = QByteArray("SQLite format 3\0", 16) + QByteArray(3000, 'x');
    const MetadataOutcome up = upload(*client, remote, writeLocal(QStringLiteral("up.sqlite"), bytes));
    ASSERT_TRUE(up.metadata) << up.error.debugDescription().toStdString();
    EXPECT_TRUE(up.metadata->serverModified.isValid());
    ASSERT_TRUE(server.file(remote));
    EXPECT_EQ(server.file(remote)->content, bytes);

    const QString destination = folder.filePath(QStringLiteral("down.sqlite"));
    const MetadataOutcome down = download(*client, remote, destination);
    ASSERT_TRUE(down.metadata) << down.error.debugDescription().toStdString();
    // Nothing changed the file in between, so both answers must describe the same version.
    EXPECT_EQ(down.metadata->serverModified, up.metadata->serverModified);
    EXPECT_EQ(readLocal(destination), bytes);

    const MetadataOutcome created
        = call(*client, [](Client &c, auto done) { c.createFolder(QStringLiteral("/Nová složka"), done); });
    ASSERT_TRUE(created.metadata) << created.error.debugDescription().toStdString();
    EXPECT_EQ(created.metadata->kind, Client::Metadata::Folder);
    EXPECT_TRUE(server.folders().contains(QStringLiteral("/Nová složka")));
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxClientTest, LargeFilesGoUpInAnUploadSession)
{
    auto client = makeClient(30000, 10);
    const QByteArray bytes = "0123456789abcdefghijklm"; // 23 bytes in chunks of 4
    const MetadataOutcome up
        = upload(*client, QStringLiteral("/big.bin"), writeLocal(QStringLiteral("big.bin"), bytes));
    ASSERT_TRUE(up.metadata) << up.error.debugDescription().toStdString();
    ASSERT_TRUE(server.file(QStringLiteral("/big.bin")));
    EXPECT_EQ(server.file(QStringLiteral("/big.bin"))->content, bytes);
    const QStringList routes = server.routes();
    EXPECT_EQ(routes.first(), QStringLiteral("files/upload_session/start"));
    // 23 bytes make five pieces of 4 and a last one of 3. The start and the finish carry one piece
    // each, which leaves four for append_v2.
    EXPECT_EQ(routes.count(QStringLiteral("files/upload_session/append_v2")), 4);
    EXPECT_EQ(routes.last(), QStringLiteral("files/upload_session/finish"));
    EXPECT_FALSE(routes.contains(QStringLiteral("files/upload")));
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxClientTest, AFailedDownloadLeavesTheOldFileAndNoTemporaryFile)
{
    server.putFile(QStringLiteral("/a.sqlite"), "new contents", May12);
    // The announced size of 12 is exactly the length of "new contents"; the cases below send more
    // or less than that.
    const QByteArray goodResult
        = R"({".tag":"file","name":"a.sqlite","size":12,"server_modified":"2015-05-12T15:50:38Z"})";
    // The answer is a function so that each response is built when the request arrives.
    struct Case
    {
        const char *name;
        std::function<LocalHttpServer::Response()> answer;
        int code;
    };
    const QList<Case> cases {
        {"body longer than the announced size",
            [&] {
                return LocalHttpServer::Response::text("new contents and more")
                    .withHeader("Dropbox-API-Result", goodResult);
            },
            Client::TruncatedTransferError},
        {"body shorter than the announced size",
            [&] { return LocalHttpServer::Response::text("new").withHeader("Dropbox-API-Result", goodResult); },
            Client::TruncatedTransferError},
        {"connection cut after the head",
            [&] {
                // Only 3 of the 5000 promised bytes arrive. The client goes on waiting for the
                // rest, so the expected error is the timeout and not a truncated transfer.
                return LocalHttpServer::Response::text("new")
                    .withHeader("Content-Length", "5000")
                    .withHeader("Dropbox-API-Result", goodResult);
            },
            Client::TimeoutError},
        {"dropped connection",
            [] {
                LocalHttpServer::Response response;
                response.dropConnection = true;
                return response;
            },
            Client::NetworkError},
        {"no result header", [] { return LocalHttpServer::Response::text("new contents"); },
            Client::MalformedAnswerError},
        {"file not found",
            [] {
                // The endpoint's own failures come as status 409 with a JSON body, and no file
                // contents follow.
                return LocalHttpServer::Response::json(
                    R"({"error_summary":"path/not_found/..","error":{".tag":"path","path":{".tag":"not_found"}}})",
                    409);
            },
            Client::EndpointError},
    };
    // The incomplete answer above runs into this timeout; 1.5 seconds keeps the test short and
    // stays far below the 30 seconds await() allows.
    auto client = makeClient(1500);
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Puts the old contents back before every case, so a file damaged by one case cannot hide
        // or cause a failure in the next.
        const QString destination = writeLocal(QStringLiteral("a.sqlite"), "old contents");
        server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            if (request.path == "/2/files/download")
                return testCase.answer();
            // An empty optional hands the request back to the server's normal handling, so only
            // downloads are replaced.
            return std::nullopt;
        });
        const MetadataOutcome outcome = download(*client, QStringLiteral("/a.sqlite"), destination);
        EXPECT_FALSE(outcome.metadata);
        EXPECT_EQ(outcome.error.code(), testCase.code) << outcome.error.debugDescription().toStdString();
        // The old file may be replaced only after the whole download has been verified; until then
        // its contents must stay as they were.
        EXPECT_EQ(readLocal(destination), "old contents");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("a.sqlite")});
    }
}

TEST_F(DropboxClientTest, AnswersBecomeErrorsWithADescription)
{
    struct Case
    {
        const char *name;
        LocalHttpServer::Response answer;
        int code;
        // A null summary means that the case does not check one.
        QString summary;
    };
    // The answer is well formed and merely late: 20 seconds against a client timeout of 2, yet
    // within the 30 seconds of await(), so the client has to give up by itself.
    auto stalled = LocalHttpServer::Response::json(R"({"entries":[],"cursor":"c","has_more":false})").withDelay(20000);
    const QList<Case> cases {
        {"bad input", LocalHttpServer::Response::text("Error in call to API function", 400), Client::BadInputError,
            QStringLiteral("Error in call to API function")},
        {"endpoint error",
            LocalHttpServer::Response::json(
                R"({"error_summary":"path/malformed_path/","error":{".tag":"path","path":{".tag":"malformed_path"}}})",
                409),
            Client::EndpointError, QStringLiteral("path/malformed_path/")},
        {"rate limit",
            LocalHttpServer::Response::json(
                R"({"error_summary":"too_many_requests/","error":{"reason":{".tag":"too_many_requests"},"retry_after":3}})",
                429)
                .withHeader("Retry-After", "7"),
            Client::RateLimitError, QStringLiteral("too_many_requests/")},
        {"server error", LocalHttpServer::Response::text("Internal Server Error", 503), Client::ServerError,
            QStringLiteral("Internal Server Error")},
        {"malformed JSON", LocalHttpServer::Response::json(R"({"entries":[{".tag":"file",)"),
            Client::MalformedAnswerError, {}},
        {"listing of another shape", LocalHttpServer::Response::json(R"({"entries":{},"cursor":1})"),
            Client::MalformedAnswerError, {}},
        {"stalled server", stalled, Client::TimeoutError, {}},
    };
    auto client = makeClient(2000);
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        server.setOverride([&](const LocalHttpServer::Request &) -> std::optional<LocalHttpServer::Response> {
            return testCase.answer;
        });
        const ListingOutcome outcome = list(*client, QString());
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.error.code(), testCase.code) << outcome.error.debugDescription().toStdString();
        // Whatever the cause, the user needs some text, even where the server sent no summary.
        EXPECT_FALSE(outcome.error.localizedDescription().isEmpty());
        if (!testCase.summary.isNull()) {
            EXPECT_EQ(outcome.error.userInfo().value(QStringLiteral("errorSummary")).toString(), testCase.summary);
        }
        if (testCase.code == Client::RateLimitError) {
            EXPECT_EQ(outcome.error.userInfo().value(QStringLiteral("retryAfter")).toInt(), 7);
        }
    }

    // Nobody listening at all: a port that was just given up.
    QUrl closed;
    {
        // The inner block destroys the server and thereby closes its port; only the address
        // survives, so connecting to it is refused.
        LocalHttpServer gone;
        ASSERT_TRUE(gone.listen());
        closed = gone.baseUrl();
    }
    Client::Configuration configuration = client->configuration();
    configuration.apiBaseURL = closed;
    // A separate client with the same tokens and only the API address changed, so the error can
    // come from nothing but the connection.
    Client unreachable(configuration, client->tokens());
    EXPECT_EQ(list(unreachable, QString()).error.code(), Client::NetworkError);
}

TEST_F(DropboxClientTest, ARetryAfterHoldsEveryFollowingRequestUntilTheAnnouncedTime)
{
    // Each case triggers one limited answer and then measures how long the following requests are
    // held back.
    struct Case
    {
        const char *name;
        int status;
        int retryAfter; // announced; the client's cap is one second
    };
    const QList<Case> cases {
        {"rate limit", 429, 1},
        {"busy server", 503, 1},
        {"an hour asked, the cap waited", 429, 3600},
    };
    server.putFolder(QStringLiteral("/a"));
    auto client = makeClient();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Also empties the log, which is why each round can count its requests from zero.
        server.clearRoutes();
        // One request only is refused, so the two that follow are answered normally once the
        // client lets them through.
        server.answerRateLimited(1, testCase.retryAfter, testCase.status);
        const ListingOutcome limited = list(*client, QString());
        // The limited request itself is not repeated by the client; it fails and leaves the retry
        // to the caller.
        ASSERT_FALSE(limited.result);
        // The error carries the full announced time, 3600 in the last case, although the client
        // holds requests for its cap of one second.
        EXPECT_EQ(limited.error.userInfo().value(QStringLiteral("retryAfter")).toInt(), testCase.retryAfter);

        // Two requests asked at once both wait for the one shared back-off, then go through.
        auto first = std::make_shared<std::promise<ListingOutcome>>();
        auto second = std::make_shared<std::promise<MetadataOutcome>>();
        auto firstDone = first->get_future();
        auto secondDone = second->get_future();
        client->listFolder(QStringLiteral("/a"), [first](auto result, QKError error) {
            first->set_value({result, error});
        });
        client->createFolder(
            QStringLiteral("/") + QLatin1String(testCase.name), [second](auto metadata, QKError error) {
                second->set_value({metadata, error});
            });
        const auto listed = await(firstDone);
        const auto created = await(secondDone);
        ASSERT_TRUE(listed && created);
        EXPECT_TRUE(listed->result) << listed->error.debugDescription().toStdString();
        EXPECT_TRUE(created->metadata) << created->error.debugDescription().toStdString();

        const QList<DropboxTestServer::LoggedRequest> log = server.log();
        // One refused request and two later ones. A fourth entry would mean that the client had
        // retried or probed during the back-off.
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[0].status, testCase.status);
        // The two requests may arrive in either order, so both get the same checks.
        for (int i : {1, 2}) {
            EXPECT_EQ(log[i].status, 200);
            // Measured on the server, from sending the refusal to the next arrival. The hold is
            // one second in every case, and 50 ms are left for timer inaccuracy.
            EXPECT_GE(log[i].arrivedMs - log[0].answeredMs, 950) << log[i].route.toStdString();
        }
    }
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxClientTest, AnExpiredAccessTokenIsRefreshedOnceAndTheRequestSentAgain)
{
    server.putFile(QStringLiteral("/a.sqlite"), "abc", May12);
    auto client = makeClient();
    // The spy has to exist before the request, since the refresh emits the signal while the
    // request is being handled.
    QSignalSpy changed(client.get(), &Client::tokensChanged);
    server.expireAccessToken();

    const ListingOutcome outcome = list(*client, QString());
    ASSERT_TRUE(outcome.result) << outcome.error.debugDescription().toStdString();
    // The order shows the whole recovery: the refused listing, the refresh, then the same listing
    // again, with the caller seeing only the final success.
    EXPECT_EQ(server.routes(),
        (QStringList {
            QStringLiteral("files/list_folder"), QStringLiteral("oauth2/token"), QStringLiteral("files/list_folder")}));
    EXPECT_EQ(client->tokens().accessToken, server.accessToken());
    // A refresh replaces the access token alone; the refresh token has to be carried over, or the
    // next expiry could not be recovered from.
    EXPECT_EQ(client->tokens().refreshToken, QStringLiteral("refresh-0"));
    // The signal may reach this thread later than the listing's completion, so it is waited for
    // instead of being read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, 10000));
    EXPECT_EQ(changed.first().first().value<Client::Tokens>().accessToken, server.accessToken());

    // A server that keeps refusing the new token gets one refresh, not a loop.
    server.clearRoutes();
    // Only the listing is refused; the token route still works, so each refresh succeeds and
    // nothing but the client's own limit ends the sequence.
    server.setOverride([](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (request.path == "/2/files/list_folder")
            return LocalHttpServer::Response::json(
                R"({"error_summary":"invalid_access_token/","error":{".tag":"invalid_access_token"}})", 401);
        return std::nullopt;
    });
    const ListingOutcome refused = list(*client, QString());
    // AuthorizationError is the answer when a fresh token is refused too, as opposed to
    // NotAuthorizedError, which stands for having no usable tokens.
    EXPECT_EQ(refused.error.code(), Client::AuthorizationError);
    EXPECT_EQ(server.routes().count(QStringLiteral("oauth2/token")), 1);
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxClientTest, ARevokedRefreshTokenLeavesTheClientUnauthorised)
{
    auto client = makeClient();
    QSignalSpy changed(client.get(), &Client::tokensChanged);
    server.revokeRefreshToken();
    const ListingOutcome outcome = list(*client, QString());
    EXPECT_EQ(outcome.error.code(), Client::NotAuthorizedError);
    // When the refresh fails because the token was revoked, the client drops both tokens and
    // announces it once, so that listeners can forget their copies as well.
    EXPECT_FALSE(client->hasTokens());
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, 10000));

    server.clearRoutes();
    EXPECT_EQ(list(*client, QString()).error.code(), Client::NotAuthorizedError);
    EXPECT_EQ(server.routes(), QStringList()); // nothing sent without tokens
}

TEST_F(DropboxClientTest, RevokingForgetsTheTokens)
{
    auto client = makeClient();
    auto promise = std::make_shared<std::promise<QKError>>();
    auto future = promise->get_future();
    client->revokeToken([promise](QKError error) { promise->set_value(error); });
    // Two levels to tell apart: an empty optional means that no answer came, while a null error
    // inside it means success.
    const auto error = await(future);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isNull()) << error->debugDescription().toStdString();
    EXPECT_FALSE(client->hasTokens());
    EXPECT_TRUE(server.accessToken().isEmpty());
    EXPECT_EQ(server.problems(), QStringList());
}

TEST(DropboxClient, HeaderArgumentsEscapeEverythingOutsidePrintableASCII)
{
    // HTTP headers carry only ASCII reliably, so the path is escaped as JSON. The input covers
    // accented letters, the control character 0x7f, which is ASCII but not printable, a character
    // beyond 16 bits and a quotation mark.
    const QByteArray header
        = QKDropboxClient::headerSafeJson(QJsonObject {{QStringLiteral("path"), QStringLiteral("/Účet ž\x7f😀\"")}});
    EXPECT_EQ(header, QByteArray(R"({"path":"/\u00da\u010det \u017e\u007f\ud83d\ude00\""})"));
}

TEST(DropboxClient, OnlyHttpsOrTheLoopbackAddressIsUsed)
{
    // Plain HTTP is allowed for the loopback addresses alone, in IPv4 and IPv6 form. Being local
    // is not enough by itself, as the ftp case shows, and an empty address is refused too.
    const QList<QPair<const char *, bool>> cases {
        {"https://api.dropboxapi.com", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080", true},
        {"http://api.dropboxapi.com", false},
        {"http://192.0.2.1", false},
        {"ftp://127.0.0.1", false},
        {"", false},
    };
    // checkBaseURL returns an error, so a null one means that the address is accepted.
    for (const auto &[url, accepted] : cases)
        EXPECT_EQ(QKDropboxClient::checkBaseURL(QUrl(QString::fromLatin1(url))).isNull(), accepted) << url;
}

TEST(DropboxClient, AnInsecureBaseIsRefusedBeforeAnythingIsSent)
{
    QKDropboxClient::Configuration configuration;
    // The .example domain is reserved and has no real host. Had the client tried to connect, the
    // result would be a network error instead of InsecureURLError.
    configuration.apiBaseURL = QUrl(QStringLiteral("http://dropbox.example"));
    // Tokens are supplied so that the refusal cannot be put down to missing ones.
    QKDropboxClient client(configuration, {QStringLiteral("a"), QStringLiteral("r")});
    auto promise = std::make_shared<std::promise<QKError>>();
    auto future = promise->get_future();
    client.listFolder(QString(), [promise](auto, QKError error) { promise->set_value(error); });
    const auto error = await(future);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), QKDropboxClient::InsecureURLError);
}

} // namespace

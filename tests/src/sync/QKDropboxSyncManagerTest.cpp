/*
 * Runs the Dropbox sync engine against a local test server and a temporary folder, then compares
 * three views of each pass: the mirror on disk, the requests the server logged and the engine's
 * own records. Tests seed the server or the mirror, call start() for a fresh engine and its first
 * pass, then pass() for each further one, so every step begins from a settled state. Overrides
 * replace chosen server answers to provoke failures. Engines of one test share the support folder,
 * so a second start() tests what the setup file carried over.
 */
#include "DropboxTestServer.h"

#include "FimboCore/dropbox/QKDropboxClient.h"
#include "FimboCore/store/QKStoreLock.h"
#include "QKCore/QKPropertyList.h"
#include "sync/QKDropboxSyncManager.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>

namespace {

// A fixed UTC instant, equal to the "2026-03-01T12:00:00Z" written out in the JSON answers below.
// Tests express newer server copies as offsets from it, so no result depends on the clock or the
// local time zone.
const QDateTime Noon = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC);

// Collects the documents the engine announces. The list is guarded by a mutex so that it can be
// read while a callback is adding to it, and documents() hands out a copy taken under the lock.
class Delegate : public QKApplicationSyncManagerDelegate
{
public:
    void applicationSyncManagerDidFindNewDocuments(QKApplicationSyncManager *, const QList<QUrl> &urls) override
    {
        QMutexLocker locker(&mutex);
        found += urls;
    }
    QList<QUrl> documents()
    {
        QMutexLocker locker(&mutex);
        return found;
    }
    QMutex mutex;
    QList<QUrl> found;
};

// Owns one server, one client and one support folder per test, while the engine can be replaced in
// mid-test. Members are destroyed in reverse order of declaration, so the engine goes before the
// client and delegate whose raw pointers it was given, and the temporary folder goes last.
class DropboxSyncManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(support.isValid());
        ASSERT_TRUE(server.listen());
        // The same pair is given to the client below; the two must match for its requests to be
        // accepted.
        server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
        QKDropboxClient::Configuration configuration;
        configuration.apiBaseURL = server.baseUrl();
        configuration.contentBaseURL = server.baseUrl();
        configuration.applicationKey = QStringLiteral("abcdefghijklmno");
        // Bounds the stalled answers further down: the server holds those for 20,000 ms, so the
        // client gives up after 3,000 ms, well inside the 30,000 ms a test waits for a pass.
        configuration.timeoutMs = 3000;
        client = std::make_unique<QKDropboxClient>(
            configuration, QKDropboxClient::Tokens {QStringLiteral("access"), QStringLiteral("refresh")});
    }

    // Starts the engine (its first pass runs at once) and waits for that pass.
    void start()
    {
        QKDropboxSyncManager::Options options;
        options.supportFolder = support.path();
        options.pageWaitMs = 0;
        // One hour, longer than any wait here, so that passes come from start() and syncNow() and
        // the request counts stay exact.
        options.intervalMs = 3600 * 1000;
        // The old engine has to go before the counter is cleared, or a late signal from it could
        // be taken for the new engine's first pass.
        engine.reset();
        passes = 0;
        engine = std::make_unique<QKDropboxSyncManager>(QStringLiteral("Fimbo"), client.get(), &delegate, options);
        engine->setDocumentPathExtensions({QStringLiteral("fimbo")});
        // The direct connection runs the lambda in whichever thread emits the signal, without
        // needing an event loop there, which is why the counter is atomic.
        QObject::connect(
            engine.get(), &QKDropboxSyncManager::syncPassFinished, engine.get(), [this] { ++passes; },
            Qt::DirectConnection);
        waitForPass(0);
    }

    // Waits until the counter has risen above the given value and the engine reports no sync
    // running; both are needed, as the signal alone could arrive before the engine has settled.
    // qWaitFor keeps processing events meanwhile. A timeout fails the test but leaves only this
    // function, so the caller's next lines still run.
    void waitForPass(int before)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return passes > before && engine->syncCounter() == 0; }, 30000));
    }

    void pass()
    {
        // Taken before syncNow(), so that a pass which ends before the wait begins is still
        // noticed.
        const int before = passes;
        engine->syncNow();
        waitForPass(before);
    }

    // Maps a server path to its place on disk. The path starts with a slash, as on the server, so
    // one string such as "/Firma.fimbo/Document.sqlite" serves for both sides.
    QString mirror(const QString &path = QString()) const
    {
        return support.path() + QStringLiteral("/DropBox.sync/Contents") + path;
    }

    // A file that can't be opened gives "<missing>" and not an empty array, so a comparison tells
    // an absent file from an empty one.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Counts download requests since the last clearRoutes(), so a test clears the log first when
    // it wants the number for one pass.
    int downloads() const { return int(server.routes().count(QStringLiteral("files/download"))); }

    QTemporaryDir support;
    DropboxTestServer server;
    std::unique_ptr<QKDropboxClient> client;
    Delegate delegate;
    std::unique_ptr<QKDropboxSyncManager> engine;
    std::atomic<int> passes {0};
};

TEST_F(DropboxSyncManagerTest, TheFirstPassDownloadsEverythingAndTheSecondNothing)
{
    // Forces paging: /Firma.fimbo holds two files and one folder, three entries against a page of
    // two, so its listing needs at least one continue request. The root, with two folders, fits in
    // one page.
    server.setPageSize(2);
    server.putFile(QStringLiteral("/Firma.fimbo/Document.sqlite"), "book", Noon);
    server.putFile(QStringLiteral("/Firma.fimbo/Info.plist"), "info", Noon);
    server.putFile(QStringLiteral("/Firma.fimbo/Přílohy/smlouva.pdf"), "pdf", Noon);
    server.putFile(QStringLiteral("/Druhá.fimbo/Document.sqlite"), "second", Noon);
    start();

    EXPECT_EQ(read(mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"))), "book");
    EXPECT_EQ(read(mirror(QStringLiteral("/Firma.fimbo/Přílohy/smlouva.pdf"))), "pdf");
    EXPECT_EQ(read(mirror(QStringLiteral("/Druhá.fimbo/Document.sqlite"))), "second");
    EXPECT_EQ(downloads(), 4);
    EXPECT_GT(server.routes().count(QStringLiteral("files/list_folder/continue")), 0);
    EXPECT_EQ(engine->modificationDates().value(QStringLiteral("/Firma.fimbo/Info.plist")), Noon);
    // Polled because the announcements may come after the pass has been counted. Four files lie in
    // two .fimbo folders, and it is the folders that are reported, hence 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.documents().size() == 2; }, 10000));
    EXPECT_EQ(server.problems(), QStringList());

    // The owner's only.
    EXPECT_EQ(QFileInfo(support.path() + QStringLiteral("/DropBox.sync")).permissions() & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(engine->setupFilePath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    server.clearRoutes();
    pass();
    EXPECT_EQ(downloads(), 0);

    // A later server date is downloaded again, an equal one is not; a new engine starts from the setup file.
    server.putFile(QStringLiteral("/Firma.fimbo/Document.sqlite"), "book v2", Noon.addSecs(30));
    // The content differs but the date doesn't, which shows that the date decides: the mirror
    // keeps "info" and the pass makes one download, not two.
    server.putFile(QStringLiteral("/Firma.fimbo/Info.plist"), "info changed, same date", Noon);
    server.clearRoutes();
    start();
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(read(mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"))), "book v2");
    EXPECT_EQ(read(mirror(QStringLiteral("/Firma.fimbo/Info.plist"))), "info");
}

TEST_F(DropboxSyncManagerTest, NamesFromTheServerNeverLeaveTheMirror)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QDir().mkpath(mirror());
    // A link inside the mirror that points outside it. The listing below offers a folder of the
    // same name, so following it would put files in the outside folder.
    ASSERT_TRUE(QFile::link(outside.path(), mirror(QStringLiteral("/link"))));
    const QByteArray entries = R"({"entries":[
        {".tag":"file","name":"..","server_modified":"2026-03-01T12:00:00Z","size":1},
        {".tag":"file","name":"../../escape","server_modified":"2026-03-01T12:00:00Z","size":1},
        {".tag":"file","name":"a/b","server_modified":"2026-03-01T12:00:00Z","size":1},
        {".tag":"file","name":"","server_modified":"2026-03-01T12:00:00Z","size":1},
        {".tag":"folder","name":"."},
        {".tag":"folder","name":"link"},
        {".tag":"file","name":"nul\u0000x","server_modified":"2026-03-01T12:00:00Z","size":1},
        {".tag":"file","name":"ok.txt","server_modified":"2026-03-01T12:00:00Z","size":1}
        ],"cursor":"c","has_more":false})";
    server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (request.path == "/2/files/list_folder" && request.body.contains(R"("path":"")"))
            return LocalHttpServer::Response::json(entries);
        // Any download succeeds with "x", so a bad name that got through would really be written
        // and show up in the checks, and not fail for want of a server file.
        if (request.path == "/2/files/download")
            return LocalHttpServer::Response::text("x").withHeader("Dropbox-API-Result",
                R"({".tag":"file","name":"f","size":1,"server_modified":"2026-03-01T12:00:00Z"})");
        return std::nullopt;
    });
    start();
    EXPECT_EQ(read(mirror(QStringLiteral("/ok.txt"))), "x");
    EXPECT_EQ(downloads(), 1);
    EXPECT_FALSE(server.routes().contains(QStringLiteral("files/list_folder/continue")));
    EXPECT_EQ(server.routes().count(QStringLiteral("files/list_folder")), 1); // "." and the link not listed
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // From DropBox.sync/Contents, "../../escape" climbs two levels and would land exactly here.
    EXPECT_FALSE(QFile::exists(support.path() + QStringLiteral("/escape")));
}

TEST_F(DropboxSyncManagerTest, AFailedUploadIsQueuedSavedAndRetriedByTheNextPass)
{
    start();
    const QString book = mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"));
    write(book, "local book");
    std::atomic<bool> failing {true};
    server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (failing && request.path == "/2/files/upload")
            return LocalHttpServer::Response::text("busy", 503);
        return std::nullopt;
    });
    // The folder is reported, not the file, yet the queue must end up holding the path of the file
    // that failed, as the comparison with the saved list shows.
    engine->didUpdateFile(QUrl::fromLocalFile(mirror(QStringLiteral("/Firma.fimbo"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->failedFileUploads().size() == 1; }, 30000));
    EXPECT_TRUE(server.folders().contains(QStringLiteral("/Firma.fimbo"))); // the folder was made first

    // The queue survives the engine; an entry outside the mirror in the setup file is dropped.
    engine.reset();
    QKResult<QVariant> setup
        = QKPropertyList::readFile(support.path() + QStringLiteral("/DropBox.sync/Setup_Fimbo.plist"));
    ASSERT_TRUE(setup.ok());
    QVariantMap map = setup.value().toMap();
    QVariantList queue = map.value(QStringLiteral("QKDropboxSetupFailedUploads")).toList();
    ASSERT_EQ(queue, QVariantList {book});
    queue.append(QStringLiteral("/etc/passwd"));
    // Begins with the mirror's path but resolves to the setup file one level above it, so a plain
    // prefix comparison would let it through.
    queue.append(mirror(QStringLiteral("/../Setup_Fimbo.plist")));
    map.insert(QStringLiteral("QKDropboxSetupFailedUploads"), queue);
    ASSERT_TRUE(
        QKPropertyList::writeFile(map, support.path() + QStringLiteral("/DropBox.sync/Setup_Fimbo.plist")).isNull());

    failing = false;
    start(); // its first pass retries the queue
    // The retried upload may outlast the pass that began it, so the result is polled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.file(QStringLiteral("/Firma.fimbo/Document.sqlite")).has_value(); }, 30000));
    EXPECT_EQ(server.file(QStringLiteral("/Firma.fimbo/Document.sqlite"))->content, "local book");
    // Empty means both that the real entry was sent and that the two added ones were not kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->failedFileUploads().isEmpty(); }, 30000));
    EXPECT_FALSE(server.file(QStringLiteral("/etc/passwd")));
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxSyncManagerTest, AChangeDuringItsUploadGoesUpWhenThatUploadEnds)
{
    start();
    const QString book = mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"));
    std::atomic<int> uploads {0};
    server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        // The counter is raised only for upload requests, since && stops at a different path. The
        // first upload sees 0 and gets a made-up answer 300 ms late; the second sees 1 and goes on
        // to the server, which stores it.
        if (request.path == "/2/files/upload" && uploads++ == 0)
            return LocalHttpServer::Response::json(
                R"({".tag":"file","name":"Document.sqlite","size":2,"server_modified":"2026-03-01T12:00:00Z"})")
                .withDelay(300);
        return std::nullopt;
    });
    write(book, "v1");
    engine->didUpdateFile(QUrl::fromLocalFile(book));
    // Changed and reported again while the first answer is being held back. The engine has to
    // remember this and send once more, or "v2" would never reach the server.
    write(book, "v2");
    engine->didUpdateFile(QUrl::fromLocalFile(book));
    ASSERT_TRUE(engine->hasTransfersInFlight());
    std::atomic<int> finished {0};
    QObject::connect(
        engine.get(), &QKDropboxSyncManager::transfersFinished, engine.get(), [&] { ++finished; },
        Qt::DirectConnection);
    // The engine must count as busy across the gap between the two uploads; if it went idle after
    // the first, this wait would end early and the count of 2 would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->hasTransfersInFlight(); }, 30000));
    EXPECT_EQ(uploads, 2);
    ASSERT_TRUE(server.file(QStringLiteral("/Firma.fimbo/Document.sqlite")));
    EXPECT_EQ(server.file(QStringLiteral("/Firma.fimbo/Document.sqlite"))->content, "v2");
    EXPECT_TRUE(engine->failedFileUploads().isEmpty());
    // Polled since the signal may follow the change of state. A signal after each upload would
    // take the counter to 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 30000)) << "told once, after the last";
}

TEST_F(DropboxSyncManagerTest, BadAnswersEndThePassWithNothingHalfWritten)
{
    using Response = LocalHttpServer::Response;
    server.putFile(QStringLiteral("/Firma.fimbo/Document.sqlite"), "book", Noon);
    start();
    // Newer than the mirror's copy and never fetched successfully inside the loop, so each case
    // with a working listing attempts the download again.
    server.putFile(QStringLiteral("/Firma.fimbo/Document.sqlite"), "book v2 that is cut", Noon.addSecs(60));
    // The size, 19, is the length of "book v2 that is cut". It is the yardstick for the short body
    // and for the one that runs on past it.
    const QByteArray result = R"({".tag":"file","name":"Document.sqlite","size":19})";
    // 100,000 entries of a kind the engine skips: one page, handled whole.
    QByteArray huge = R"({"cursor":"c","has_more":false,"entries":[)";
    for (int i = 0; i < 100000; ++i)
        huge += (i ? "," : "") + QByteArray(R"({".tag":"deleted","name":"gone)") + QByteArray::number(i) + R"("})";
    huge += "]}";
    struct Case
    {
        const char *name;
        QByteArray route;
        Response answer;
    };
    const QList<Case> cases {
        {"malformed JSON", "/2/files/list_folder", Response::json(R"({"entries":[{".tag":"fol)")},
        {"download cut short", "/2/files/download",
            Response::text("book v2").withHeader("Content-Length", "900").withHeader("Dropbox-API-Result", result)},
        {"body larger than announced", "/2/files/download",
            Response::text("book v2 that is cut, and then some more").withHeader("Dropbox-API-Result", result)},
        {"stalled listing", "/2/files/list_folder", Response::json(R"({"entries":[]})").withDelay(20000)},
        {"stalled download", "/2/files/download", Response::text("book v2").withDelay(20000)},
        {"rate limit", "/2/files/list_folder",
            Response::json(R"({"error":{"reason":"too_many_requests"}})", 429).withHeader("Retry-After", "1")},
        {"a listing of 100,000 entries", "/2/files/list_folder", Response::json(huge)},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<Response> {
            if (request.path == testCase.route)
                return testCase.answer;
            return std::nullopt;
        });
        pass();
        // A failed pass must still bring the counter back to zero, or later waits would never end.
        EXPECT_EQ(engine->syncCounter(), 0);
        EXPECT_EQ(read(mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"))), "book");
        // Hidden files are listed too, so a partial download left beside the store under a dot
        // name would also fail the check.
        EXPECT_EQ(QDir(mirror(QStringLiteral("/Firma.fimbo"))).entryList(QDir::Files | QDir::Hidden),
            QStringList {QStringLiteral("Document.sqlite")});
    }
    // With the server well again the next pass takes the new copy.
    server.setOverride({});
    pass();
    EXPECT_EQ(read(mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"))), "book v2 that is cut");
}

TEST_F(DropboxSyncManagerTest, ARateLimitStormEndsEachPassAndTheNextWaitsTheAnnouncedTime)
{
    for (const char *account : {"/a.fimbo", "/b.fimbo", "/c.fimbo"})
        server.putFile(QLatin1String(account) + QStringLiteral("/Document.sqlite"), "book", Noon);
    start();
    // Gives each of the three folders something to fetch, so zero downloads later means that the
    // refusals held the pass back, not that nothing was new.
    for (const char *account : {"/a.fimbo", "/b.fimbo", "/c.fimbo"})
        server.putFile(QLatin1String(account) + QStringLiteral("/Document.sqlite"), "book v2", Noon.addSecs(60));

    // The root lists, then every folder listing is refused with Retry-After: 1.
    server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (request.path == "/2/files/list_folder" && request.body.contains(R"("path":"")"))
            return std::nullopt;
        return LocalHttpServer::Response::json(
            R"({"error_summary":"too_many_requests/..","error":{"reason":{".tag":"too_many_requests"},"retry_after":1}})",
            429)
            .withHeader("Retry-After", "1");
    });
    server.clearRoutes();
    pass();
    EXPECT_EQ(engine->syncCounter(), 0);
    // One listing of the root and one for each of three folders make 4; a retry within the pass
    // would raise the number.
    EXPECT_EQ(server.routes().count(QStringLiteral("files/list_folder")), 4) << "each folder asked once, no spinning";
    EXPECT_EQ(downloads(), 0);
    EXPECT_EQ(read(mirror(QStringLiteral("/a.fimbo/Document.sqlite"))), "book");

    // A storm: every request refused. Each pass ends at once and the next one waits for the back-off.
    server.setOverride({});
    server.answerRateLimited(-1, 1);
    pass();
    pass();
    EXPECT_EQ(engine->syncCounter(), 0);
    const QList<DropboxTestServer::LoggedRequest> log = server.log();
    // Four requests from the pass before and one from each storm pass: a refused first request
    // ends the pass.
    ASSERT_EQ(log.size(), 6);
    for (int i = 4; i < 6; ++i) {
        EXPECT_EQ(log[i].status, 429);
        // Entries 4 and 5 are the storm passes' requests, each measured from the previous answer
        // to its own arrival. The announced wait is 1 s; 950 ms leaves a little room for timer and
        // clock rounding.
        EXPECT_GE(log[i].arrivedMs - log[i - 1].answeredMs, 950) << i;
    }

    server.answerRateLimited(0, 1);
    pass();
    EXPECT_EQ(read(mirror(QStringLiteral("/a.fimbo/Document.sqlite"))), "book v2");
    EXPECT_EQ(read(mirror(QStringLiteral("/c.fimbo/Document.sqlite"))), "book v2");
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxSyncManagerTest, ADamagedSetupFileStartsEmpty)
{
    // Written before start() because the engine takes up its saved state when it is created. The
    // XML breaks off inside a key, so it can't be parsed.
    write(support.path() + QStringLiteral("/DropBox.sync/Setup_Fimbo.plist"),
        "<?xml version=\"1.0\"?><plist><dict><key>Q");
    server.putFile(QStringLiteral("/a.fimbo/Document.sqlite"), "book", Noon);
    start();
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(engine->modificationDates().size(), 1);
    // The damaged file has been replaced by one that can be read, so the next engine finds proper
    // state again.
    EXPECT_TRUE(QKPropertyList::readFile(engine->setupFilePath()).ok());
}

} // namespace

TEST_F(DropboxSyncManagerTest, AStoreGoesUpAsItsLastCommitWhileItIsBeingWritten)
{
    start();
    const QString book = mirror(QStringLiteral("/Firma.fimbo/Document.sqlite"));
    // SQLite creates the database file but not the folders above it.
    QDir().mkpath(QFileInfo(book).path());
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &writer), SQLITE_OK);
    // Commits one row, then leaves a write transaction open that adds a second and sets both to
    // 'half'. BEGIN IMMEDIATE takes the write lock but still lets others read the last commit.
    // Leaked changes would therefore show as two rows of 'half' in place of the single 'saved'.
    ASSERT_EQ(sqlite3_exec(writer,
                  "PRAGMA journal_mode=DELETE; CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('saved');"
                  "BEGIN IMMEDIATE; INSERT INTO t VALUES ('being typed'); UPDATE t SET x = 'half';",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // In DELETE mode the rollback journal exists while a transaction has changes pending, so this
    // confirms that the store is caught in mid-write.
    ASSERT_TRUE(QFileInfo::exists(book + QStringLiteral("-journal")));
    write(mirror(QStringLiteral("/Firma.fimbo/Account.json")), "{}");

    engine->didUpdateFile(QUrl::fromLocalFile(mirror(QStringLiteral("/Firma.fimbo"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server.file(QStringLiteral("/Firma.fimbo/Document.sqlite"))
                && server.file(QStringLiteral("/Firma.fimbo/Account.json"));
        },
        30000));
    // Only after both files have arrived, so that the transaction stayed open for the whole
    // upload.
    sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    // What arrived opens as a store and holds what was committed, nothing of the open transaction.
    const QString arrived = support.path() + QStringLiteral("/arrived.sqlite");
    write(arrived, server.file(QStringLiteral("/Firma.fimbo/Document.sqlite"))->content);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(arrived).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT x FROM t", -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // The statement has to be finalized first, as sqlite3_close() refuses to close a connection
    // that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(rows, QStringList {QStringLiteral("saved")});
    EXPECT_EQ(server.file(QStringLiteral("/Firma.fimbo/Account.json"))->content, "{}") << "other files go as they are";
    EXPECT_FALSE(server.file(QStringLiteral("/Firma.fimbo/Document.sqlite-journal"))) << "the journal never goes up";

    // The copy lived beside the mirror and is gone once the upload ended.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QDir(support.path() + QStringLiteral("/DropBox.sync/Uploads"))
                .entryList(QDir::Files | QDir::Hidden)
                .isEmpty();
        },
        30000));
    EXPECT_EQ(server.problems(), QStringList());
}

TEST_F(DropboxSyncManagerTest, ANewerServerCopyNeverReplacesAnOpenStoreOrAnUnsentChange)
{
    const QString book = QStringLiteral("/Firma.fimbo/Document.sqlite");
    const QDateTime later = Noon.addSecs(60);
    server.putFile(book, "first", Noon);
    start();
    ASSERT_EQ(read(mirror(book)), "first");

    // The account is open (its store holds the folder's lock): the newer copy waits.
    server.putFile(book, "from the other computer", later);
    {
        // Held to the end of this block, so the pass inside it meets a locked store and the one
        // after it a free one.
        auto lock = QKStoreLock::acquire(mirror(book));
        ASSERT_TRUE(lock.ok());
        pass();
        EXPECT_EQ(read(mirror(book)), "first");
        // The old date has to stay on record: had the newer one been noted without the download,
        // the next pass would find equal dates and skip the file for good.
        EXPECT_EQ(engine->modificationDates().value(book), Noon) << "tried again by the next pass";
        EXPECT_EQ(QDir(mirror(QStringLiteral("/Firma.fimbo"))).entryList(QDir::Files | QDir::Hidden),
            QStringList {QStringLiteral("Document.sqlite")});
    }
    pass(); // closed: now it comes
    EXPECT_EQ(read(mirror(book)), "from the other computer");
    EXPECT_EQ(engine->modificationDates().value(book), later);

    // A saved change whose upload failed is not overwritten by a newer server copy.
    std::atomic<bool> failing {true};
    server.setOverride([&](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (failing && request.path == "/2/files/upload")
            return LocalHttpServer::Response::text("busy", 503);
        return std::nullopt;
    });
    write(mirror(book), "saved here");
    engine->didUpdateFile(QUrl::fromLocalFile(mirror(book)));
    // The failed change must be in the queue before the newer server copy appears, since that
    // entry is what marks the local file as unsent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->failedFileUploads().size() == 1; }, 30000));
    // Two minutes past Noon against one minute on record, so by date alone the engine would
    // download this copy.
    server.putFile(book, "newer there", later.addSecs(60));
    // Uploads still fail here, so the retry gets nowhere and the local file has to be left alone
    // while its entry waits.
    pass();
    EXPECT_EQ(read(mirror(book)), "saved here");
    failing = false;
    pass(); // the retry sends it; the local change wins
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->failedFileUploads().isEmpty(); }, 30000));
    // The upload replaced "newer there", so both sides now hold the local text.
    EXPECT_EQ(server.file(book)->content, "saved here");
    EXPECT_EQ(server.problems(), QStringList());
}

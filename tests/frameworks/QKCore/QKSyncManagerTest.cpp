/*
 * Runs the folder scanner and the per-document synchronisation manager on real files in temporary
 * folders, with recorders in place of the delegate, the service and the document. The scanner
 * reports found and lost account folders and converts between URLs and paths relative to its root.
 * A document manager is created from a set of hooks and a service; each pass then saves local
 * changes and hands them to the service, or merges a server copy that the service announced. Work
 * started on other threads has to come back on the main thread, so those tests run the event loop
 * before they check.
 */
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKDocumentSyncManager.h"
#include "QKCore/QKNotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates the missing parent folders first, because QFile does not. It returns void since
// ASSERT_TRUE needs that; a failed assertion leaves this helper only, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct RecordingDelegate : QKApplicationSyncManagerDelegate
{
    void applicationSyncManagerDidFindNewDocuments(QKApplicationSyncManager *, const QList<QUrl> &urls) override
    {
        // Kept so that a test can tell on which thread the report arrived, not just that it did.
        thread = QThread::currentThread();
        for (const QUrl &url : urls)
            found << QFileInfo(url.toLocalFile()).fileName();
    }
    void applicationSyncManagerDidLoseDocuments(QKApplicationSyncManager *, const QList<QUrl> &urls) override
    {
        for (const QUrl &url : urls)
            lost << QFileInfo(url.toLocalFile()).fileName();
    }
    QStringList found, lost;
    QThread *thread = nullptr;
};

// A service that records what the base hands it.
class RecordingService : public QKApplicationSyncManager
{
public:
    using QKApplicationSyncManager::QKApplicationSyncManager;
    // Only records the URL and transfers nothing, so a test can count exactly what a pass handed
    // over.
    void didUpdateFile(const QUrl &url) override { updated << url; }
    bool isDownloadingData() const override { return downloading; }
    QList<QUrl> updated;
    bool downloading = false;
};

// Plays the open document: the hooks read and change its plain fields, so a test steers a pass by
// setting them and sees the result in the counters.
struct FakeContext : QObject
{
    QKDocumentSyncContext hooks(const QUrl &documentURL)
    {
        QKDocumentSyncContext context;
        // The hooks capture this, so they are valid only while this object lives. Passing the
        // QObject along lets the manager notice that it is gone.
        context.context = this;
        context.documentURL = documentURL;
        context.hasChanges = [this] { return changes; };
        context.save = [this] {
            ++saves;
            // A failing save leaves changes set, as the data is still unsaved, but the attempt is
            // counted.
            if (!saveError.isNull())
                return saveError;
            changes = false;
            return QKError();
        };
        context.mergeChangesFromStore = [this] {
            ++merges;
            return QKError();
        };
        return context;
    }
    bool changes = false;
    int saves = 0, merges = 0;
    QKError saveError;
};

struct FailureDelegate : QKDocumentSyncManagerDelegate
{
    void documentSyncManagerDidFailToSaveSynchronizationContextWithError(
        QKDocumentSyncManager *, const QKError &e) override
    {
        errors << e;
    }
    QList<QKError> errors;
};

} // namespace

TEST(QKApplicationSyncManager, ScansTheRootForAccountDocuments)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Contents"));
    writeFile(root + QStringLiteral("/Firma.fimbo/Document.sqlite"), "db");
    writeFile(root + QStringLiteral("/Osobní.fimbo/Document.sqlite"), "db");
    writeFile(root + QStringLiteral("/Archiv/Stará.fimbo/Document.sqlite"), "db");
    writeFile(root + QStringLiteral("/.Skrytá.fimbo/Document.sqlite"), "db");
    writeFile(root + QStringLiteral("/poznamky.txt"), "text");
    writeFile(dir.filePath(QStringLiteral("outside/Cizí.fimbo/Document.sqlite")), "db");
    // A link inside the root that leads outside it; following it would report a foreign folder as
    // an account.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/Cizí.fimbo")), root + QStringLiteral("/Odkaz.fimbo")));

    RecordingDelegate delegate;
    QKApplicationSyncManager manager(QStringLiteral("Fimbo"), QUrl::fromLocalFile(root), &delegate);
    manager.setDocumentPathExtensions({QStringLiteral(".fimbo")});
    manager.scanForNewDocuments();
    // Three of the six entries count: the hidden folder, the text file and the link are passed
    // over. The order is that of the full paths, so Archiv/Stará comes before Firma although its
    // own name sorts last.
    EXPECT_EQ(delegate.found, (QStringList {"Stará.fimbo", "Firma.fimbo", "Osobní.fimbo"}));
    EXPECT_EQ(manager.knownDocumentURLs().size(), 3);

    // The manager remembers what it reported, so a second scan of an unchanged folder stays
    // silent.
    delegate.found.clear();
    manager.scanForNewDocuments();
    EXPECT_TRUE(delegate.found.isEmpty());

    // Changes found by a scan on a pool thread reach the delegate on the main thread.
    ASSERT_TRUE(QDir(root + QStringLiteral("/Firma.fimbo")).removeRecursively());
    writeFile(root + QStringLiteral("/Nová.fimbo/Document.sqlite"), "db");
    std::unique_ptr<QThread> worker(QThread::create([&] { manager.scanForNewDocuments(); }));
    worker->start();
    // Waiting here blocks the main thread, so a report queued for it can arrive only once the
    // event loop runs in the wait below.
    worker->wait();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate.found.isEmpty(); }, 15000));
    EXPECT_EQ(delegate.found, QStringList {"Nová.fimbo"});
    // Checked without a wait of its own, so the loss has to be reported by the time the new
    // document is seen.
    EXPECT_EQ(delegate.lost, QStringList {"Firma.fimbo"});
    EXPECT_EQ(delegate.thread, QCoreApplication::instance()->thread());
}

// Checks both directions of the path conversion and the calls that touch the disk. A refused URL
// gives a null string, a refused path gives an empty URL, and a refused operation gives an error
// that is not null.
TEST(QKApplicationSyncManager, KeepsPathsInsideTheRoot)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Contents"));
    QDir().mkpath(root);
    QDir().mkpath(dir.filePath(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), root + QStringLiteral("/link")));
    QKApplicationSyncManager manager(QStringLiteral("Fimbo"), QUrl::fromLocalFile(root), nullptr);

    EXPECT_EQ(manager.relativePathForURL(QUrl::fromLocalFile(root + QStringLiteral("/Firma.fimbo/Document.sqlite"))),
        QStringLiteral("/Firma.fimbo/Document.sqlite"));
    EXPECT_EQ(manager.relativePathForURL(QUrl::fromLocalFile(root)), QStringLiteral(""));
    // "ContentsX" begins with the same letters as the root but is a different folder, so a plain
    // prefix comparison would wrongly accept it.
    EXPECT_TRUE(manager.relativePathForURL(QUrl::fromLocalFile(root + QStringLiteral("X/a"))).isNull());
    EXPECT_TRUE(manager.relativePathForURL(QUrl::fromLocalFile(root + QStringLiteral("/../x"))).isNull());

    EXPECT_EQ(manager.urlForRelativePath(QStringLiteral("/Firma.fimbo/Document.sqlite")),
        QUrl::fromLocalFile(root + QStringLiteral("/Firma.fimbo/Document.sqlite")));
    // In turn: climbing out at once, climbing out after going down, a hidden folder, a backslash,
    // and a link that leads outside the root.
    for (const char *unsafe : {"/../outside", "/a/../../b", "/.config/x", "/a\\b", "/link/file"})
        EXPECT_TRUE(manager.urlForRelativePath(QString::fromUtf8(unsafe)).isEmpty()) << unsafe;
    // System calls end a path at the first null character, so the checked path and the opened one
    // could differ.
    EXPECT_TRUE(manager.urlForRelativePath(QStringLiteral("/a") + QChar(0) + QStringLiteral("b")).isEmpty());

    EXPECT_TRUE(manager.createDirectory(QUrl::fromLocalFile(root + QStringLiteral("/Nový.fimbo"))).isNull());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Nový.fimbo")).isDir());
    EXPECT_FALSE(manager.createDirectory(QUrl::fromLocalFile(dir.filePath(QStringLiteral("escape")))).isNull());
    // The error alone is not enough: the refusal must come before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape"))));
    // With this base class a download succeeds when the item is already there and fails when it is
    // missing.
    EXPECT_TRUE(manager.startDownloading(QUrl::fromLocalFile(root + QStringLiteral("/Nový.fimbo"))).isNull());
    EXPECT_FALSE(manager.startDownloading(QUrl::fromLocalFile(root + QStringLiteral("/Chybí.fimbo"))).isNull());
}

TEST(QKDocumentSyncManager, RefusesAccountsItCannotSynchronize)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Contents"));
    QDir().mkpath(root + QStringLiteral("/Firma.fimbo"));
    RecordingService service(QStringLiteral("Fimbo"), QUrl::fromLocalFile(root), nullptr);
    RecordingService noRoot(QStringLiteral("Fimbo"), QUrl(), nullptr);
    FakeContext context;
    const QUrl inside = QUrl::fromLocalFile(root + QStringLiteral("/Firma.fimbo"));

    // The same hooks, service and identifier succeed here, so each case below fails because of the
    // one thing it changes.
    EXPECT_TRUE(QKDocumentSyncManager::create(context.hooks(inside), &service, QStringLiteral("ID-1")).ok());
    QKDocumentSyncContext noSave = context.hooks(inside);
    noSave.save = nullptr;
    const struct
    {
        const char *what;
        QKDocumentSyncContext hooks;
        QKApplicationSyncManager *service;
        QString id;
    } cases[] = {
        {"no service", context.hooks(inside), nullptr, QStringLiteral("ID-1")},
        {"service without a folder", context.hooks(inside), &noRoot, QStringLiteral("ID-1")},
        {"no identifier", context.hooks(inside), &service, QStringLiteral(" ")},
        {"no save hook", noSave, &service, QStringLiteral("ID-1")},
        {"outside the folder", context.hooks(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Firma.fimbo")))),
            &service, QStringLiteral("ID-1")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(QKDocumentSyncManager::create(c.hooks, c.service, c.id).ok()) << c.what;
}

TEST(QKDocumentSyncManager, SavesAndHandsLocalChangesToTheService)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Contents"));
    const QString store = root + QStringLiteral("/Firma.fimbo/Document.sqlite");
    writeFile(store, "v1");
    RecordingService service(QStringLiteral("Fimbo"), QUrl::fromLocalFile(root), nullptr);
    FakeContext context;
    const QUrl document = QUrl::fromLocalFile(root + QStringLiteral("/Firma.fimbo"));
    auto created = QKDocumentSyncManager::create(context.hooks(document), &service, QStringLiteral("ID-1"));
    ASSERT_TRUE(created.ok());
    std::unique_ptr<QKDocumentSyncManager> manager = std::move(created).value();
    FailureDelegate delegate;
    manager->setDelegate(&delegate);

    // The callback writes to a local variable, so this works only because a pass calls back before
    // startSynchronization returns. Starting from false makes a callback that did not come look
    // like a failure.
    const auto pass = [&] {
        bool result = false;
        manager->startSynchronization([&](bool success, const QKError &) { result = success; });
        return result;
    };

    EXPECT_TRUE(pass()); // nothing to do
    EXPECT_TRUE(service.updated.isEmpty());
    EXPECT_EQ(context.saves, 0);

    // The save hook clears the flag, so a single save is enough, and the service receives the
    // document folder rather than the store file within it.
    context.changes = true;
    EXPECT_TRUE(pass());
    EXPECT_EQ(context.saves, 1);
    EXPECT_EQ(service.updated, QList<QUrl> {document});

    // A failed save is told to the delegate and nothing reaches the service.
    context.changes = true;
    context.saveError = QKError(QStringLiteral("SQLite"), 13, QStringLiteral("disk full"));
    EXPECT_FALSE(pass());
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors.first().code(), 13);
    // The count is still 1 from the earlier successful pass.
    EXPECT_EQ(service.updated.size(), 1);

    // Saved outside a pass (autosave): the next pass hands the new file over.
    context.saveError = QKError();
    // The failed save left the flag set. Clearing it by hand means the manager can learn of the
    // new data only from the file itself.
    context.changes = false;
    writeFile(store, "v2 longer");
    {
        // A later modification time than the last pass saw, without waiting for the clock.
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Two writes in quick succession could carry the same time stamp, so the time is moved 5
        // seconds ahead to make the change certain to show.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(pass());
    EXPECT_EQ(service.updated.size(), 2);

    bool uploaded = false;
    manager->uploadWholeStore(document, [&](bool success, const QKError &) { uploaded = success; });
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(service.updated.size(), 3);
    // uploaded is still true from the call before, so finding it false proves that the callback
    // ran and reported the refusal of a URL outside the root.
    manager->uploadWholeStore(QUrl::fromLocalFile(dir.filePath(QStringLiteral("x"))),
        [&](bool success, const QKError &) { uploaded = success; });
    EXPECT_FALSE(uploaded);
}

TEST(QKDocumentSyncManager, AppliesServerCopiesAndTellsObservers)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Contents"));
    const QString store = root + QStringLiteral("/Firma.fimbo/Document.sqlite");
    writeFile(store, "v1");
    writeFile(root + QStringLiteral("/Jiná.fimbo/Document.sqlite"), "other");
    RecordingService service(QStringLiteral("Fimbo"), QUrl::fromLocalFile(root), nullptr);
    // Held by pointer so that the test can destroy the document near the end while its manager
    // still exists.
    auto context = std::make_unique<FakeContext>();
    const QUrl document = QUrl::fromLocalFile(root + QStringLiteral("/Firma.fimbo"));
    std::unique_ptr<QKDocumentSyncManager> manager
        = QKDocumentSyncManager::create(context->hooks(document), &service, QStringLiteral("ID-1")).value();

    QObject observer;
    QStringList applied;
    QThread *deliveredOn = nullptr;
    // The block captures local variables by reference and the centre outlives this test, so the
    // observer has to be removed before they go.
    QKNotificationCenter::defaultCenter().addObserver(
        &observer, QKDocumentSyncManager::didApplySynchronizationChangesNotification,
        [&](const QKNotification &n) {
            applied << n.userInfo.value(QStringLiteral("documentID")).toString();
            deliveredOn = QThread::currentThread();
        },
        manager.get());

    // Another account's download is not this document's business.
    service.noteDidDownloadFile(QUrl::fromLocalFile(root + QStringLiteral("/Jiná.fimbo/Document.sqlite")));
    EXPECT_FALSE(manager->hasPendingServerChanges());

    // The service replaced the store from a pool thread; the pass waits while it still transfers.
    writeFile(store, "v2 from another device");
    std::unique_ptr<QThread> worker(QThread::create([&] { service.noteDidDownloadFile(QUrl::fromLocalFile(store)); }));
    worker->start();
    worker->wait();
    // The worker has already finished; the wait is for the main thread's event loop to take in the
    // news.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->hasPendingServerChanges(); }, 15000));
    service.downloading = true;
    // An empty callback is accepted. The waiting server change is put off, not dropped, since the
    // next pass merges it.
    manager->startSynchronization({});
    EXPECT_EQ(context->merges, 0);
    service.downloading = false;
    manager->startSynchronization({});
    EXPECT_EQ(context->merges, 1);
    EXPECT_EQ(applied, QStringList {"ID-1"});
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(service.updated.isEmpty()); // the server's copy is not sent back

    // Unsaved local changes win over a newer server copy.
    service.noteDidDownloadFile(QUrl::fromLocalFile(store));
    // Now both sides have changed. The pass saves and hands over the local state, skips the merge
    // (the count stays 1) and clears the waiting server change, so it is not applied later over
    // the newer data.
    context->changes = true;
    manager->startSynchronization({});
    EXPECT_EQ(context->merges, 1);
    EXPECT_EQ(service.updated, QList<QUrl> {document});
    EXPECT_FALSE(manager->hasPendingServerChanges());

    // A closed account's context ends synchronisation.
    context.reset();
    // The manager must report the missing context without calling its hooks, which point into the
    // destroyed object.
    QKError error;
    manager->startSynchronization([&](bool, const QKError &e) { error = e; });
    EXPECT_EQ(error.code(), QKDocumentSyncManager::ContextGone);
    QKNotificationCenter::defaultCenter().removeObserver(&observer);
}

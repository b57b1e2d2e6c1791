// A synchronisation pass over an unchanged mirror of 1,000 files in 50 folders against a local
// Dropbox, with the page wait at zero, beside the same number of bare HTTP round trips.

#include "DropboxTestServer.h"

#include "FimboCore/dropbox/QKDropboxClient.h"
#include "sync/QKDropboxSyncManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fstream>
#include <string>

namespace {

// Measures repeated synchronisation passes that find nothing to change, against a server on the
// local machine. The server is filled first, and the engine's first pass brings the files into a
// temporary folder before timing begins. Each iteration then requests a pass and handles events
// until it has ended. Growth of resident memory, read from Linux's /proc/self/status and taken as
// 0 where that has no such entry, and the time of plain HTTP requests are reported as counters.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches the label at the start of the line; stol then skips the blanks after it and
        // stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Keeps the event loop turning while it waits, since network replies and queued signals would not
// arrive otherwise. Gives up after two minutes and returns false.
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_UnchangedPass(benchmark::State &state)
{
    DropboxTestServer server;
    if (!server.listen()) {
        state.SkipWithError("no local server");
        return;
    }
    server.setTokens(QStringLiteral("a"), QStringLiteral("r"));
    const QDateTime date(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    for (int folder = 0; folder < 50; ++folder) {
        for (int file = 0; file < 20; ++file)
            server.putFile(QStringLiteral("/Ucet%1.fimbo/soubor%2.bin").arg(folder).arg(file), "x", date);
    }
    QTemporaryDir support;
    QKDropboxClient::Configuration configuration;
    configuration.apiBaseURL = server.baseUrl();
    configuration.contentBaseURL = server.baseUrl();
    configuration.applicationKey = QStringLiteral("abcdefghijklmno");
    QKDropboxClient client(configuration, {QStringLiteral("a"), QStringLiteral("r")});
    QKDropboxSyncManager::Options options;
    options.supportFolder = support.path();
    options.pageWaitMs = 0;
    // An hour between scheduled passes, so that the passes measured are those requested with
    // syncNow.
    options.intervalMs = 3600 * 1000;
    // Atomic because the direct connection runs the counting lambda in whichever thread emits the
    // signal. Declared before the engine, so it is still there while the engine shuts down.
    std::atomic<int> passes {0};
    QKDropboxSyncManager engine(QStringLiteral("Fimbo"), &client, nullptr, options);
    QObject::connect(
        &engine, &QKDropboxSyncManager::syncPassFinished, &engine, [&] { ++passes; }, Qt::DirectConnection);
    if (!waitFor([&] { return passes > 0 && engine.syncCounter() == 0; })) { // the first pass downloads
        state.SkipWithError("first pass did not end");
        return;
    }

    long before = 0;
    int run = 0;
    for (auto _ : state) {
        // Taken before the request, so a pass that ends at once is still noticed.
        const int done = passes;
        engine.syncNow();
        if (!waitFor([&] { return passes > done && engine.syncCounter() == 0; })) {
            state.SkipWithError("pass did not end");
            return;
        }
        // The server's own request records are not the engine's memory.
        server.http().clearRequests();
        server.clearRoutes();
        // The baseline is taken after the fifth pass, so early allocations do not count as growth;
        // with 100 iterations the counter covers the last 95.
        if (++run == 5)
            before = residentKiB();
    }
    state.counters["rss_growth_kib"] = double(residentKiB() - before);

    // The same number of bare round trips (one listing per folder and the root) for comparison.
    QNetworkAccessManager manager;
    QElapsedTimer timer;
    timer.start();
    // One request at a time, each finished before the next starts. The counter is the sum for all
    // 51 and not the time of one.
    for (int i = 0; i < 51; ++i) {
        QNetworkRequest request(server.http().url(QStringLiteral("/nothing")));
        QNetworkReply *reply = manager.get(request);
        waitFor([&] { return reply->isFinished(); });
        delete reply;
    }
    state.counters["bare_round_trips_ms"] = double(timer.elapsed());
    state.counters["target_ms"] = 2000;
}
// Wall-clock time, because a pass spends part of its time waiting for replies, which CPU time
// would leave out.
BENCHMARK(BM_UnchangedPass)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

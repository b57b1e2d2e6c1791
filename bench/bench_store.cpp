// Costs of the account store that grow with the books: opening with every object loaded (and
// against reading the same rows with the SQLite C API alone, and SQLite's quick check that the
// open runs), closing at 20,000 and 80,000 invoices, saving after one edit at 1,000 and 100,000
// objects (median and 90th percentile beside a bare SQLite one-row commit), inserting and
// saving 10,000 objects, one save of a new book at 20,000 and 80,000 invoices, and the memory a
// loaded account takes; the open and the new book's save also in the real account model beside
// the three-table stand-in. The summary at the end prints
// each figure beside its target.

#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "support/AccountBenchGenerator.h"
#include "support/BenchInvoice.h"
#include "support/BenchInvoiceLine.h"
#include "support/StoreBenchGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures
{
    double openSeconds = 0;
    double rawReadSeconds = 0;
    double quickCheckSeconds = 0;
    std::map<int, std::vector<double>> closeSeconds; // by invoice count, one per close
    std::map<int, std::vector<double>> saveMilliseconds; // by object count, one per save
    std::map<int, std::vector<double>> floorMilliseconds; // by object count, one per commit
    double insertSeconds = 0;
    // By model (stand-in, account model), then invoice count; one per save.
    std::map<int, std::map<int, std::vector<double>>> newBookSaveSeconds;
    std::map<int, std::map<int, std::vector<double>>> newBookSaveCPUSeconds;
    double accountModelOpenSeconds = 0;
    long accountModelLoadedKilobytes = 0;
    long peakKilobytes = 0;
    long loadedKilobytes = 0;
};
Figures figures;

const QString &benchFolder()
{
    static QTemporaryDir folder(
        qEnvironmentVariable("FIMBO_BENCH_DIR", QDir::tempPath()) + QStringLiteral("/fimbo-bench-store-XXXXXX"));
    static const QString path = folder.path();
    return path;
}

// The generator runs in a child process so that its memory never counts as the loaded account's.
QString storeOfSize(const StoreBenchGenerator::Size &size)
{
    const QString path = benchFolder() + QStringLiteral("/Account-%1.sqlite").arg(size.objectCount());
    if (QFile::exists(path))
        return path;
    const pid_t child = fork();
    if (child == 0)
        _exit(StoreBenchGenerator::writeStore(path, size) ? 1 : 0);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not generate %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

const StoreBenchGenerator::Size fullAccount {5000, 20000, 5};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double median(const std::vector<double> &values)
{
    if (values.empty())
        return -1;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double p90(const std::vector<double> &values)
{
    return percentile(values, 0.9);
}

void BM_OpenAccount(benchmark::State &state)
{
    const QString path = storeOfSize(fullAccount);
    double total = 0;
    qsizetype objects = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto context = std::make_unique<QKManagedObjectContext>(&StoreBenchGenerator::model());
        if (QKError error = context->openStore(path)) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        objects = context->fetchObjects<BenchInvoice>().size() + context->fetchObjects<BenchInvoiceLine>().size()
            + context->fetchObjects(QStringLiteral("BenchContact")).size();
        figures.loadedKilobytes = statusKilobytes("VmRSS");
        context.reset();
        state.ResumeTiming();
    }
    figures.openSeconds = total / double(state.iterations());
    figures.peakKilobytes = statusKilobytes("VmHWM");
    state.counters["objects"] = double(objects);
}
BENCHMARK(BM_OpenAccount)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: every row and column of the same file read through the C API, nothing built.
void BM_ReadRowsWithSQLiteOnly(benchmark::State &state)
{
    const QString path = storeOfSize(fullAccount);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qint64 sum = 0;
        for (const char *table : {"BenchContact", "BenchInvoice", "BenchInvoiceLine"}) {
            const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY \"id\"";
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    switch (sqlite3_column_type(statement, c)) {
                    case SQLITE_INTEGER:
                        sum += sqlite3_column_int64(statement, c);
                        break;
                    case SQLITE_TEXT:
                        sum += sqlite3_column_text(statement, c)[0] + sqlite3_column_bytes(statement, c);
                        break;
                    case SQLITE_BLOB:
                        sum += sqlite3_column_bytes(statement, c);
                        break;
                    default:
                        break;
                    }
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    figures.rawReadSeconds = total / double(state.iterations());
}
BENCHMARK(BM_ReadRowsWithSQLiteOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// SQLite's own check of every page, which the open runs before it reads a row.
void BM_QuickCheckOnly(benchmark::State &state)
{
    const QString path = storeOfSize(fullAccount);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        if (sqlite3_step(statement) != SQLITE_ROW
            || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") != 0)
            state.SkipWithError("the store fails the quick check");
        sqlite3_finalize(statement);
        sqlite3_close(db);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    figures.quickCheckSeconds = total / double(state.iterations());
}
BENCHMARK(BM_QuickCheckOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// Closing the account: the context and every object it loaded go. Each close is one
// repetition and the verdict reads the median of each size, the same count for both, so one
// close slowed by a loaded machine moves neither figure nor their ratio.
constexpr int closeRepetitions = 9;

void BM_CloseAccount(benchmark::State &state)
{
    const int invoices = int(state.range(0));
    const QString path = storeOfSize({invoices / 4, invoices, 5});
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<QKManagedObjectContext>(&StoreBenchGenerator::model());
        if (QKError error = context->openStore(path)) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        // What a session leaves behind: the lists have read their objects.
        benchmark::DoNotOptimize(context->fetchObjects<BenchInvoice>().size());
        state.ResumeTiming();
        const auto start = Clock::now();
        context.reset();
        QCoreApplication::processEvents();
        figures.closeSeconds[invoices].push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_CloseAccount)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(closeRepetitions)
    ->ReportAggregatesOnly(true);

// Single saves (or commits) as repetitions, so a few slow fsyncs show in the 90th percentile
// and leave the median alone. The open context and the floor's connection outlive a repetition.
constexpr int saveRepetitions = 200;

StoreBenchGenerator::Size sizeOfObjects(int objects)
{
    return {objects / 25, objects / 25 * 4, 5};
}

void BM_SaveAfterOneEdit(benchmark::State &state)
{
    const int objects = int(state.range(0));
    const StoreBenchGenerator::Size size = sizeOfObjects(objects);
    static std::map<int, std::unique_ptr<QKManagedObjectContext>> contexts;
    static std::map<int, int> edits;
    std::unique_ptr<QKManagedObjectContext> &context = contexts[objects];
    if (!context) {
        context = std::make_unique<QKManagedObjectContext>(&StoreBenchGenerator::model());
        if (QKError error = context->openStore(storeOfSize(size))) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            context.reset();
            return;
        }
    }
    const QList<BenchInvoice *> invoices = context->fetchObjects<BenchInvoice>();
    for (auto _ : state) {
        const int i = edits[objects]++;
        BenchInvoice *invoice = invoices.at((i * 7919) % invoices.size());
        const auto start = Clock::now();
        invoice->setText(QStringLiteral("Edited %1").arg(i));
        if (QKError error = context->save()) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        figures.saveMilliseconds[size.objectCount()].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["objects"] = size.objectCount();
}

// The floor: one row updated and committed through the C API on a copy of the same store, in
// the store's own journal mode and synchronous setting.
void BM_BareSQLiteOneRowCommit(benchmark::State &state)
{
    const int objects = int(state.range(0));
    const StoreBenchGenerator::Size size = sizeOfObjects(objects);
    static std::map<int, sqlite3 *> connections;
    static std::map<int, int> edits;
    sqlite3 *&db = connections[objects];
    if (!db) {
        const QString copy = benchFolder() + QStringLiteral("/Floor-%1.sqlite").arg(size.objectCount());
        QFile::remove(copy);
        QFile::copy(storeOfSize(size), copy);
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON", nullptr,
            nullptr, nullptr);
    }
    static std::map<int, std::vector<qint64>> invoiceIDs;
    std::vector<qint64> &ids = invoiceIDs[objects];
    if (ids.empty()) {
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT \"id\" FROM \"BenchInvoice\" ORDER BY \"id\"", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(select, 0));
        sqlite3_finalize(select);
    }
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"BenchInvoice\" SET \"text\" = ? WHERE \"id\" = ?", -1, &update, nullptr);
    for (auto _ : state) {
        const int i = edits[objects]++;
        // Never a text the row already holds: SQLite leaves a page that would not change
        // unwritten, and such a commit syncs nothing.
        const QByteArray text = QStringLiteral("Floor %1").arg(i).toUtf8();
        const auto start = Clock::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, ids[size_t(i * 7919) % ids.size()]);
        const int rc = sqlite3_step(update);
        sqlite3_reset(update);
        if (rc != SQLITE_DONE || sqlite3_changes(db) != 1
            || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("the one-row commit failed");
            break;
        }
        figures.floorMilliseconds[size.objectCount()].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    sqlite3_finalize(update);
}

// Each size: the save and its floor one after the other, so both meet the same disk.
void registerSaveBenchmarks()
{
    for (const int objects : {1000, 100000}) {
        for (const auto &[name, function] : {std::pair {"BM_SaveAfterOneEdit", &BM_SaveAfterOneEdit},
                 std::pair {"BM_BareSQLiteOneRowCommit", &BM_BareSQLiteOneRowCommit}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(objects)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(saveRepetitions)
                ->ComputeStatistics("p90", p90)
                ->ReportAggregatesOnly(true);
        }
    }
}

void BM_InsertAndSave10000Objects(benchmark::State &state)
{
    const QString path = benchFolder() + QStringLiteral("/Insert.sqlite");
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto context = std::make_unique<QKManagedObjectContext>(&StoreBenchGenerator::model());
        if (QKError error = context->openStore(path)) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        // 400 contacts, 1,600 invoices and 8,000 lines.
        StoreBenchGenerator::fill(*context, {400, 1600, 5}, 7);
        if (QKError error = context->save()) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    figures.insertSeconds = total / double(state.iterations());
}
BENCHMARK(BM_InsertAndSave10000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

// One save of a whole new book (a first save after an import): the contacts, invoices and their
// lines all inserted, then saved in one transaction. Only the save is timed, in processor time
// (the wall clock beside it). Four times the book must cost about four times as much.
constexpr int newBookRepetitions = 5;

enum BookModel { StandIn, AccountModel };

// The processor time of this thread, in the process and in the kernel on its behalf: what the
// save's own work costs, which other work on a loaded machine does not stretch as it stretches
// the wall clock.
double threadCPUSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const QKManagedObjectModel &modelOf(BookModel which)
{
    return which == StandIn ? StoreBenchGenerator::model() : QKAccountStore::model();
}

void fillBook(QKManagedObjectContext &context, BookModel which, const StoreBenchGenerator::Size &size)
{
    if (which == StandIn)
        StoreBenchGenerator::fill(context, size, 11);
    else
        AccountBenchGenerator::fill(context, size);
}

void BM_SaveNewBook(benchmark::State &state)
{
    const int invoices = int(state.range(0));
    const auto which = BookModel(state.range(1));
    const QString path = benchFolder() + QStringLiteral("/NewBook-%1-%2.sqlite").arg(invoices).arg(int(which));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto context = std::make_unique<QKManagedObjectContext>(&modelOf(which));
        if (QKError error = context->openStore(path)) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        fillBook(*context, which, {invoices / 4, invoices, 5});
        context->processPendingChanges();
        state.ResumeTiming();
        const auto start = Clock::now();
        const double cpuStart = threadCPUSeconds();
        if (QKError error = context->save()) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        figures.newBookSaveCPUSeconds[which][invoices].push_back(threadCPUSeconds() - cpuStart);
        figures.newBookSaveSeconds[which][invoices].push_back(
            std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        context.reset();
        QCoreApplication::processEvents();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveNewBook)
    ->ArgsProduct({{20000, 80000}, {StandIn, AccountModel}})
    ->ArgNames({"invoices", "accountModel"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(newBookRepetitions)
    ->ReportAggregatesOnly(true);

// The real account model's store of the same book, opened as the account document opens it.
QString accountStoreOfSize(const StoreBenchGenerator::Size &size)
{
    const QString path = benchFolder() + QStringLiteral("/RealAccount-%1.sqlite").arg(size.objectCount());
    if (QFile::exists(path))
        return path;
    const pid_t child = fork();
    if (child == 0) {
        QKManagedObjectContext context(&QKAccountStore::model());
        if (context.openStore(path))
            _exit(1);
        AccountBenchGenerator::fill(context, size);
        _exit(context.save() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not generate %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

void BM_OpenAccountOfTheAccountModel(benchmark::State &state)
{
    const QString path = accountStoreOfSize(fullAccount);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(path);
        if (!opened) {
            state.SkipWithError(qPrintable(opened.error().debugDescription()));
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        std::unique_ptr<QKManagedObjectContext> context = std::move(opened.value());
        state.PauseTiming();
        figures.accountModelLoadedKilobytes = statusKilobytes("VmRSS");
        context.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    figures.accountModelOpenSeconds = total / double(state.iterations());
}
BENCHMARK(BM_OpenAccountOfTheAccountModel)->Unit(benchmark::kMillisecond)->Iterations(5);

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

void printSummary()
{
    const double ratio = figures.rawReadSeconds > 0 ? figures.openSeconds / figures.rawReadSeconds : 0;
    std::printf("\nStore figures (5,000 contacts, 20,000 invoices, 100,000 lines):\n");
    std::printf("  open with every object loaded: %.3f s (target <= 1.0 s: %s)\n", figures.openSeconds,
        verdict(figures.openSeconds <= 1.0));
    std::printf("  same rows with the SQLite C API alone: %.3f s; ratio %.2fx (target <= 4x: %s)\n",
        figures.rawReadSeconds, ratio, verdict(ratio <= 4.0));
    std::printf("  SQLite's quick check, which the open runs: %.3f s (%.0f%% of the open)\n", figures.quickCheckSeconds,
        figures.openSeconds > 0 ? 100 * figures.quickCheckSeconds / figures.openSeconds : 0.0);
    const double close20 = median(figures.closeSeconds[20000]);
    const double close80 = median(figures.closeSeconds[80000]);
    const double growth = close20 > 0 ? close80 / close20 : 0;
    std::printf("  close (median of %d): %.1f ms at 20,000 invoices (target <= 100 ms: %s), %.1f ms at 80,000; %.2fx "
                "for 4x the "
                "book (target linear, <= 4.4x: %s)\n",
        closeRepetitions, close20 * 1000, verdict(close20 >= 0 && close20 <= 0.1), close80 * 1000, growth,
        verdict(growth > 0 && growth <= 4.4));
    for (const int objects : {1000, 100000}) {
        const double saveMedian = median(figures.saveMilliseconds[objects]);
        const double floorMedian = median(figures.floorMilliseconds[objects]);
        std::printf("  save after one edit at %d objects: median %.2f ms, p90 %.2f ms; bare SQLite one-row commit: "
                    "median %.2f ms, p90 %.2f ms; ratio of medians %.2fx (target <= 2x: %s)\n",
            objects, saveMedian, p90(figures.saveMilliseconds[objects]), floorMedian,
            p90(figures.floorMilliseconds[objects]), floorMedian > 0 ? saveMedian / floorMedian : 0.0,
            verdict(saveMedian > 0 && floorMedian > 0 && saveMedian <= 2 * floorMedian));
    }
    std::printf("  insert and save 10,000 new objects: %.3f s (target <= 0.5 s: %s)\n", figures.insertSeconds,
        verdict(figures.insertSeconds <= 0.5));
    for (const BookModel which : {StandIn, AccountModel}) {
        const double cpu20 = median(figures.newBookSaveCPUSeconds[which][20000]);
        const double cpu80 = median(figures.newBookSaveCPUSeconds[which][80000]);
        const double growth = cpu20 > 0 ? cpu80 / cpu20 : 0;
        std::printf("  one save of a new book, %s (median of %d): %.2f s at 20,000 invoices with their lines, %.2f s "
                    "at 80,000 (wall %.2f s and %.2f s); %.2fx for 4x the book (target <= 4.5x: %s)\n",
            which == StandIn ? "stand-in model" : "account model", newBookRepetitions, cpu20, cpu80,
            median(figures.newBookSaveSeconds[which][20000]), median(figures.newBookSaveSeconds[which][80000]), growth,
            verdict(growth > 0 && growth <= 4.5));
    }
    std::printf(
        "  open of the same book in the account model: %.3f s, %.1f MB resident (the stand-in's open: %.3f s)\n",
        figures.accountModelOpenSeconds, double(figures.accountModelLoadedKilobytes) / 1024, figures.openSeconds);
    std::printf("  memory of the loaded account: %.1f MB resident, peak %.1f MB (target <= 300 MB: %s)\n",
        double(figures.loadedKilobytes) / 1024, double(figures.peakKilobytes) / 1024,
        verdict(figures.peakKilobytes > 0 && figures.peakKilobytes <= 300 * 1024));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    registerSaveBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}

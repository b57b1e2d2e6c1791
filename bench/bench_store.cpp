// Costs of the account store that grow with the books: opening with every object loaded (and
// against reading the same rows with the SQLite C API alone), saving after one edit at 1,000
// and 100,000 objects, inserting and saving 10,000 objects, and the memory a loaded account
// takes. The summary at the end prints each figure beside its target.

#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "support/BenchInvoice.h"
#include "support/BenchInvoiceLine.h"
#include "support/StoreBenchGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double openSeconds = 0;
    double rawReadSeconds = 0;
    std::map<int, double> saveMilliseconds; // by object count
    double insertSeconds = 0;
    long peakKilobytes = 0;
    long loadedKilobytes = 0;
};
Figures figures;

const QString &benchFolder()
{
    static QTemporaryDir folder(qEnvironmentVariable("FIMBO_BENCH_DIR", QDir::tempPath())
                                + QStringLiteral("/fimbo-bench-store-XXXXXX"));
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

const StoreBenchGenerator::Size fullAccount{5000, 20000, 5};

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

void BM_SaveAfterOneEdit(benchmark::State &state)
{
    const int objects = int(state.range(0));
    const StoreBenchGenerator::Size size{objects / 25, objects / 25 * 4, 5};
    const QString path = storeOfSize(size);
    QKManagedObjectContext context(&StoreBenchGenerator::model());
    if (QKError error = context.openStore(path)) {
        state.SkipWithError(qPrintable(error.debugDescription()));
        return;
    }
    const QList<BenchInvoice *> invoices = context.fetchObjects<BenchInvoice>();
    double total = 0;
    int i = 0;
    for (auto _ : state) {
        BenchInvoice *invoice = invoices.at((i * 7919) % invoices.size());
        const auto start = Clock::now();
        invoice->setText(QStringLiteral("Edited %1").arg(i++));
        if (QKError error = context.save()) {
            state.SkipWithError(qPrintable(error.debugDescription()));
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    figures.saveMilliseconds[size.objectCount()] = total * 1000 / double(state.iterations());
    state.counters["objects"] = size.objectCount();
}
BENCHMARK(BM_SaveAfterOneEdit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(200);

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

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

void printSummary()
{
    const double ratio = figures.rawReadSeconds > 0 ? figures.openSeconds / figures.rawReadSeconds : 0;
    const double small = figures.saveMilliseconds.count(1000) ? figures.saveMilliseconds[1000] : -1;
    const double large = figures.saveMilliseconds.count(100000) ? figures.saveMilliseconds[100000] : -1;
    std::printf("\nStore figures (5,000 contacts, 20,000 invoices, 100,000 lines):\n");
    std::printf("  open with every object loaded: %.3f s (target <= 1.0 s: %s)\n", figures.openSeconds,
                verdict(figures.openSeconds <= 1.0));
    std::printf("  same rows with the SQLite C API alone: %.3f s; ratio %.2fx (target <= 4x: %s)\n",
                figures.rawReadSeconds, ratio, verdict(ratio <= 4.0));
    std::printf("  save after one edit: %.2f ms at 1,000 objects, %.2f ms at 100,000 (target <= 5 ms, no growth: %s)\n",
                small, large, verdict(small <= 5.0 && large <= 5.0 && large <= small * 1.25 + 0.2));
    std::printf("  insert and save 10,000 new objects: %.3f s (target <= 0.5 s: %s)\n", figures.insertSeconds,
                verdict(figures.insertSeconds <= 0.5));
    std::printf("  memory of the loaded account: %.1f MB resident, peak %.1f MB (target <= 300 MB: %s)\n",
                double(figures.loadedKilobytes) / 1024, double(figures.peakKilobytes) / 1024,
                verdict(figures.peakKilobytes > 0 && figures.peakKilobytes <= 300 * 1024));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}

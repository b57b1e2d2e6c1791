// The storage list of 20,000 items: importing a CSV file (target <= 1 s) beside parsing the same
// file with the CSV reader alone, exporting it (target <= 500 ms) beside writing the same bytes
// raw, and opening the storage module on it to the first painted list (target <= 100 ms).

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/storagelists/QKStorageListCSV.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKCSVDocument.h"
#include "support/BenchShownModule.h"
#include "ui/modules/storage/QKStorageModule.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int ItemCount = 20000;

// An account on a store file in its own temporary folder. The folder is declared before the
// context, so on destruction the context goes first and the directory is removed only after it.
struct Book
{
    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account = nullptr;

    Book()
        : context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
    {
        (void)context->openStore(folder.filePath(QStringLiteral("Document.sqlite")));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    }
};

// A storage of goods and some services with texts, prices of three decimals and counts.
std::unique_ptr<Book> filledBook()
{
    auto book = std::make_unique<Book>();
    for (int i = 0; i < ItemCount; ++i) {
        auto *item = new QKStorageItem(book->account);
        // IDs are padded to five digits, from 00001 to 20000, so they sort the same as text and as
        // numbers.
        item->setItemID(QString::number(i + 1).rightJustified(5, u'0'));
        item->setText(QStringLiteral("Položka skladu číslo %1; balení po %2 kusech").arg(i).arg(i % 50));
        // The last argument is the number of decimals: sell prices run from 12.345 to 32.344 and
        // purchase prices from 10.000 to 29.999, so nearly every item has different digits to
        // write and parse.
        item->setSellPrice(QKDecimal(12345 + i, 3));
        item->setPurchasePrice(QKDecimal(10000 + i, 3));
        item->setNumberOfItems(QKDecimal(i % 40));
        // Every tenth item is a service, 2,000 of the 20,000.
        item->setStorageItemType(i % 10 == 0 ? QKStorageItem::Service : QKStorageItem::Goods);
        book->account->storage()->addItem(item);
    }
    return book;
}

// Input shared by the benchmarks: the filled account, its CSV file and the same bytes in memory.
// The path is made from the folder, so the folder must stay declared above it.
struct Shared
{
    std::unique_ptr<Book> book = filledBook();
    QTemporaryDir folder;
    QString csvPath = folder.filePath(QStringLiteral("sklad.csv"));
    QByteArray bytes;

    Shared()
    {
        // The file comes from the exporter itself, with the same separator that the import and the
        // parser are given. Keeping the bytes lets the raw write store exactly the content that
        // the export produces.
        bytes = QKStorageListCSV::document(book->account->storage()->items(), u';').stringRepresentation().toUtf8();
        QFile file(csvPath);
        (void)file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};
std::unique_ptr<Shared> shared;
// Builds the shared input on first use. Benchmarks call it before their timed loop, so filling
// 20,000 items is not counted in any result.
Shared &data()
{
    if (!shared)
        shared = std::make_unique<Shared>();
    return *shared;
}

void BM_StorageCSVImport(benchmark::State &state)
{
    Shared &files = data();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration imports into a new, empty account, so no entry meets items from an
        // earlier round. Creating and destroying that account happen with the timer paused.
        auto book = std::make_unique<Book>();
        state.ResumeTiming();
        const auto read = QKStorageListCSV::readFile(files.csvPath, u';');
        for (const QKStorageListEntry &entry : read->entries)
            entry.insertInto(book->account, nullptr);
        benchmark::DoNotOptimize(book->account->storage()->items().size());
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StorageCSVImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StorageCSVParseOnly(benchmark::State &state)
{
    Shared &files = data();
    // The same file and separator as the import, but no storage entries or items are made; the
    // difference between the two is the cost of building them.
    for (auto _ : state)
        benchmark::DoNotOptimize(QKCSVDocument::fromFile(files.csvPath, false, u';').ok());
}
BENCHMARK(BM_StorageCSVParseOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StorageCSVExport(benchmark::State &state)
{
    Shared &files = data();
    const QString path = files.folder.filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        // Building the document is inside the loop on purpose: the figure covers the whole way
        // from items to text, UTF-8 and the committed file.
        const QByteArray bytes
            = QKStorageListCSV::document(files.book->account->storage()->items(), u';').stringRepresentation().toUtf8();
        QSaveFile file(path);
        (void)file.open(QIODevice::WriteOnly);
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
}
BENCHMARK(BM_StorageCSVExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StorageRawWrite(benchmark::State &state)
{
    Shared &files = data();
    const QString path = files.folder.filePath(QStringLiteral("raw.csv"));
    for (auto _ : state) {
        // Writes through QSaveFile just as the export does, so both pay the same for the file and
        // differ only in producing the bytes.
        QSaveFile file(path);
        (void)file.open(QIODevice::WriteOnly);
        file.write(files.bytes);
        benchmark::DoNotOptimize(file.commit());
    }
}
BENCHMARK(BM_StorageRawWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StorageModuleOpen(benchmark::State &state)
{
    Shared &files = data();
    for (auto _ : state) {
        // Constructing this helper is the only timed step. The row count and the teardown run
        // while the timer is paused, and the account is the shared one, so each round opens the
        // same 20,000 items.
        auto shown = std::make_unique<BenchShownModule<QKStorageModule>>(
            files.book->account, [](QKStorageModule &module) { return module.tableView(); });
        state.PauseTiming();
        benchmark::DoNotOptimize(shown->module->tableView()->model()->rowCount());
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StorageModuleOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared account is released here, while the application object still exists. Left to
    // static destruction, it would go only after main had returned and the application was gone.
    shared.reset();
    return 0;
}

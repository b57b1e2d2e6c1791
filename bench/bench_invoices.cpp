// Costs of the sent-invoices module over the store benchmark's book (5,000 contacts, 20,000
// invoices of five lines over three years, one invoice of 200 lines), measured through the
// module's own view and widgets: opening the module to its first painted list (target
// <= 150 ms), selecting the 200-line invoice until its lines and totals are shown and its lines
// table painted (target <= 30 ms) and one edit of a line's price until the shown total follows
// (target <= 5 ms). The module's own list rebuild is printed beside them for scale; it is part
// of what the open measures, so no figure is given as a multiple of it. Painting is forced with
// QWidget::grab(), which renders the widget and its children once.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "support/AccountBenchGenerator.h"
#include "support/BenchShownModule.h"
#include "support/StoreBenchGenerator.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The book of the store benchmark.
const StoreBenchGenerator::Size book {5000, 20000, 5};
constexpr int LongInvoiceLines = 200;

struct Figures
{
    double rebuildMilliseconds = -1;
    double openMilliseconds = -1;
    double selectMilliseconds = -1;
    double editMilliseconds = -1;
    double editMaxMilliseconds = -1;
};
Figures figures;

// Sent invoices of the real account model, shaped and spread as the store benchmark's are.
struct Book
{
    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = nullptr;
    QKSentInvoice *longInvoice = nullptr;
    QKSentInvoice *shortInvoice = nullptr;

    Book()
    {
        if (const QKError error = context->openStore(folder.filePath(QStringLiteral("Account.sqlite")))) {
            std::fprintf(stderr, "could not open the store: %s\n", qPrintable(error.debugDescription()));
            std::exit(1);
        }
        const AccountBenchGenerator::Book made = AccountBenchGenerator::fill(*context, book, LongInvoiceLines);
        account = made.account;
        longInvoice = made.longInvoice;
        shortInvoice = made.shortInvoice;
        context->processPendingChanges();
    }
};

struct Shown : BenchShownModule<QKSentInvoicesModule>
{
    explicit Shown(QKAccount *account)
        : BenchShownModule(account, [](QKSentInvoicesModule &module) { return module.tableView(); })
    { }
};

// Made on first use and dropped before the application goes.
std::unique_ptr<Book> sharedBook;
std::unique_ptr<Shown> sharedShown;

Book &theBook()
{
    if (!sharedBook)
        sharedBook = std::make_unique<Book>();
    return *sharedBook;
}

Shown &theModule()
{
    if (!sharedShown)
        sharedShown = std::make_unique<Shown>(theBook().account);
    return *sharedShown;
}

// Lets queued updates run until `done` holds; false after a generous second.
template <typename Done> bool settle(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 1000)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

double meanMilliseconds(double totalSeconds, benchmark::IterationCount iterations)
{
    return iterations > 0 ? totalSeconds * 1000 / double(iterations) : -1;
}

// The list module's own rebuild of the same book.
void BM_ListRebuild(benchmark::State &state)
{
    QKListBasedModuleTableViewDataSource *dataSource = theModule().module->tableViewDataSource();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        dataSource->reload();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    figures.rebuildMilliseconds = meanMilliseconds(total, state.iterations());
    state.counters["rows"] = dataSource->rowCount();
}
BENCHMARK(BM_ListRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From a new module to its view shown and its list table painted once.
void BM_OpenModuleToFirstPaintedList(benchmark::State &state)
{
    Book &data = theBook();
    // Whatever the process makes once (fonts, styles) is made before the first timed open.
    {
        Shown warm(data.account);
    }
    double total = 0;
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        auto *layout = new QVBoxLayout(window.get());
        const auto start = Clock::now();
        auto module = std::make_unique<QKSentInvoicesModule>(data.account, nullptr);
        layout->addWidget(module->view());
        window->show();
        QCoreApplication::processEvents();
        const QPixmap painted = module->tableView()->grab();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(painted);
        if (module->tableViewDataSource()->rowCount() < book.invoices) {
            state.SkipWithError("the list does not show the whole book");
            break;
        }
        module.reset();
        window.reset();
    }
    figures.openMilliseconds = meanMilliseconds(total, state.iterations());
}
BENCHMARK(BM_OpenModuleToFirstPaintedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

QString shownTotal(const Shown &shown)
{
    return shown.module->totalVATInclusiveField()->text();
}

QString shownVATExclusiveTotal(const Shown &shown)
{
    return shown.module->totalVATExclusiveField()->text();
}

// From another invoice selected to the 200-line one's lines and totals shown and painted.
void BM_SelectInvoiceOfManyLines(benchmark::State &state)
{
    Book &data = theBook();
    Shown &shown = theModule();
    QTableView *lines = shown.module->itemsTableView();
    double total = 0;
    for (auto _ : state) {
        if (!shown.module->selectItem(data.shortInvoice)
            || !settle([&] { return lines->model()->rowCount() == data.shortInvoice->items().size(); })) {
            state.SkipWithError("the short invoice could not be selected");
            break;
        }
        const QString before = shownTotal(shown);
        const auto start = Clock::now();
        const bool selected = shown.module->selectItem(data.longInvoice);
        const bool appeared
            = settle([&] { return lines->model()->rowCount() == LongInvoiceLines && shownTotal(shown) != before; });
        const QPixmap painted = lines->grab();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(painted);
        if (!selected || !appeared) {
            state.SkipWithError("the lines or totals of the long invoice did not appear");
            break;
        }
    }
    figures.selectMilliseconds = meanMilliseconds(total, state.iterations());
}
BENCHMARK(BM_SelectInvoiceOfManyLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One price written through the lines table, as its editor commits it, until the shown total
// follows. The VAT-exclusive total is in cents, so every step of a price moves it (the
// VAT-inclusive one is rounded to whole crowns and may stay put), in every repetition.
void BM_EditLinePrice(benchmark::State &state)
{
    Book &data = theBook();
    Shown &shown = theModule();
    QTableView *lines = shown.module->itemsTableView();
    if (!shown.module->selectItem(data.longInvoice)
        || !settle([&] { return lines->model()->rowCount() == LongInvoiceLines; })) {
        state.SkipWithError("the long invoice could not be selected");
        return;
    }
    QAbstractItemModel *model = lines->model();
    std::mt19937 random(7);
    double total = 0;
    double longest = 0;
    for (auto _ : state) {
        const int row = int(random() % LongInvoiceLines);
        const QModelIndex price = model->index(row, QKInvoicesBaseModule::UnitPriceColumn);
        const QKDecimal oldPrice = data.longInvoice->items().at(row)->unitPrice();
        const QKDecimal newPrice = oldPrice + QKDecimal(qint64(random() % 9999 + 1), 2);
        const QString before = shownVATExclusiveTotal(shown);
        const auto start = Clock::now();
        const bool written = model->setData(price, QVariant::fromValue(newPrice), Qt::EditRole);
        const bool followed = settle([&] { return shownVATExclusiveTotal(shown) != before; });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        longest = std::max(longest, seconds);
        if (!written || !followed) {
            state.SkipWithError("the edit did not reach the shown total");
            break;
        }
    }
    figures.editMilliseconds = meanMilliseconds(total, state.iterations());
    figures.editMaxMilliseconds = longest * 1000;
    state.counters["max_ms"] = longest * 1000;
}
BENCHMARK(BM_EditLinePrice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

const char *verdict(double milliseconds, double target)
{
    return milliseconds >= 0 && milliseconds <= target ? "met" : "NOT MET";
}

void printSummary()
{
    std::printf("\nSent-invoices module figures (%d contacts, %d invoices of %d lines, one of %d lines):\n",
        book.contacts, book.invoices, book.linesPerInvoice, LongInvoiceLines);
    std::printf("  list module's own rebuild, for scale: %.2f ms\n", figures.rebuildMilliseconds);
    std::printf("  open to first painted list: %.2f ms (target <= 150 ms: %s)\n", figures.openMilliseconds,
        verdict(figures.openMilliseconds, 150));
    std::printf("  select a %d-line invoice to its lines and totals shown: %.2f ms (target <= 30 ms: %s)\n",
        LongInvoiceLines, figures.selectMilliseconds, verdict(figures.selectMilliseconds, 30));
    std::printf("  one line price edit to the shown totals: mean %.3f ms, longest %.3f ms (target <= 5 ms: %s)\n",
        figures.editMilliseconds, figures.editMaxMilliseconds, verdict(figures.editMilliseconds, 5));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedShown.reset();
    sharedBook.reset();
    printSummary();
    return 0;
}

// The drive book on 5 vehicles with 20,000 journeys (4,000 each, 2,000 in each of the last two
// years): switching vehicles repaints the list in at most 50 ms; the pop-up's current mileages
// of all vehicles in at most 5 ms; printing one vehicle's year of 2,000 journeys to PDF at least
// 50 pages per second. Each is printed against its target.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKJourneyLogPrintSetup.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKMonth.h"
#include "QKCore/QKToday.h"
#include "ui/controls/popup_buttons/QKCarsPopUpButton.h"
#include "ui/modules/drivebook/QKDriveBookModule.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Measures three drive book operations on the same generated books: switching the vehicle in a
// shown module, reloading the vehicles pop-up, and printing a journey log to PDF. Each benchmark
// builds its own books before its loop, and the first two also put a module into a visible window
// there, so neither setup is timed. The loops clock their own spans, pass them to the library as
// manual time and sum them for the printed result. MET or MISSED is information for the reader and
// does not change the exit status.
constexpr int Cars = 5;
constexpr int JourneysPerYear = 2000;

struct DriveBook
{
    // Comes before account, because the account is inserted into this context during member
    // initialisation.
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));

    // Fills each vehicle with the previous and the current year in order. The mileage runs on
    // through both years, so the end of one journey is the start of the next, also across New
    // Year.
    DriveBook()
    {
        const int year = QKToday::date().year();
        for (int c = 0; c < Cars; ++c) {
            auto *car = new QKCar(account);
            car->setName(QStringLiteral("Vozidlo %1").arg(c + 1));
            car->setLicenseNumber(QStringLiteral("%1AB %2").arg(c + 1).arg(1000 + c));
            car->setInitialMileage(10000 * c);
            account->driveBook()->addCar(car);
            qint32 mileage = car->initialMileage();
            for (int y = year - 1; y <= year; ++y) {
                for (int j = 0; j < JourneysPerYear; ++j) {
                    auto *journey = new QKCarItem(account);
                    journey->setItemID(QStringLiteral("Untitled"));
                    // Spreads the journeys evenly over the months: numbers 0 to 166 fall in
                    // January, 167 starts February, and 1999 lands in December. The day stays
                    // within 1 to 28, which is valid in every month. It starts again after 28
                    // journeys, so dates go back within a month while the mileage keeps rising.
                    journey->setDate(QDate(y, 1 + j * 12 / JourneysPerYear, 1 + j % 28));
                    journey->setFrom(QStringLiteral("Brno"));
                    journey->setTo(QStringLiteral("Olomouc %1").arg(j));
                    journey->setPurpose(QStringLiteral("Jednání u zákazníka"));
                    journey->setMileageBefore(mileage);
                    // Distances run from 20 to 109, so no journey has a length of zero.
                    mileage += 20 + j % 90;
                    journey->setMileageAfter(mileage);
                    car->addJourney(journey);
                }
            }
        }
        context->processPendingChanges();
    }
};

// Keeps a module on screen for the length of a benchmark. Members are destroyed in reverse order,
// so the module goes before the window whose child its view has become; swapping the two
// declarations would turn that around.
struct ShownModule
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<QKDriveBookModule> module;

    explicit ShownModule(QKAccount *account)
        : module(std::make_unique<QKDriveBookModule>(account, nullptr))
    {
        window->resize(1200, 800);
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->show();
        // Lets the first layout and painting happen here, so that the loops measure a module that
        // is already open.
        QCoreApplication::processEvents();
    }
};

using Clock = std::chrono::steady_clock;

void BM_SwitchVehicle(benchmark::State &state)
{
    DriveBook book;
    ShownModule shown(book.account);
    const QList<QKCar *> cars = book.account->driveBook()->cars();
    double total = 0;
    // Steps through the vehicles by index 1, 2, 3, 4, 0 and round again, so two iterations in a
    // row do not select the same vehicle. The 10 iterations visit each of the 5 twice.
    int next = 1;
    for (auto _ : state) {
        QKCar *car = cars.at(next % Cars);
        const auto start = Clock::now();
        shown.module->carsPopUpButton()->selectCar(car);
        // Work that the selection has put into the event queue is handled inside the measured
        // span, and the grab after it forces the table to be drawn.
        QCoreApplication::processEvents();
        const QPixmap painted = shown.module->tableView()->grab();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(painted);
        // Expects 4,000 rows, the journeys of both years, so a list narrowed to one year would end
        // the run with an error.
        if (shown.module->allItems().size() != 2 * JourneysPerYear) {
            state.SkipWithError("the module does not list the vehicle's journeys");
            break;
        }
        ++next;
    }
    const double milliseconds = total * 1000 / double(state.iterations());
    std::printf("switching vehicles on %d vehicles of %d journeys: %.1f ms to the repainted list (target: at most "
                "50 ms) %s\n",
        Cars, 2 * JourneysPerYear, milliseconds, milliseconds <= 50 ? "MET" : "MISSED");
    state.counters["ms"] = milliseconds;
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_SwitchVehicle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PopUpMileages(benchmark::State &state)
{
    DriveBook book;
    ShownModule shown(book.account);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Called directly, without opening the pop-up, so no painting is included. The books stay
        // the same between the 50 iterations.
        shown.module->carsPopUpButton()->_reloadItems();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (shown.module->carsPopUpButton()->itemArray().size() != Cars) {
            state.SkipWithError("the pop-up does not list every vehicle");
            break;
        }
    }
    const double milliseconds = total * 1000 / double(state.iterations());
    std::printf("the pop-up's current mileages of %d vehicles with %d journeys: %.2f ms (target: at most 5 ms) %s\n",
        Cars, Cars * 2 * JourneysPerYear, milliseconds, milliseconds <= 5 ? "MET" : "MISSED");
    state.counters["ms"] = milliseconds;
    state.counters["target_ms"] = 5;
}
BENCHMARK(BM_PopUpMileages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_PrintYear(benchmark::State &state)
{
    // Done before the account's print preferences are asked for the default journey log template
    // below.
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    DriveBook book;
    QKCar *car = book.account->driveBook()->cars().first();
    QKJourneyLogPrintSetup chosen;
    chosen.setMonths(QKMonth::allMonths());
    QKPrintSetup setup(car);
    setup.setPrintTemplate(book.account->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::JourneyLog));
    setup.setRequiresLandscapePaperOrientation(true);
    // Passed by address, so `chosen` must outlive the printing. It is declared before the setup
    // and is therefore destroyed after it.
    setup.setAdditionalContext(&chosen);
    QTemporaryDir folder;
    double total = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // A new document in each iteration, so that its construction is timed along with the
        // saving. The PDF goes to the same path each time.
        QKPrintDocument document(setup, setup.printTemplate());
        const QKError error = document.saveAsPDF(folder.filePath(QStringLiteral("kniha-jizd.pdf")));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        pages += document.pageCount();
        // A year of 2,000 journeys cannot fit on one page, so a shorter document counts as a
        // failure even when no error came back.
        if (error || document.pageCount() < 2) {
            state.SkipWithError("the journey log did not print");
            break;
        }
    }
    // Both operands are sums over the iterations, so the number of runs cancels out: 3 runs of 40
    // pages in 2 seconds altogether would give 120 / 2 = 60 pages per second.
    const double pagesPerSecond = pages / total;
    std::printf("a year of %d journeys to PDF (%d pages): %.0f pages per second (target: at least 50) %s\n",
        JourneysPerYear, pages / int(state.iterations()), pagesPerSecond, pagesPerSecond >= 50 ? "MET" : "MISSED");
    state.counters["pages_per_second"] = pagesPerSecond;
    state.counters["target_pages_per_second"] = 50;
}
BENCHMARK(BM_PrintYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // QApplication and the library have taken their own options out of argv by now, so what is
    // left is a mistyped one and ends the program.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

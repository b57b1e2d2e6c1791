// Costs of the invoice book over the store benchmark's book (5,000 contacts, 20,000 invoices of
// five lines over three years, here 14,000 sent and 6,000 received, every tenth in euros) with
// 5,000 advance bills, measured through the module's own view: building the tree from a new
// module to its first painted outline (target <= 100 ms), one change of a filter until the
// outline is painted again (target <= 50 ms for the slowest change: the user meets each one,
// not their mean) and the totals line over every invoice (target
// <= 20 ms). Painting is forced with QWidget::grab().

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "support/BenchShownModule.h"
#include "support/StoreBenchGenerator.h"
#include "ui/modules/invoicebook/QKInvoiceBookModule.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QPushButton>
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

// Fills an account backed by a store file with repeatable random data, then times the invoice book
// module on it. The tree benchmark makes a new module for each iteration, while the filter and
// totals benchmarks share one shown module and so also share the state of its filter. Each of them
// checks the number of invoices shown, so that a module showing the wrong rows gives an error and
// not a good time. The figures are gathered in one struct and printed after the module and then
// the book have been released.
const StoreBenchGenerator::Size book {5000, 20000, 5};
constexpr int ReceivedShare = 10; // of every 10 invoices, 3 are received
// Every fourth invoice gets a bill, which makes exactly 5,000 for 20,000 invoices. With a larger
// book this number would cap them.
constexpr int AdvanceBills = 5000;

// Milliseconds, with -1 for a benchmark that gave no result; verdict() counts that as not met.
struct Figures
{
    double buildMilliseconds = -1;
    double filterMilliseconds = -1;
    double filterMaxMilliseconds = -1;
    double totalsMilliseconds = -1;
};
Figures figures;

struct Book
{
    // Declared before the context, so it is destroyed after it: the store's file is removed once
    // the context is gone.
    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = nullptr;

    Book()
    {
        // Without a store there is nothing to measure, so the whole process ends.
        if (const QKError error = context->openStore(folder.filePath(QStringLiteral("Account.sqlite")))) {
            std::fprintf(stderr, "could not open the store: %s\n", qPrintable(error.debugDescription()));
            std::exit(1);
        }
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        // The fixed seed gives the same book in every run. All random values come from this one
        // sequence, so adding or moving a draw changes everything after it.
        std::mt19937 random(1);
        static const char *const words[]
            = {"Konzultace", "Programování", "Licence", "Školení", "Podpora", "Hosting", "Návrh", "Doprava"};
        std::vector<QKContact *> contacts;
        contacts.reserve(size_t(book.contacts));
        for (int i = 0; i < book.contacts; ++i) {
            auto *contact = new QKContact(account);
            contact->setName(QStringLiteral("Firma %1 s.r.o.").arg(i));
            account->addressBook()->addContact(contact);
            contacts.push_back(contact);
        }
        const QDate firstDay(2022, 1, 1);
        int bills = 0;
        for (int i = 0; i < book.invoices; ++i) {
            // Of every ten invoices the first three are received, which makes 6,000 of 20,000.
            const bool isReceived = i % ReceivedShare < 3;
            // Offsets of 0 to 1094 days give dates from 1 January 2022 to 30 December 2024.
            const QDate date = firstDay.addDays(int(random() % 1095));
            // The common base lets the code below fill both kinds; isReceived remembers which one
            // was made.
            QKInvoice *invoice = nullptr;
            if (isReceived) {
                auto *received = new QKReceivedInvoice(account);
                received->setReceivedDate(date);
                invoice = received;
            } else {
                auto *sent = new QKSentInvoice(account);
                sent->setSentDate(date);
                invoice = sent;
            }
            // Taken from the same date as the invoice, so the two agree.
            invoice->setYear(date.year());
            // One sequence numbers both kinds, padded to five digits: i = 41 gives 00042.
            invoice->setItemID(QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')));
            invoice->setText(QStringLiteral("%1 %2").arg(QString::fromUtf8(words[random() % 8])).arg(i));
            invoice->setPayDueDate(date.addDays(14));
            invoice->setDateOfTaxableSupply(date);
            // About two thirds are paid, 0 to 29 days after the invoice's date, so some are paid
            // after the due date. The unpaid rest gives the filter benchmark something to leave on
            // screen.
            if (random() % 3 != 0)
                invoice->setPaidDate(date.addDays(int(random() % 30)));
            invoice->setContact(contacts[random() % contacts.size()]);
            // A last digit of 5 never meets a received invoice, so all 2,000 euro invoices are
            // sent ones. Each has a currency object of its own, with a rate from 24.00 to 25.99.
            if (i % 10 == 5) {
                auto *eur = new QKCurrency(account);
                eur->setAbbreviation(QStringLiteral("EUR"));
                eur->setExchangeRate(QKDecimal(qint64(2400 + random() % 200), 2));
                invoice->setCurrency(eur);
            }
            for (int l = 0; l < book.linesPerInvoice; ++l) {
                auto *line = new QKInvoiceItem(account);
                line->setText(QString::fromUtf8(words[random() % 8]));
                // Counts go from 1 to 20 and prices from 0.00 to 9999.99.
                line->setUnitCount(QKDecimal(qint64(random() % 20 + 1)));
                line->setUnitPrice(QKDecimal(qint64(random() % 1000000), 2));
                line->setVATPercentage(QKDecimal(21));
                invoice->addInvoiceItem(line);
            }
            if (bills < AdvanceBills && i % 4 == 0) {
                auto *bill = new QKAdvanceBill(account);
                // The bill's number extends that of its invoice, as in 00001-Z1, and it falls due
                // a week before the invoice does.
                bill->setItemID(invoice->itemID() + QStringLiteral("-Z1"));
                bill->setValue(QKDecimal(qint64(random() % 100000)));
                bill->setPayDueDate(date.addDays(7));
                invoice->addAdvanceBill(bill);
                ++bills;
            }
            // The casts are valid because the same flag chose the class when the invoice was made.
            if (isReceived)
                account->invoices()->addReceivedInvoice(static_cast<QKReceivedInvoice *>(invoice));
            else
                account->invoices()->addSentInvoice(static_cast<QKSentInvoice *>(invoice));
        }
        // Handles the changes queued while filling, so that they do not fall into the first
        // measurement.
        context->processPendingChanges();
    }
};

// Tells the shared helper which widget of this module is the one to be painted.
struct Shown : BenchShownModule<QKInvoiceBookModule>
{
    explicit Shown(QKAccount *account)
        : BenchShownModule(account, [](QKInvoiceBookModule &module) { return module.outlineView(); })
    { }
};

// The module works on the account in the book, so it is made after the book and must be released
// before it.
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

// Gives -1 when no iteration ran, the same mark as an unmeasured figure, and so avoids a division
// by zero.
double meanMilliseconds(double totalSeconds, benchmark::IterationCount iterations)
{
    return iterations > 0 ? totalSeconds * 1000 / double(iterations) : -1;
}

// Adds up the search results of each year, which gives the number of invoices that pass the
// current filter.
int shownInvoices(const QKInvoiceBookModule &module)
{
    int count = 0;
    for (int year : module.years())
        count += int(module.searchResults(year).size());
    return count;
}

// From a new module to its tree built, every row expanded, the totals written and the outline
// painted once.
void BM_BuildTree(benchmark::State &state)
{
    Book &data = theBook();
    // Whatever the process makes once (fonts, styles, the totals the invoices keep) comes first.
    {
        Shown warm(data.account);
    }
    double total = 0;
    for (auto _ : state) {
        // The window and its layout are made before the clock starts; the module and its view come
        // after.
        auto window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        auto *layout = new QVBoxLayout(window.get());
        const auto start = Clock::now();
        auto module = std::make_unique<QKInvoiceBookModule>(data.account, nullptr);
        layout->addWidget(module->view());
        window->show();
        // Lets the events queued by show() be handled before the outline is painted.
        QCoreApplication::processEvents();
        const QPixmap painted = module->outlineView()->grab();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(painted);
        // Checked after the clock has stopped. SkipWithError() does not leave the loop by itself,
        // hence the break.
        if (shownInvoices(*module) != book.invoices) {
            state.SkipWithError("the book does not show every invoice");
            break;
        }
        // The module goes first. The layout made its view a child of the window, so destroying the
        // window earlier would delete the view while the module still exists.
        module.reset();
        window.reset();
    }
    figures.buildMilliseconds = meanMilliseconds(total, state.iterations());
}
BENCHMARK(BM_BuildTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The user turns the "Paid" segment off or on: the search, the rebuilt and expanded tree, the
// totals and the outline painted again.
void BM_FilterChange(benchmark::State &state)
{
    Shown &shown = theModule();
    QPushButton *paid = shown.module->paidControl()->segmentButton(0);
    double total = 0;
    double longest = 0;
    for (auto _ : state) {
        // Counted outside the timed part, to prove afterwards that the click had an effect.
        const int before = shownInvoices(*shown.module);
        const auto start = Clock::now();
        // Each click flips the segment, so the 20 iterations alternate between hiding and showing
        // the paid invoices, and both directions count towards the mean and the longest time.
        paid->click();
        const QPixmap painted = shown.module->outlineView()->grab();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        longest = std::max(longest, seconds);
        benchmark::DoNotOptimize(painted);
        // An unchanged count would mean that the time covers a click without a new search result.
        if (shownInvoices(*shown.module) == before) {
            state.SkipWithError("the filter changed nothing");
            break;
        }
    }
    figures.filterMilliseconds = meanMilliseconds(total, state.iterations());
    // The target applies to this figure, which a mean over fast and slow changes would hide.
    figures.filterMaxMilliseconds = longest * 1000;
    state.counters["max_ms"] = longest * 1000;
}
BENCHMARK(BM_FilterChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The totals line over every invoice of the book, a tenth of them converted from euros.
void BM_TotalsLine(benchmark::State &state)
{
    Shown &shown = theModule();
    QPushButton *paid = shown.module->paidControl()->segmentButton(0);
    // The filter benchmark uses the same module and may leave the segment off, for instance after
    // breaking out early. It is switched on here so that paid invoices are counted too.
    if (!paid->isChecked())
        paid->click();
    if (shownInvoices(*shown.module) != book.invoices) {
        state.SkipWithError("the book does not show every invoice");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Called directly, so neither a search nor any painting is part of this time.
        shown.module->updateTotalsTextField();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // The text is read after the time has been taken.
        benchmark::DoNotOptimize(shown.module->totalsTextField()->text());
    }
    figures.totalsMilliseconds = meanMilliseconds(total, state.iterations());
}
BENCHMARK(BM_TotalsLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// A value equal to the target still meets it, while a negative one, meaning not measured, does
// not.
const char *verdict(double milliseconds, double target)
{
    return milliseconds >= 0 && milliseconds <= target ? "met" : "NOT MET";
}

void printSummary()
{
    std::printf("\nInvoice book figures (%d invoices of %d lines, %d advance bills):\n", book.invoices,
        book.linesPerInvoice, AdvanceBills);
    std::printf("  build the tree to the first painted outline: %.2f ms (target <= 100 ms: %s)\n",
        figures.buildMilliseconds, verdict(figures.buildMilliseconds, 100));
    // Prints the mean as well, but the verdict comes from the longest change.
    std::printf("  one filter change to the outline painted again: mean %.2f ms, longest %.2f ms (target for the "
                "longest <= 50 ms: %s)\n",
        figures.filterMilliseconds, figures.filterMaxMilliseconds, verdict(figures.filterMaxMilliseconds, 50));
    std::printf("  the totals line over the whole book: %.3f ms (target <= 20 ms: %s)\n", figures.totalsMilliseconds,
        verdict(figures.totalsMilliseconds, 20));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication reads it; with offscreen the widgets can be painted without a
    // display. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The module goes before the book whose account it uses, and both go while the application
    // that its widgets need still exists.
    sharedShown.reset();
    sharedBook.reset();
    // The figures are plain numbers, so they outlive the book and the module.
    printSummary();
    return 0;
}

// Costs of a list module over 20,000 sent invoices spread over ten years, measured through the
// module's own table, data source and search field: the rebuild (group by year, sort, tint;
// target <= 50 ms), a search keystroke from the new text to the filtered list (target <= 30 ms)
// and one new item placed in the table without a model reset (target <= 5 ms). The summary at
// the end prints each figure beside its target.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKSoftAssert.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The count has to stay a multiple of YearCount: the fixture gives each year InvoiceCount /
// YearCount invoices, here 2,000, and numbers them from 1 again.
constexpr int InvoiceCount = 20000;
constexpr int FirstYear = 2015;
constexpr int YearCount = 10;

// Results the benchmarks leave for the summary at the end. A figure of -1 means its benchmark has
// not stored one, for example because a filter left it out, and the verdicts count that as not
// met.
struct Figures
{
    double rebuildMilliseconds = -1;
    double keystrokeMeanMilliseconds = -1;
    double keystrokeMaxMilliseconds = -1;
    double firstKeystrokeMilliseconds = -1;
    double insertMilliseconds = -1;
    bool insertReset = false;
};
Figures figures;

// The year-based list of an account's sent invoices, as the sent-invoices module shows it.
class SentInvoicesModule : public QKListBasedModule
{
public:
    explicit SentInvoicesModule(QKAccount *account)
        : QKListBasedModule(account, nullptr, QStringLiteral("QKSentInvoicesModule"))
    { }

    const QMetaObject *entityClass() const override { return &QKSentInvoice::staticMetaObject; }
    QList<QKObject *> allItems() const override
    {
        // A list of invoice pointers does not convert to a list of QKObject pointers, so a new
        // list is built and each pointer converted on the way. The local variable makes both
        // iterators come from the same list.
        const QList<QKSentInvoice *> invoices = account()->invoices()->sentInvoices();
        return QList<QKObject *>(invoices.cbegin(), invoices.cend());
    }
    bool isYearBased() const override { return true; }
    void prepareAndInsertEntity(QKObject *entity) override
    {
        account()->invoices()->addSentInvoice(qobject_cast<QKSentInvoice *>(entity));
    }
    void prepareAndInsertDuplicatedEntity(QKObject *entity) override { prepareAndInsertEntity(entity); }
    void removeEntity(QKObject *entity) override
    {
        QK_SOFT_CHECK(account()->managedObjectContext()->deleteObject(entity));
    }
};

// Names and texts with the diacritics Czech books have, so folding has real work to do.
const char *const firstNames[] = {"Jiří", "Tomáš", "Petra", "Lucie", "Václav", "Zdeněk", "Markéta", "Jan", "Kateřina",
    "Ondřej", "Barbora", "Miloš", "Šárka", "Radek", "Věra", "Luboš"};
const char *const surnames[] = {"Dvořák", "Novotný", "Černá", "Procházka", "Kučera", "Veselý", "Horák", "Němec",
    "Pokorná", "Marek", "Růžička", "Beneš", "Fiala", "Sedláček", "Doležal", "Zeman", "Kolář", "Navrátil", "Čermák",
    "Vaněk", "Urban", "Blažek", "Kříž", "Kovář"};
// Half of the entries are empty, so about half of the contacts are people without a legal form.
const char *const companies[] = {"s.r.o.", "a.s.", "v.o.s.", "", "", ""};
const char *const works[]
    = {"Oprava střechy", "Malování interiéru", "Výměna oken", "Pokládka dlažby", "Revize elektroinstalace",
        "Údržba zahrady", "Čištění komínů", "Montáž kuchyně", "Zateplení fasády", "Dodávka materiálu", "Konzultace",
        "Úklid kanceláří", "Překlad smluv", "Vedení účetnictví", "Tvorba webových stránek", "Doprava zboží"};
const char *const places[] = {"Brno", "Praha 4", "Ostrava", "Plzeň", "Olomouc", "Jihlava", "České Budějovice",
    "Hradec Králové", "Ústí nad Labem", "Zlín", "Kroměříž", "Třebíč"};

// The length is deduced from the array, so a name can be added to a list without touching any
// count. Each call uses up one random number, and the texts are read as UTF-8.
template <typename T, size_t N> QString pick(const T (&list)[N], std::mt19937 &random)
{
    return QString::fromUtf8(list[random() % N]);
}

// An account with 800 contacts and 20,000 invoices, and the module shown in a window over it. The
// order of the members matters: the context comes before the account inserted into it, and it is
// destroyed after the window and the module.
struct ListFixture
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    std::unique_ptr<QWidget> window;
    std::unique_ptr<SentInvoicesModule> module;
    // The generated numbers end at 2,000 in each year, so numbers from 20,001 up never repeat one
    // of them.
    int nextNumber = InvoiceCount + 1;

    ListFixture()
    {
        std::mt19937 random(3);
        std::vector<QKContact *> contacts;
        for (int i = 0; i < 800; ++i) {
            auto *contact = new QKContact(account);
            QString name = pick(firstNames, random) + u' ' + pick(surnames, random);
            // The check for an empty form keeps a stray space off the end of the name.
            if (const QString form = pick(companies, random); !form.isEmpty())
                name += u' ' + form;
            contact->setName(name);
            contact->setAddress(pick(places, random));
            account->addressBook()->addContact(contact);
            contacts.push_back(contact);
        }
        for (int i = 0; i < InvoiceCount; ++i) {
            // Integer division cuts the run into equal years: invoices 0 to 1,999 fall in 2015,
            // 2,000 is the first of 2016, and 19,999 falls in 2024.
            const int year = FirstYear + i * YearCount / InvoiceCount;
            const int number = i % (InvoiceCount / YearCount) + 1;
            auto *invoice = new QKSentInvoice(account);
            // Offsets 0 to 364 stay inside the year, leap or not, so the date agrees with the year
            // set on the next line.
            invoice->setSentDate(QDate(year, 1, 1).addDays(int(random() % 365)));
            invoice->setYear(year);
            invoice->setItemID(QStringLiteral("%1").arg(number, 5, 10, QChar(u'0')));
            invoice->setText(pick(works, random) + QStringLiteral(", ") + pick(places, random));
            // Invoice 1 of 2019 gets 201900001. The typed number 2019000 is therefore the
            // beginning of the symbols of invoices 1 to 99 of that year.
            invoice->setVariableSymbol(QString::number(year) + invoice->itemID());
            if (random() % 4 == 0)
                invoice->setDocumentNumber(QStringLiteral("OBJ-%1").arg(random() % 100000));
            invoice->setContact(contacts[random() % contacts.size()]);
            account->invoices()->addSentInvoice(invoice);
        }
        // The new invoices are processed before the module exists, so it starts from a filled
        // account and does not have to follow 20,000 insertions.
        context->processPendingChanges();

        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        auto *layout = new QVBoxLayout(window.get());
        module = std::make_unique<SentInvoicesModule>(account);
        layout->addWidget(module->view());
        // Showing the window and handling the waiting events here keeps the first layout and
        // painting out of the first measurement.
        window->show();
        QCoreApplication::processEvents();
    }

    ~ListFixture()
    {
        // The module observes the context; it goes first.
        module.reset();
        window.reset();
    }

    QKListBasedModuleTableViewDataSource *dataSource() const { return module->tableViewDataSource(); }

    // Replaces the whole text at once, as if the field already held it after a keystroke. Setting
    // the text it already has changes nothing, so no search follows from it.
    void type(const QString &text) { module->searchField()->setText(text); }
};

// Made on first use and dropped before the application goes.
std::unique_ptr<ListFixture> shared;

// The first caller builds the fixture ahead of its measured loop. Later benchmarks find it as the
// earlier ones left it, with their search text and inserted invoices, so those that need the whole
// list clear the field first.
ListFixture &sharedFixture()
{
    if (!shared)
        shared = std::make_unique<ListFixture>();
    return *shared;
}

// Keystrokes as someone types a surname without its diacritics, a word of a text, an invoice
// number, then clears the field: narrowing, widening and back to the whole list.
QStringList keystrokes()
{
    // The three words give 7, 8 and 8 texts, each counting its clearing, and the last two make 25.
    // The iteration count of the keystroke benchmark relies on that number.
    QStringList texts;
    for (const QString &word : {QStringLiteral("dvorak"), QStringLiteral("strecha"), QStringLiteral("2019000")}) {
        for (qsizetype length = 1; length <= word.size(); ++length)
            texts.append(word.left(length));
        texts.append(QString());
    }
    // Two words that stand apart in an invoice's text, as in a painting job followed by its town.
    texts.append(QStringLiteral("Malování Brno"));
    texts.append(QString());
    return texts;
}

void BM_ListRebuild(benchmark::State &state)
{
    ListFixture &fixture = sharedFixture();
    fixture.type(QString());
    QKListBasedModuleTableViewDataSource *dataSource = fixture.dataSource();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        dataSource->reload();
        // The month tint of every row, as the table asks it while painting.
        int tinted = 0;
        // The valid tints are counted so that the loop has a result the compiler must keep.
        for (int row = 0; row < dataSource->rowCount(); ++row)
            tinted += dataSource->data(dataSource->index(row, 0), Qt::BackgroundRole).isValid();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // With UseManualTime the library takes its figure from here, so the time has to be set in
        // every iteration.
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(tinted);
    }
    figures.rebuildMilliseconds = total * 1000 / double(state.iterations());
    state.counters["rows"] = dataSource->rowCount();
}
BENCHMARK(BM_ListRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The first search on a list that was never searched: whatever a search prepares once is made here.
void BM_FirstSearchOfANewList(benchmark::State &state)
{
    // The shared fixture may have been searched already, so each iteration builds one of its own
    // and drops it outside the measured time.
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<ListFixture>();
        state.ResumeTiming();
        const auto start = Clock::now();
        fixture->type(QStringLiteral("d"));
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    figures.firstKeystrokeMilliseconds = total * 1000 / double(state.iterations());
}
BENCHMARK(BM_FirstSearchOfANewList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchKeystroke(benchmark::State &state)
{
    ListFixture &fixture = sharedFixture();
    const QStringList texts = keystrokes();
    // One pass first, so the figures are of a list that has been searched before.
    for (const QString &text : texts)
        fixture.type(text);
    // Wraps around after the last text. That text is empty, so the next round begins again from
    // the whole list.
    qsizetype next = 0;
    double total = 0;
    double longest = 0;
    for (auto _ : state) {
        const QString &text = texts.at(next);
        next = (next + 1) % texts.size();
        const auto start = Clock::now();
        fixture.type(text);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // The target is held against the slowest keystroke, because a good mean can hide a single
        // slow one.
        longest = std::max(longest, seconds);
    }
    // Leaves the shared list unfiltered for whoever uses it next.
    fixture.type(QString());
    figures.keystrokeMeanMilliseconds = total * 1000 / double(state.iterations());
    figures.keystrokeMaxMilliseconds = longest * 1000;
    state.counters["max_ms"] = longest * 1000;
}
// Three full rounds of the 25 texts, so each text weighs the same in the mean. The 25 has to
// follow the list in keystrokes().
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3 * 25);

// The search rule alone over every item, warm and with nothing matching: what a keystroke
// spends before the list is built.
void BM_SearchPredicateOverAllItems(benchmark::State &state)
{
    ListFixture &fixture = sharedFixture();
    // The list is taken once, outside the loop, so collecting the items is not part of the figure.
    const QList<QKObject *> items = fixture.module->allItems();
    QKObject::predicate(QStringLiteral("x"), fixture.context.get());
    for (const QKObject *item : items)
        benchmark::DoNotOptimize(QKObject::predicate(QStringLiteral("xq"), fixture.context.get())(item));
    for (auto _ : state) {
        // Making the predicate belongs to the measured work, since each new search text needs a
        // new one.
        const QKPredicate predicate = QKObject::predicate(QStringLiteral("zzz"), fixture.context.get());
        int found = 0;
        for (const QKObject *item : items)
            found += predicate(item);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchPredicateOverAllItems)->Unit(benchmark::kMillisecond);

void BM_InsertOneItem(benchmark::State &state)
{
    ListFixture &fixture = sharedFixture();
    fixture.type(QString());
    QKListBasedModuleTableViewDataSource *dataSource = fixture.dataSource();
    int resets = 0;
    // The lambda writes to a local variable, so the connection must be cut before this function
    // returns.
    const QMetaObject::Connection counting
        = QObject::connect(dataSource, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    std::mt19937 random(5);
    double total = 0;
    for (auto _ : state) {
        const int rows = dataSource->rowCount();
        // The year is one of the ten the list already has, so an insertion needs no new year group
        // and the row count should grow by exactly one.
        const int year = FirstYear + int(random() % YearCount);
        // The measured time runs from creating the invoice, through filling it and adding it to
        // the account, to the end of processing the changes.
        const auto start = Clock::now();
        auto *invoice = new QKSentInvoice(fixture.account);
        invoice->setSentDate(QDate(year, 1, 1).addDays(int(random() % 365)));
        invoice->setYear(year);
        // The counter belongs to the fixture, so the numbers go on rising if this benchmark runs
        // again on the same list.
        invoice->setItemID(QStringLiteral("%1").arg(fixture.nextNumber++, 5, 10, QChar(u'0')));
        invoice->setText(pick(works, random));
        fixture.account->invoices()->addSentInvoice(invoice);
        fixture.context->processPendingChanges();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // Checked after the clock has stopped. Without it an invoice that never reached the table
        // would pass as a very fast insertion. No events are handled in between, so the row has to
        // be there as soon as the changes are processed.
        if (dataSource->rowCount() != rows + 1 || !dataSource->containsCachedEntity(invoice)) {
            state.SkipWithError("the new item did not reach the table");
            break;
        }
    }
    // The lower bound of 1 avoids a division by zero if the loop ended before completing an
    // iteration.
    figures.insertMilliseconds = total * 1000 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    QObject::disconnect(counting);
    figures.insertReset = resets != 0;
    state.counters["resets"] = resets;
}
BENCHMARK(BM_InsertOneItem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

// Prints what the benchmarks stored, so it has to run after them. The insertion passes only if it
// is fast enough and caused no model reset, and the first search has no target to meet.
void printSummary()
{
    std::printf("\nList figures (%d sent invoices over %d years, year-based list):\n", InvoiceCount, YearCount);
    std::printf("  rebuild (group by year, sort, tint): %.2f ms (target <= 50 ms: %s)\n", figures.rebuildMilliseconds,
        verdict(figures.rebuildMilliseconds >= 0 && figures.rebuildMilliseconds <= 50));
    std::printf("  search keystroke to filtered list: mean %.2f ms, longest %.2f ms (target <= 30 ms: %s)\n",
        figures.keystrokeMeanMilliseconds, figures.keystrokeMaxMilliseconds,
        verdict(figures.keystrokeMaxMilliseconds >= 0 && figures.keystrokeMaxMilliseconds <= 30));
    std::printf("  first search of a list never searched: %.2f ms\n", figures.firstKeystrokeMilliseconds);
    std::printf("  one new item into the table: %.3f ms, %s (target <= 5 ms, no reset: %s)\n",
        figures.insertMilliseconds, figures.insertReset ? "model reset" : "no model reset",
        verdict(figures.insertMilliseconds >= 0 && figures.insertMilliseconds <= 5 && !figures.insertReset));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable while the application is being constructed, so it has to be set
    // before that. The offscreen platform lets the widgets work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Qt and the library have taken their options by now, so whatever is left is unknown, and the
    // program ends before any fixture is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A global would otherwise be destroyed after main returns, when the application is already
    // gone, and widgets must not outlive it.
    shared.reset();
    printSummary();
    return 0;
}

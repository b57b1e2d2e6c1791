// Costs of the cash register's balance as an account grows: a register of 20,000 documents
// over 10 years with movements both ways. The balance of one year from nothing (a new account,
// no figure computed yet; target: at most 20 ms), and the balance again after one edited line
// (target: at most 2 ms). Each run prints its figure against its target.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierBalance.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int FirstYear = 2015;
constexpr int Years = 10;
constexpr int LastYear = FirstYear + Years - 1;

struct Register
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    QList<QKCashierDocumentItem *> lastYearsLines;

    // Receipts of 1 to 5 lines with prices in hundredths at the rates of the time, one in
    // three an expense, spread evenly over the years; a movement every few days.
    explicit Register(int documents)
    {
        static const QKDecimal rates[] = {QKDecimal(21), QKDecimal(15), QKDecimal(10), QKDecimal(0)};
        std::mt19937 random(20240601);
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setName(QStringLiteral("Běžný účet"));
        account->bank()->addBankAccount(bankAccount);
        for (int i = 0; i < documents; ++i) {
            const int year = FirstYear + i % Years;
            auto *document = new QKCashierDocument(account);
            document->setItemID(QString::number(i / Years + 1).rightJustified(5, u'0'));
            document->setDate(QDate(year, 1, 1).addDays(int(random() % 365)));
            const int lines = 1 + int(random() % 5);
            for (int l = 0; l < lines; ++l) {
                auto *line = new QKCashierDocumentItem(account);
                line->setText(QStringLiteral("Položka"));
                line->setPrice(QKDecimal(1 + static_cast<long long>(random() % 500'000), 2));
                line->setVATPercentage(rates[random() % 4]);
                document->addCashierDocumentItem(line);
                if (year == LastYear)
                    lastYearsLines.append(line);
            }
            if (random() % 3 == 0)
                account->cashier()->addExpenseDocument(document);
            else
                account->cashier()->addIncomeDocument(document);
        }
        for (int day = 0; day < Years * 365; day += 4) {
            auto *movement = new QKCashMovement(account);
            movement->setBankAccount(bankAccount);
            movement->setDate(QDate(FirstYear, 1, 1).addDays(day));
            movement->setAmount(QKDecimal(1 + static_cast<long long>(random() % 2'000'000), 2));
            movement->setDirection(int(random() % 2));
        }
        context->processPendingChanges();
    }
};

void report(benchmark::State &state, const char *what, qint64 nanoseconds, double targetMilliseconds)
{
    const double milliseconds = double(nanoseconds) / 1e6 / double(state.iterations());
    std::printf("%s, %d documents over %d years: %.3f ms (target: at most %.0f ms)\n", what, int(state.range(0)), Years,
        milliseconds, targetMilliseconds);
    state.counters["ms"] = milliseconds;
    state.counters["target_ms"] = targetMilliseconds;
}

void BM_BalanceOfOneYearFromNothing(benchmark::State &state)
{
    QElapsedTimer clock;
    qint64 total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto books = std::make_unique<Register>(int(state.range(0)));
        state.ResumeTiming();
        clock.start();
        QKCashierBalance balance(books->account, LastYear);
        benchmark::DoNotOptimize(balance.closingBalance());
        total += clock.nsecsElapsed();
        state.PauseTiming();
        books.reset();
        state.ResumeTiming();
    }
    report(state, "balance of one year from nothing", total, 20);
}
BENCHMARK(BM_BalanceOfOneYearFromNothing)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BalanceAfterOneEdit(benchmark::State &state)
{
    Register books(int(state.range(0)));
    benchmark::DoNotOptimize(QKCashierBalance(books.account, LastYear).closingBalance());
    QElapsedTimer clock;
    qint64 total = 0;
    long long cents = 100;
    int next = 0;
    for (auto _ : state) {
        clock.start();
        // One keystroke's worth: a line of this year gets a new price, and the balance is asked.
        QKCashierDocumentItem *line = books.lastYearsLines.at(next++ % books.lastYearsLines.size());
        line->setPrice(QKDecimal(++cents, 2));
        QKCashierBalance balance(books.account, LastYear);
        benchmark::DoNotOptimize(balance.closingBalance());
        total += clock.nsecsElapsed();
    }
    report(state, "balance of one year after one edited line", total, 2);
}
BENCHMARK(BM_BalanceAfterOneEdit)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

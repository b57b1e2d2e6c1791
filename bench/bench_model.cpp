// Costs of the account model's computed figures: a long invoice's totals after one edited line
// (target: at most 1 ms), and the states and totals of a whole account's invoices as a list
// shows them (20,000 invoices of 5 lines; target: at most 50 ms, every figure computed afresh).

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

#include <memory>
#include <random>

namespace {

// Keeps the context and the account made in it together. The context comes first because the
// account's initialiser uses it, and it has to live as long as the account is used.
struct Account
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
};

// Lines as accounts have them: counts with decimals, prices in hundredths, both unit price
// types, the rates of the year, a discount on every seventh line.
void addRandomLine(QKAccount *account, QKInvoice *invoice, std::mt19937 &random)
{
    static const QKDecimal rates[] = {QKDecimal(21), QKDecimal(12), QKDecimal(0)};
    auto *line = new QKInvoiceItem(account);
    // The same drawn number is read either with three decimals or as a whole count: 1,500 becomes
    // 1.500 or 1,500. Prices below run from 0.01 to 20,000.00.
    line->setUnitCount(QKDecimal(1 + static_cast<long long>(random() % 20000), random() % 2 ? 3 : 0));
    line->setUnitPrice(QKDecimal(1 + static_cast<long long>(random() % 2'000'000), 2));
    line->setUnitPriceType(int(random() % 2));
    line->setVATPercentage(rates[random() % 3]);
    invoice->addInvoiceItem(line);
    if (random() % 7 == 0) {
        // The flag is set before sale() is used, and the discount is then a whole percentage from
        // 1 to 30.
        line->setHasSale(true);
        line->sale()->setPercentage(QKDecimal(1 + int(random() % 30)));
    }
}

// Adds an empty sent invoice, due 14 days after it was sent, and returns it so that the caller can
// add lines. Number 1 becomes the identifier 00001.
QKSentInvoice *addInvoice(QKAccount *account, int number, const QDate &sentDate)
{
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(QString::number(number).rightJustified(5, u'0'));
    invoice->setSentDate(sentDate);
    invoice->setPayDueDate(sentDate.addDays(14));
    account->invoices()->addSentInvoice(invoice);
    return invoice;
}

void BM_InvoiceTotalsAfterOneLineChange(benchmark::State &state)
{
    Account fixture;
    std::mt19937 random(7);
    QKSentInvoice *invoice = addInvoice(fixture.account, 1, QDate(2024, 5, 2));
    for (int i = 0; i < 1000; ++i)
        addRandomLine(fixture.account, invoice, random);
    // Reads the total once before timing, so the first measured iteration also starts from an
    // invoice whose total has been asked for.
    benchmark::DoNotOptimize(invoice->roundedSum());
    QKInvoiceItem *edited = invoice->items().at(500);
    long long price = 100;
    for (auto _ : state) {
        // The price grows before it is set, giving 1.01, 1.02 and so on, so the setter is given a
        // new value each time and cannot treat the edit as no change.
        edited->setUnitPrice(QKDecimal(++price, 2));
        benchmark::DoNotOptimize(invoice->VATExclusive());
        benchmark::DoNotOptimize(invoice->VAT());
        benchmark::DoNotOptimize(invoice->roundedSum());
    }
}
BENCHMARK(BM_InvoiceTotalsAfterOneLineChange)->Unit(benchmark::kMicrosecond);

void BM_StatesAndTotalsOfAllInvoices(benchmark::State &state)
{
    Account fixture;
    std::mt19937 random(11);
    QList<QKSentInvoice *> invoices;
    const QDate first(2023, 1, 1);
    for (int i = 0; i < 20000; ++i) {
        // Sent dates cycle through 700 days, from 1 January 2023 to 30 November 2024.
        QKSentInvoice *invoice = addInvoice(fixture.account, i + 1, first.addDays(i % 700));
        for (int line = 0; line < 5; ++line)
            addRandomLine(fixture.account, invoice, random);
        // Every third invoice is paid, 10 days after sending and so 4 days before it is due. The
        // others keep no paid date.
        if (i % 3 == 0)
            invoice->setPaidDate(invoice->sentDate().addDays(10));
        invoices.append(invoice);
    }
    // The argument picks the case: 1 changes a preference before each pass, 0 leaves the account
    // alone between passes.
    const bool fresh = state.range(0) != 0;
    bool paysVAT = true;
    for (auto _ : state) {
        if (fresh) {
            // A changed payer setting invalidates every cached line and total.
            state.PauseTiming();
            // Flipping the value makes each call a real change; setting the same value again might
            // invalidate nothing. The flip stays outside the measured time.
            paysVAT = !paysVAT;
            fixture.account->preferences()->setPaysVAT(paysVAT);
            state.ResumeTiming();
        }
        int paid = 0;
        QKDecimal sum;
        for (const QKSentInvoice *invoice : invoices) {
            // This only keeps the state in use: the value grows by 8, not by 1, for each invoice
            // with that bit set.
            paid += invoice->state() & 8;
            sum = sum.adding(invoice->VATInclusive(), QKMoneyRounding::exact());
            benchmark::DoNotOptimize(invoice->roundedSum());
        }
        benchmark::DoNotOptimize(paid);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(fresh ? "computed afresh" : "cached");
}
// Each case builds its own account of 100,000 lines ahead of its ten timed passes.
BENCHMARK(BM_StatesAndTotalsOfAllInvoices)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // No widgets are shown here, so the core application object is enough.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

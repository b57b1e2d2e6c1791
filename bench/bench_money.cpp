// Costs of the money rules as an account grows: a long document's totals after one edited
// line (target: at most 1 ms), and the states and totals of a whole account's invoices
// (20,000 documents of about 5 lines; target: at most 50 ms).

#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKObjectState.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QList>

#include <random>

namespace {

// The rates a line may carry depend on its year, so there is one table for base dates before 2024
// and one from 2024 on. Each modulus in randomLine must match the length of its table.
const QKDecimal rates2023[] = {QKDecimal(21), QKDecimal(15), QKDecimal(10), QKDecimal(0)};
const QKDecimal rates2024[] = {QKDecimal(21), QKDecimal(12), QKDecimal(0)};

// Lines as accounts have them: counts with up to three decimals, prices in hundredths, both
// unit price types, a discount on every seventh line, base dates on both sides of the
// April 2019 and January 2024 changes.
QKLineInput randomLine(std::mt19937 &random, const QDate &baseDate)
{
    std::uniform_int_distribution<int> count(1, 20000);
    std::uniform_int_distribution<long long> cents(1, 2'000'000);
    std::uniform_int_distribution<int> percent(1, 99);
    QKLineInput line;
    // The drawn 1 to 20,000 is read with three decimals or with none, giving 0.001 to 20.000 or
    // whole counts up to 20,000.
    line.unitCount = QKDecimal(count(random), random() % 2 ? 3 : 0);
    line.unitPrice = QKDecimal(cents(random), 2);
    line.unitPriceType = random() % 2 ? QKUnitPriceType::VATInclusive : QKUnitPriceType::VATExclusive;
    line.baseDate = baseDate;
    if (baseDate.year() >= 2024)
        line.vatPercentage = rates2024[random() % 3];
    else
        line.vatPercentage = rates2023[random() % 4];
    // About half of the discounts are 1 to 99 percent and the rest are amounts from 0.00 to
    // 200.00. The amounts are drawn without regard to the line's price, so one can exceed the line
    // itself.
    if (random() % 7 == 0)
        line.discount = random() % 2 ? QKLineDiscount::byPercentage(QKDecimal(percent(random)))
                                     : QKLineDiscount::byAmount(QKDecimal(cents(random) / 100, 2));
    return line;
}

QDate randomBaseDate(std::mt19937 &random)
{
    // The offset runs from 0 to 2,554 days, so dates fall between 1 January 2018 and 29 December
    // 2024.
    return QDate(2018, 1, 1).addDays(random() % (7 * 365));
}

struct Document
{
    QList<QKLineInput> lines;
    // A default QDate is null, which is how a document without a payment is left.
    QDate paidDate;
    QDate payDueDate;
    bool someAdvanceBillPaid = false;
};

// Builds the documents from a fixed seed, so each run with the same library gets the same account.
// All lines of one document share its base date and therefore one table of rates.
QList<Document> makeAccount(int documents)
{
    std::mt19937 random(20240501);
    QList<Document> account;
    account.reserve(documents);
    for (int i = 0; i < documents; ++i) {
        Document document;
        const QDate baseDate = randomBaseDate(random);
        const int lineCount = 1 + int(random() % 9); // 1 to 9 lines, 5 on average
        for (int l = 0; l < lineCount; ++l)
            document.lines.append(randomLine(random, baseDate));
        document.payDueDate = baseDate.addDays(14);
        // Two in three documents are paid, 0 to 29 days after the base date. As they fall due
        // after 14 days, some payments come late.
        if (random() % 3)
            document.paidDate = baseDate.addDays(random() % 30);
        // One document in five reaches the second draw and half of those are set, so about one in
        // ten has the flag.
        if (random() % 5 == 0)
            document.someAdvanceBillPaid = bool(random() % 2);
        account.append(document);
    }
    return account;
}

// The pointers lead into the list's own storage and own nothing. The list must outlive them and
// must not grow or be reallocated while they are used; assigning to its elements in place is fine.
QList<const QKLineAmounts *> pointersTo(const QList<QKLineAmounts> &amounts)
{
    QList<const QKLineAmounts *> pointers;
    for (const QKLineAmounts &line : amounts)
        pointers.append(&line);
    return pointers;
}

const QKRoundingRule crowns = QKMoneyRounding::roundedSumRule(QKRoundedSumRounding::Automatic, u"CZK");

void BM_DocumentTotalsAfterOneLineChange(benchmark::State &state)
{
    std::mt19937 random(7);
    const QDate baseDate(2024, 3, 15);
    QList<QKLineInput> inputs;
    QList<QKLineAmounts> amounts;
    for (int i = 0; i < state.range(0); ++i) {
        inputs.append(randomLine(random, baseDate));
        amounts.append(QKLineAmounts::compute(inputs.last()));
    }
    // Taken only after the last append, since an append may move the amounts and leave earlier
    // pointers dangling.
    const QList<const QKLineAmounts *> lines = pointersTo(amounts);
    int edited = 0;
    for (auto _ : state) {
        // The entity keeps each line's amounts; an edit recomputes that line and the totals.
        QKLineInput &line = inputs[edited];
        // Adds 0.01 to the price, so each edit really changes the line.
        line.unitPrice = line.unitPrice.adding(QKDecimal(1, 2), QKMoneyRounding::exact());
        // Overwrites the element in place, so the pointer list sees the new amounts without being
        // rebuilt.
        amounts[edited] = QKLineAmounts::compute(line);
        const QKDocumentTotals totals = QKDocumentTotals::compute(lines, crowns);
        benchmark::DoNotOptimize(totals.roundedSum);
        edited = (edited + 1) % int(inputs.size());
    }
    state.SetLabel("target <= 1 ms per edit");
}
BENCHMARK(BM_DocumentTotalsAfterOneLineChange)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DocumentTotalsFromScratch(benchmark::State &state)
{
    std::mt19937 random(7);
    QList<QKLineInput> inputs;
    for (int i = 0; i < state.range(0); ++i)
        inputs.append(randomLine(random, QDate(2024, 3, 15)));
    // Created at full size so that the pointers can be taken once, before the loop; each pass then
    // only assigns to existing elements.
    QList<QKLineAmounts> amounts(inputs.size());
    const QList<const QKLineAmounts *> lines = pointersTo(amounts);
    for (auto _ : state) {
        for (qsizetype i = 0; i < inputs.size(); ++i)
            amounts[i] = QKLineAmounts::compute(inputs.at(i));
        benchmark::DoNotOptimize(QKDocumentTotals::compute(lines, crowns).roundedSum);
    }
    state.SetLabel("every line recomputed");
}
BENCHMARK(BM_DocumentTotalsFromScratch)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StatesAndTotalsOfAnAccount(benchmark::State &state)
{
    const QList<Document> account = makeAccount(int(state.range(0)));
    qsizetype lines = 0;
    for (const Document &document : account)
        lines += document.lines.size();
    // A fixed day keeps the number of overdue documents the same whenever the benchmark runs.
    const QDate today(2024, 6, 1);
    // Both buffers live outside the loops so that their storage can be reused from one document to
    // the next.
    QList<QKLineAmounts> amounts;
    QList<const QKLineAmounts *> kept;
    for (auto _ : state) {
        int overdue = 0;
        QKDecimal grandTotal;
        for (const Document &document : account) {
            // Each line keeps its amounts; the totals sum them where they lie.
            amounts.resize(document.lines.size());
            kept.resize(document.lines.size());
            for (qsizetype i = 0; i < document.lines.size(); ++i) {
                amounts[i] = QKLineAmounts::compute(document.lines.at(i));
                // Pointers are set anew for each document, because the resize above may have moved
                // the amounts and changed their number.
                kept[i] = &amounts.at(i);
            }
            const QKDocumentTotals totals = QKDocumentTotals::compute(kept, crowns);
            // Adding exactly keeps rounding out of the running sum; each document's total has
            // already been rounded by its own rule.
            grandTotal = grandTotal.adding(*totals.roundedSum, QKMoneyRounding::exact());
            const int documentState = QKObjectState::invoiceState(
                document.paidDate, document.payDueDate, today, document.someAdvanceBillPaid);
            // The state is a set of bits, so the overdue bit is masked out and counted as one,
            // whatever other bits are set.
            overdue += (documentState & QKObjectState::Overdue) ? 1 : 0;
        }
        benchmark::DoNotOptimize(grandTotal);
        benchmark::DoNotOptimize(overdue);
    }
    state.counters["documents"] = double(account.size());
    state.counters["lines"] = double(lines);
    state.SetLabel("target <= 50 ms");
}
BENCHMARK(BM_StatesAndTotalsOfAnAccount)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

// The library's own main is enough, as these benchmarks create no Qt application, widgets or
// account store.
BENCHMARK_MAIN();

// Bank statement import as the books grow: a GPC statement of 10,000 movements read and paired
// automatically against 20,000 sent and received invoices (target: at most 300 ms in all),
// printed beside the time to read the same file's bytes and split its lines, with the ratio.

#include "FimboCore/bankfiles/QKGPCFile.h"
#include "FimboCore/bankfiles/QKInvoicePaymentMatcher.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

namespace {

// Times a whole bank import: a generated GPC statement is parsed by QKGPCFile and its items go to
// QKInvoicePaymentMatcher, which pairs them with the invoices of a freshly built account. The
// generator and Books share one rule, that the invoice number fixes symbol, sum and direction, so
// half the movements correspond to an invoice. The books are built and torn down while the
// benchmark timer is paused. A separate clock sums two figures, the bare read and split and the
// full import, which are printed as averages with their ratio.
constexpr int Movements = 10000;
constexpr int Invoices = 20000;

// Pads with zeros on the left to a fixed column width, so field(42, 5) gives 00042. A value with
// more digits than the width is not cut and would shift the columns after it, so the width must
// hold the largest value passed.
QByteArray field(long long value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// Half the movements pay an invoice (symbol and sum), the rest are card payments and fees.
QByteArray statement(std::mt19937 &random)
{
    QByteArray data;
    // The header and each movement take 128 characters plus CR and LF, which is where the 130
    // bytes per record come from.
    data.reserve((Movements + 1) * 130);
    data += "0740000002600113745Bench, s.r.o.       010125" + field(0, 14) + "+" + field(0, 14) + "+" + field(0, 14)
        + "0" + field(0, 14) + "0" + "001310125" + QByteArray(14, ' ') + "\r\n";
    for (int i = 0; i < Movements; ++i) {
        const bool pays = i % 2 == 0;
        const int invoice = int(random() % Invoices);
        const bool expense = pays ? invoice % 2 == 1 : random() % 2;
        // For invoice 7 this gives 100700 hundredths, the 1007.00 that Books stores, beside symbol
        // 20250007 and the expense direction, since odd invoices are received ones. The formulas
        // here and in Books must change together.
        const long long amount = pays ? 100000 + invoice * 100LL : 1 + random() % 5000000;
        data += "075" + field(2600113745, 16) + field(7770227, 16) + field(i + 1, 13) + field(amount, 12)
            + (expense ? "1" : "2") + field(pays ? 20250000LL + invoice : 0, 10) + "00" + "0100" + "0308" + field(0, 10)
            + "150125" + QByteArray("Platba").leftJustified(20, ' ') + "0" + "0203" + "150125\r\n";
    }
    return data;
}

struct Books
{
    // Declared before account, whose initialiser already needs the context.
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));

    // Invoice i has the symbol 2025000000 + i and the sum 1000 + i; even ones are sent.
    Books()
    {
        for (int i = 0; i < Invoices; ++i) {
            QKInvoice *invoice = nullptr;
            if (i % 2 == 0) {
                auto *sent = new QKSentInvoice(account);
                account->invoices()->addSentInvoice(sent);
                invoice = sent;
            } else {
                auto *received = new QKReceivedInvoice(account);
                account->invoices()->addReceivedInvoice(received);
                invoice = received;
            }
            invoice->setItemID(field(i + 1, 5));
            invoice->setVariableSymbol(QString::number(20250000 + i));
            invoice->setRoundedSum(QKDecimal(100000 + i * 100LL, 2));
        }
        // Done at the end of the setup, so that what the context has pending from the inserts is
        // not left for the measured part.
        context->processPendingChanges();
    }
};

void BM_ImportAndAutoPair(benchmark::State &state)
{
    std::mt19937 random(20250115);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("bench.gpc"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(statement(random)) < 0)
            state.SkipWithError("cannot write the statement");
    }
    QElapsedTimer clock;
    qint64 raw = 0;
    qint64 total = 0;
    int paid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // New books for each iteration, so that payments made in one run do not carry over into
        // the next.
        auto books = std::make_unique<Books>();
        state.ResumeTiming();

        clock.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the statement");
        const QByteArray bytes = file.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        benchmark::DoNotOptimize(lines.size());
        raw += clock.nsecsElapsed();

        clock.start();
        // Takes the path and not the bytes read above, so the total contains its own read of the
        // file.
        const auto read = QKGPCFile::fromFile(path);
        if (!read.ok()) {
            state.SkipWithError("the statement does not read");
            break;
        }
        const QKInvoicePaymentMatcher matcher(books->account);
        // Holds bare pointers to the items of the parsed file, so `read` has to stay alive until
        // the pairing is done.
        QList<const QKFileItem *> rows;
        rows.reserve((*read)->items().size());
        for (const QKFileItem *item : (*read)->items())
            rows.append(item);
        // Where several invoices are offered for a movement, the callback settles on the first, in
        // place of a user's choice. The count is overwritten in each iteration, so the printed
        // number is that of the last run.
        paid = int(matcher
                       .automaticallyPay(rows,
                           [](const QKFileItem *, const QList<QKInvoice *> &candidates) { return candidates.first(); })
                       .size());
        total += clock.nsecsElapsed();

        state.PauseTiming();
        books.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    const double rawMs = double(raw) / 1e6 / n;
    const double totalMs = double(total) / 1e6 / n;
    std::printf("GPC of %d movements read and auto-paired against %d invoices (%d paid): %.1f ms (target: at most "
                "300 ms); reading its bytes and splitting its lines: %.2f ms; ratio %.1f\n",
        Movements, Invoices, paid, totalMs, rawMs, rawMs > 0 ? totalMs / rawMs : 0.0);
    state.counters["ms"] = totalMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["target_ms"] = 300;
}
BENCHMARK(BM_ImportAndAutoPair)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

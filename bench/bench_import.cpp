// Cost of importing a ProFact 3 book of 5,000 invoices, 20,000 lines and 2,000 contacts into a
// new account (target <= 2 s), printed beside the raw read of the same table bytes and the
// parse of the four tables, with the import's ratio to the raw read.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "importers/QKProFact3AccountImporter.h"
#include "importers/dbf_reader/QKDBFFile.h"
#include "importers/dbf_reader/QKDBFStringEncoding.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Writes four DBF tables into a temporary folder once, then reads them at three depths: as plain
// bytes, as parsed tables and as a full import into an account. All three use the same files
// through book(), so their times can be compared. Each benchmark leaves its mean in the shared
// figures, and printSummary() turns these into the report after the last one has run. The book's
// content follows from loop counters alone, so each run measures the same data.
constexpr int Invoices = 5000;
constexpr int Lines = 20000;
constexpr int Contacts = 2000;

// The tables that the raw read and the parse go through. The names must match, letter case
// included, those that Book writes.
const char *const Tables[] = {"subjekt.DBF", "sf.DBF", "faktury.DBF", "polozky.DBF"};

// One column of a table: its name, the dBase type letter (C for text, N for a number, D for a
// date), its width in bytes and its digits after the decimal point.
struct Field
{
    const char *name;
    char type;
    int width;
    int decimals;
};

// Writes one table; each row gives the stored text of every field, in code page 852.
void writeTable(const QString &path, const std::vector<Field> &fields, const std::vector<std::vector<QString>> &rows)
{
    DBFHandle handle = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/100");
    if (!handle) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    // A column's index follows from the order of these calls, so the values of each row must stand
    // in the same order as the fields.
    for (const Field &field : fields)
        DBFAddNativeFieldType(handle, field.name, field.type, field.width, field.decimals);
    // Rows are written upwards from 0: shapelib adds a record when the index equals the present
    // record count.
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int field = 0; field < int(fields.size()); ++field) {
            // A text for which encode() gives no value is stored as blanks.
            QByteArray bytes
                = QKDBFStringEncodings::encode(rows[size_t(row)][size_t(field)], QKDBFStringEncoding::DOSLatin2)
                      .value_or(QByteArray());
            // Pads with blanks or cuts to exactly the field's width, counted after encoding.
            // Numbers are handled as text too, so "14" in a field three wide becomes "14" and one
            // blank.
            bytes = bytes.leftJustified(fields[size_t(field)].width, ' ', true);
            DBFWriteAttributeDirectly(handle, row, field, bytes.data());
        }
    }
    // Closing writes out the last record and the header, so it has to come before the rename.
    DBFClose(handle);
    // shapelib names what it writes "….dbf"; ProFact 3 spells its tables "….DBF".
    const QString written = path.left(path.size() - 4) + QStringLiteral(".dbf");
    // QFile::rename() does not overwrite an existing file, so each path can be written once in a
    // folder.
    if (written != path && !QFile::rename(written, path)) {
        std::fprintf(stderr, "cannot rename %s\n", qPrintable(written));
        std::exit(1);
    }
}

// Used both for the contacts table and for the customer on an invoice, so that the two spellings
// agree to the letter.
QString contactName(int i)
{
    return QStringLiteral("Zákazník č. %1 s.r.o.").arg(i);
}

// The book, written once.
struct Book
{
    // Deleted with its tables when the Book is destroyed.
    QTemporaryDir folder;

    Book()
    {
        // The first list describes the columns, the second holds the single row.
        writeTable(folder.filePath(QStringLiteral("subjekt.DBF")),
            {{"JMENO", 'C', 40, 0}, {"NAZEV", 'C', 60, 0}, {"ICO", 'C', 10, 0}, {"ADRESA1", 'C', 40, 0},
                {"PSC", 'C', 6, 0}, {"MESTO", 'C', 40, 0}},
            {{QStringLiteral("Jan Novák"), QStringLiteral("Novák Trade s.r.o."), QStringLiteral("12345678"),
                QStringLiteral("Dlouhá 12"), QStringLiteral("11000"), QStringLiteral("Praha")}});

        std::vector<std::vector<QString>> contacts;
        for (int i = 0; i < Contacts; ++i) {
            // The numbers in the ICO column run from 10000000 to 10001999, so no two contacts
            // share one. The phone's last part is padded to six digits: contact 7 gets +420 777
            // 000007.
            contacts.push_back({contactName(i), QStringLiteral("Petr Dvořák"), QStringLiteral("Krátká %1").arg(i),
                QStringLiteral("60200"), QStringLiteral("Brno"), QString::number(10000000 + i),
                QStringLiteral("+420 777 %1").arg(i, 6, 10, QChar(u'0'))});
        }
        writeTable(folder.filePath(QStringLiteral("sf.DBF")),
            {{"NAZEV", 'C', 60, 0}, {"JMENO", 'C', 40, 0}, {"ADRESA1", 'C', 40, 0}, {"PSC", 'C', 6, 0},
                {"MESTO", 'C', 40, 0}, {"ICO", 'C', 10, 0}, {"TEL1", 'C', 20, 0}},
            contacts);

        // Payments alternate from invoice to invoice, while the shippings repeat after three.
        const QString payments[] = {QStringLiteral("převodním příkazem"), QStringLiteral("hotově")};
        const QString shippings[]
            = {QStringLiteral("osobní odběr"), QStringLiteral("PPL"), QStringLiteral("Česká pošta")};
        std::vector<std::vector<QString>> invoices;
        for (int i = 0; i < Invoices; ++i) {
            // Each date is used by five invoices; the dates run from 1 January 2015 to 26
            // September 2017.
            const QDate date = QDate(2015, 1, 1).addDays(i % 1000);
            const bool euro = i % 10 == 0;
            // Every fourth customer is not in the address book and becomes a new contact.
            const QString customer
                = i % 4 == 3 ? QStringLiteral("Nový odběratel %1").arg(i % 500) : contactName(i % Contacts);
            // The number before the slash never starts again with a new year, which keeps CF
            // unique: i = 999 gives 1000/2017. DZ is empty on every third invoice and otherwise
            // ten days after DATUM. A rate is given on the euro invoices alone, one in ten. The
            // customers outside the address book share 125 names, ten invoices to each.
            invoices.push_back({QStringLiteral("%1/%2").arg(i + 1).arg(date.year()), QString::number(i + 1),
                QString::number(2015000 + i), date.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("14"),
                i % 3 ? date.addDays(10).toString(QStringLiteral("yyyyMMdd")) : QString(), shippings[i % 3],
                payments[i % 2], customer, euro ? QStringLiteral("EUR") : QStringLiteral("CZK"),
                euro ? QStringLiteral("27.025") : QString()});
        }
        // The columns stand in the order in which the loop above pushed the values.
        writeTable(folder.filePath(QStringLiteral("faktury.DBF")),
            {{"CF", 'C', 12, 0}, {"PC", 'N', 6, 0}, {"VS", 'C', 10, 0}, {"DATUM", 'D', 8, 0}, {"SPLATNOST", 'N', 3, 0},
                {"DZ", 'D', 8, 0}, {"DODANI", 'C', 30, 0}, {"FU", 'C', 30, 0}, {"PFIRMA", 'C', 60, 0},
                {"MENA", 'C', 3, 0}, {"KURZ", 'N', 10, 3}},
            invoices);

        std::vector<std::vector<QString>> lines;
        for (int j = 0; j < Lines; ++j) {
            const int i = j % Invoices;
            lines.push_back({invoices[size_t(i)][0], QStringLiteral("Položka %1 – práce").arg(j),
                QStringLiteral("%1.5").arg(j % 7 + 1),
                QStringLiteral("%1.%2").arg(100 + j % 900).arg(j % 100, 2, 10, QChar(u'0')),
                j % 5 ? QStringLiteral("21") : QStringLiteral("15")});
        }
        writeTable(folder.filePath(QStringLiteral("polozky.DBF")),
            {{"CF", 'C', 12, 0}, {"NAZEV", 'C', 60, 0}, {"MNOZSTVI", 'N', 10, 3}, {"CENA", 'N', 12, 2},
                {"DPH", 'N', 5, 2}},
            lines);
    }

    QString path(const char *table) const { return folder.filePath(QLatin1String(table)); }
};

// Built by the first benchmark that asks for it, and released by main() so that the temporary
// folder goes before the program ends.
std::unique_ptr<Book> sharedBook;
const Book &book()
{
    if (!sharedBook)
        sharedBook = std::make_unique<Book>();
    return *sharedBook;
}

// Results in milliseconds, filled in as the benchmarks finish; -1 marks one that has not run.
struct Figures
{
    double rawReadMilliseconds = -1;
    double parseMilliseconds = -1;
    double importMilliseconds = -1;
    double importMaxMilliseconds = -1;
};
Figures figures;

void BM_RawRead(benchmark::State &state)
{
    // Taken before the loop, as the first call writes all the tables.
    const Book &b = book();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        qint64 bytes = 0;
        for (const char *table : Tables) {
            QFile file(b.path(table));
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot read the book");
            // The sizes are added up and handed to DoNotOptimize so that the reads have a result
            // in use.
            bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // Seconds over all iterations, turned into a mean in milliseconds: 0.1 s over 50 iterations is
    // 2 ms.
    figures.rawReadMilliseconds = total * 1000 / double(state.iterations());
}
BENCHMARK(BM_RawRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ParseTables(benchmark::State &state)
{
    const Book &b = book();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const char *table : Tables) {
            // The encoding must be the one writeTable() used. The parsed table is destroyed within
            // the loop, so freeing it is part of the measured time.
            const QKResult<QKDBFFile> read = QKDBFFile::readFile(b.path(table), QKDBFStringEncoding::DOSLatin2);
            if (!read)
                state.SkipWithError(qPrintable(read.error().debugDescription()));
            benchmark::DoNotOptimize(read.ok());
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    figures.parseMilliseconds = total * 1000 / double(state.iterations());
}
BENCHMARK(BM_ParseTables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Into a new account each time: the account is made outside the timed part.
void BM_ImportBook(benchmark::State &state)
{
    const Book &b = book();
    double total = 0;
    double longest = 0;
    for (auto _ : state) {
        // A fresh context per iteration keeps earlier imports out of the count checked below. It
        // is destroyed at the end of the iteration, after the time has been taken. No store is
        // opened, so writing to disk is not measured.
        auto context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        QKProFact3AccountImporter importer;
        const auto start = Clock::now();
        const QKError error = importer.importDataFromFolder(b.folder.path(), account);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The count catches an import that reports no error but leaves invoices out or brings in
        // too many.
        if (error || account->invoices()->sentInvoices().size() != Invoices)
            state.SkipWithError(qPrintable(error.debugDescription()));
        state.SetIterationTime(seconds);
        total += seconds;
        // Kept beside the mean because the target is judged by the slowest import.
        longest = std::max(longest, seconds);
    }
    figures.importMilliseconds = total * 1000 / double(state.iterations());
    figures.importMaxMilliseconds = longest * 1000;
}
BENCHMARK(BM_ImportBook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void printSummary()
{
    // Without an import, as when a filter chose other benchmarks, there is nothing to report.
    if (figures.importMilliseconds < 0)
        return;
    std::printf("\nProFact 3 import (%d invoices, %d lines, %d contacts):\n", Invoices, Lines, Contacts);
    std::printf("  raw read of the four tables' bytes: %.3f ms\n", figures.rawReadMilliseconds);
    std::printf("  parse of the four tables: %.1f ms\n", figures.parseMilliseconds);
    std::printf("  import into a new account: mean %.1f ms, longest %.1f ms (target <= 2000 ms: %s)\n",
        figures.importMilliseconds, figures.importMaxMilliseconds,
        figures.importMaxMilliseconds <= 2000 ? "met" : "MISSED");
    // Skipped when the raw read has no figure. The ratio is taken from the two means, not from the
    // longest import.
    if (figures.rawReadMilliseconds > 0)
        std::printf("  import / raw read: %.0f×\n", figures.importMilliseconds / figures.rawReadMilliseconds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Known flags are already gone from the arguments, so a mistyped one stops the run before the
    // tables are written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Needs just the stored figures, so it would work after the book is gone as well.
    printSummary();
    sharedBook.reset();
    return 0;
}

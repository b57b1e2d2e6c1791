// Exporting 20,000 sent invoices (each with a contact and three lines) to CSV through the
// export sheet's CSV document and QSaveFile (target <= 1 s), printed beside the raw
// QSaveFile write of the same bytes, so the ratio shows what building the document costs.

#include "ui/controllers/QKExportWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDecimal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QSaveFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Fills one account in memory on first use and lets three benchmarks share it. The export turns
// the invoices into CSV, saves them and leaves the bytes in the Book; the raw write then saves
// those same bytes again, or makes them first if the export has not run. Both keep their fastest
// run in namespace variables, from which main() prints the ratio once both have a figure. The
// third benchmark times just the dictionaries of the invoices.
constexpr int Invoices = 20000;
constexpr int Contacts = 500;

struct Book
{
    QTemporaryDir folder;
    // Declared before the account, which is inserted into it: members are initialised in this
    // order. No store is opened, so the book stays in memory.
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    QList<QKObject *> invoices;
    // The last CSV made, kept so that the raw write saves exactly the same content.
    QByteArray bytes;

    Book()
    {
        QList<QKContact *> contacts;
        for (int i = 0; i < Contacts; ++i) {
            auto *contact = new QKContact(account);
            contact->setName(QStringLiteral("Odběratel %1 s.r.o.").arg(i));
            account->addressBook()->addContact(contact);
            contacts.append(contact);
        }
        for (int i = 0; i < Invoices; ++i) {
            auto *invoice = new QKSentInvoice(account);
            // The number is padded to five digits: i = 7 gives 202400007, the last invoice
            // 202419999.
            invoice->setDocumentNumber(QStringLiteral("2024%1").arg(i, 5, 10, QLatin1Char('0')));
            // Every fiftieth text, 400 in all, starts with an equals sign, as a spreadsheet
            // formula does.
            invoice->setText(i % 50 == 0 ? QStringLiteral("=SUM(A1:A9)") : QStringLiteral("Dodávka služeb %1").arg(i));
            // Dates run from 1 January to 30 December 2024 and then start again.
            invoice->setSentDate(QDate(2024, 1, 1).addDays(i % 365));
            // The contacts are used in turn, so each one gets 40 invoices.
            invoice->setContact(contacts.at(i % Contacts));
            for (int line = 0; line < 3; ++line) {
                auto *item = new QKInvoiceItem(account);
                item->setText(QStringLiteral("Položka %1").arg(line));
                // Counts of 1, 2 and 3 at 1234.50 each make 7407.00 an invoice.
                item->setUnitCount(QKDecimal(line + 1));
                item->setUnitPrice(QKDecimal::fromString(u"1234.50"));
                invoice->addInvoiceItem(item);
            }
            account->invoices()->addSentInvoice(invoice);
            invoices.append(invoice);
        }
    }

    QString path() const { return folder.filePath(QStringLiteral("faktury.csv")); }
};

// A pointer and not a function's static, so that main() can drop the book while the application
// still exists.
std::unique_ptr<Book> sharedBook;
Book &book()
{
    if (!sharedBook)
        sharedBook = std::make_unique<Book>();
    return *sharedBook;
}

// Fastest run in seconds; -1 means that the benchmark has not run.
double exportSeconds = -1;
double rawSeconds = -1;

// QSaveFile writes to a temporary file and puts it in place on commit(). If opening fails or the
// write is short, commit() is not reached and a file already at the path stays as it was.
bool writeWithSaveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void BM_ExportCSV(benchmark::State &state)
{
    // Building the book on first use falls outside the timed part.
    Book &b = book();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.bytes = QKExportWindowController::_csvData(b.invoices);
        if (!writeWithSaveFile(b.path(), b.bytes))
            state.SkipWithError("write failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The first run replaces the -1, later ones can just lower it: 0.9, 0.7 and 0.8 s leave
        // 0.7.
        exportSeconds = exportSeconds < 0 ? seconds : std::min(exportSeconds, seconds);
        // With UseManualTime() the reported time is what is set here, so each iteration has to set
        // it.
        state.SetIterationTime(seconds);
    }
    state.counters["bytes"] = double(b.bytes.size());
}
BENCHMARK(BM_ExportCSV)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The part of the export that the entities' own dictionary form costs.
void BM_DictionaryRepresentations(benchmark::State &state)
{
    Book &b = book();
    for (auto _ : state) {
        qsizetype keys = 0;
        // as_const keeps the loop from detaching the list, which could copy it inside the
        // measurement.
        for (const QKObject *invoice : std::as_const(b.invoices))
            keys += invoice->dictionaryRepresentation().size();
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_DictionaryRepresentations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawWrite(benchmark::State &state)
{
    Book &b = book();
    // Empty when a filter on the command line left the export out; the CSV is then made here,
    // before any timing.
    if (b.bytes.isEmpty())
        b.bytes = QKExportWindowController::_csvData(b.invoices);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!writeWithSaveFile(b.path(), b.bytes))
            state.SkipWithError("write failed");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rawSeconds = rawSeconds < 0 ? seconds : std::min(rawSeconds, seconds);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_RawWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows, so whatever is left is a mistake and ends the
    // run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filtered run may lack either figure; the test on the raw time also guards the division.
    if (exportSeconds >= 0 && rawSeconds > 0)
        std::printf("CSV export of %d sent invoices: %.0f ms (target <= 1000 ms); raw write of the same %lld bytes: "
                    "%.1f ms; ratio %.1f\n",
            Invoices, exportSeconds * 1000, static_cast<long long>(book().bytes.size()), rawSeconds * 1000,
            exportSeconds / rawSeconds);
    // Comes after the summary, which still reads the bytes: a later call of book() would build
    // everything anew.
    sharedBook.reset();
    return 0;
}

// Mass saving to PDF through the printing module on a book of 20,000 invoices: 500 sent
// invoices ticked in the module's list and saved with its "Save as PDF..." path, one file each
// (target: at least 50 pages per second), printed beside one invoice page painted alone
// through the same renderer, the floor each saved page stands on.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "ui/modules/printing/QKMassPrintingObject.h"
#include "ui/modules/printing/QKPrintingModule.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <random>

namespace {

// 2024 is a leap year, so the 0 to 365 days added to 1 January below reach 31 December and stay
// within the year.
constexpr int Year = 2024;
constexpr int BookSize = 20000;
// The book must list at least this many sent invoices. With three in four of 20,000 sent there are
// 15,000 to choose from.
constexpr int Saved = 500;
// At this rate, 500 one-page invoices must be saved within 10 seconds.
constexpr double TargetPagesPerSecond = 50;

struct Book
{
    // Declared before the account because members are initialised in this order and the account is
    // inserted into this context. The account is a plain pointer that this struct does not delete.
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));

    // Three in four invoices sent, of 1 to 6 lines, to 400 customers, dated over the year.
    explicit Book(int invoices)
    {
        static const QKDecimal rates[] = {QKDecimal(21), QKDecimal(12), QKDecimal(0)};
        // The fixed seed gives the same book on every run, so rates from different runs compare
        // the same work. Adding, removing or moving a draw changes the data that follows it.
        std::mt19937 random(20240101);
        // A bank account to pay to, so that every invoice carries its payment QR code.
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setAccountNumber(QStringLiteral("19-2000145399"));
        bankAccount->setBankID(QStringLiteral("0800"));
        bankAccount->setIban(QStringLiteral("CZ6508000000192000145399"));
        account->bank()->addBankAccount(bankAccount);
        account->bank()->setDefaultBankAccount(bankAccount);
        QList<QKContact *> contacts;
        for (int i = 0; i < 400; ++i) {
            auto *contact = new QKContact(account);
            contact->setName(QStringLiteral("Firma %1 s.r.o.").arg(i));
            // The step of 7919 keeps the numbers distinct and eight digits long, from CZ10000000
            // for the first contact to CZ13159681 for the last.
            contact->setDic(QStringLiteral("CZ%1").arg(10000000 + i * 7919));
            account->addressBook()->addContact(contact);
            contacts.append(contact);
        }
        for (int i = 0; i < invoices; ++i) {
            const QDate date = QDate(Year, 1, 1).addDays(int(random() % 366));
            QKInvoice *invoice;
            // Indexes 0, 1 and 2 of each four become sent invoices and index 3 a received one, so
            // 20,000 invoices split into 15,000 and 5,000.
            if (i % 4 != 3) {
                auto *sent = new QKSentInvoice(account);
                sent->setSentDate(date);
                account->invoices()->addSentInvoice(sent);
                invoice = sent;
            } else {
                auto *received = new QKReceivedInvoice(account);
                received->setReceivedDate(date);
                account->invoices()->addReceivedInvoice(received);
                invoice = received;
            }
            // Both kinds share one running number, padded to six digits: index 0 becomes 000001
            // and index 19,999 becomes 020000.
            invoice->setItemID(QString::number(i + 1).rightJustified(6, u'0'));
            invoice->setDateOfTaxableSupply(date);
            invoice->setContact(contacts.at(int(random() % contacts.size())));
            const int lines = 1 + int(random() % 6);
            for (int l = 0; l < lines; ++l) {
                auto *item = new QKInvoiceItem(account);
                item->setUnitCount(QKDecimal(1 + static_cast<long long>(random() % 4)));
                // The second argument counts decimal places, so the drawn 100 to 600,099 stand for
                // prices from 1.00 to 6,000.99.
                item->setUnitPrice(QKDecimal(100 + static_cast<long long>(random() % 600'000), 2));
                item->setVATPercentage(rates[random() % 3]);
                invoice->addInvoiceItem(item);
            }
        }
        // Called once for the whole book, before a benchmark starts its clock.
        context->processPendingChanges();
    }
};

// Held at namespace scope so that both benchmarks use one book, and released by main while the
// application object still exists.
std::unique_ptr<Book> sharedBook;

// Builds the book on the first call, so a run that executes neither benchmark does not pay for it.
// Both callers ask for it ahead of their timed loops, which keeps the building out of the results.
Book &book()
{
    if (!sharedBook)
        sharedBook = std::make_unique<Book>(BookSize);
    return *sharedBook;
}

// Turns a page count and a time in nanoseconds into a rate: 500 pages in 4,000,000,000 ns give 125
// pages per second. A time of zero gives a rate of 0 instead of a division by zero, and a target
// of 0 means that none is printed or counted.
void reportRate(benchmark::State &state, const char *what, qint64 pages, qint64 nanoseconds, double target)
{
    const double perSecond = nanoseconds > 0 ? double(pages) * 1e9 / double(nanoseconds) : 0;
    if (target > 0)
        std::printf("%s: %.1f pages per second (target: at least %.0f)\n", what, perSecond, target);
    else
        std::printf("%s: %.1f pages per second\n", what, perSecond);
    state.counters["pages_per_second"] = perSecond;
    if (target > 0)
        state.counters["target_pages_per_second"] = target;
}

// The module's own path: sent invoices chosen in the kind pop-up, the first 500 of the list
// ticked, saved into an empty folder.
void BM_MassSavingToPDF(benchmark::State &state)
{
    Book &shown = book();
    QKPrintingModule module(shown.account, nullptr);
    module.view()->resize(1100, 600);
    module.view()->show();
    // The kind has to be chosen before the items are read below, since the list is taken from the
    // module as it then stands.
    module.massPrintingDocumentTypePopUpButton()->setCurrentIndex(QKPrintingModule::SentInvoices);
    const QList<QKMassPrintingObject *> items = module.itemsForMassPrinting();
    // Guards the indexing below, which reads the first 500 items without further checks.
    if (items.size() < Saved) {
        state.SkipWithError("too few sent invoices listed");
        return;
    }
    // Pages are counted beside the run, through the same documents, so the count costs nothing
    // in the measured time.
    auto *printTemplate = qobject_cast<QKPrintTemplate *>(
        module.massPrintingPrintTemplatePopUpButton()->currentData().value<QObject *>());
    qint64 pagesPerRun = 0;
    for (int i = 0; i < Saved; ++i) {
        items.at(i)->setIsEnabled(true);
        pagesPerRun += QKPrintDocument(QKPrintSetup(items.at(i)->representedObject()), printTemplate).pageCount();
    }
    // Each invoice should give at least one page, so a sum below 500 means that some of them print
    // nothing.
    if (pagesPerRun < Saved) {
        state.SkipWithError("the ticked invoices do not print");
        return;
    }

    QElapsedTimer clock;
    // Time and pages are summed over all iterations, so the reported rate is an average of the
    // whole run and not of its last save.
    qint64 total = 0;
    qint64 pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        // The chooser answers with the path at once, so no dialog waits for a user. The path is
        // captured by value and therefore does not depend on the folder object, which is destroyed
        // in each iteration.
        QKPrintingModule::setFolderChooser([path = folder->path()](QWidget *) { return path; });
        state.ResumeTiming();
        clock.start();
        module.saveMassPrinting();
        total += clock.nsecsElapsed();
        state.PauseTiming();
        // The files are counted before the folder is reset, because destroying the QTemporaryDir
        // removes it with its contents. A new folder each time keeps files of an earlier save out
        // of the count.
        const qsizetype written = QDir(folder->path()).entryList(QDir::Files).size();
        folder.reset();
        // Timing resumes before the check because the library stops the clock itself when the loop
        // ends and expects it to be running.
        state.ResumeTiming();
        if (written != Saved) {
            state.SkipWithError("not every file was saved");
            break;
        }
        pages += pagesPerRun;
    }
    // The chooser is static and outlives this function, so it is emptied here rather than left
    // pointing to a deleted folder.
    QKPrintingModule::setFolderChooser({});
    char what[128];
    std::snprintf(what, sizeof what, "mass saving %d invoices (%lld pages) to PDF from a book of %d", Saved,
        static_cast<long long>(pagesPerRun), BookSize);
    reportRate(state, what, pages, total, TargetPagesPerSecond);
}
// Three iterations write 1,500 files in all. The fixed count keeps the library from repeating this
// long run to find a count of its own.
BENCHMARK(BM_MassSavingToPDF)->Unit(benchmark::kMillisecond)->Iterations(3);

// One invoice's first page painted through the renderer onto an image the size of the page at
// 72 dpi, without a PDF file or the module around it.
void BM_OneInvoicePagePaintedAlone(benchmark::State &state)
{
    Book &shown = book();
    QKSentInvoice *invoice = shown.account->invoices()->sentInvoices().first();
    QKPrintTemplate *printTemplate
        = shown.account->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice);
    QKPrintDocument document(QKPrintSetup(invoice), printTemplate);
    // Checked before the page size and the painting are asked for, so a document that cannot print
    // ends with its own error text.
    if (!document.canPrint()) {
        state.SkipWithError(document.error().localizedDescription().toUtf8().constData());
        return;
    }
    // At 72 dpi one point is one pixel, so the page size in points serves directly as the image
    // size, rounded to whole pixels.
    QImage image(document.pageSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    qint64 total = 0;
    qint64 pages = 0;
    for (auto _ : state) {
        clock.start();
        // Clearing the image is part of the measured time, and so is ending the painter below.
        // Without it each page would be painted over the one before.
        image.fill(Qt::white);
        QPainter painter(&image);
        document.paintPage(painter, 0);
        painter.end();
        total += clock.nsecsElapsed();
        ++pages;
    }
    reportRate(state, "one invoice page painted alone", pages, total, 0);
}
BENCHMARK(BM_OneInvoicePagePaintedAlone)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is constructed, since Qt picks its platform plugin then. A value
    // given by the caller is kept, and an empty one counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Registered before the benchmarks run, as they ask the account for its templates.
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released here because a namespace-scope object would otherwise be destroyed only after main
    // returns, when the application is already gone.
    sharedBook.reset();
    return 0;
}

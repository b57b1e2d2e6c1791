// Mass printing to PDF: two-page invoices of 30 lines with their QR codes, each written to its
// own file as the printing module saves them (target: at least 50 pages per second). The time
// per page is printed beside what QPdfWriter itself takes for an empty page, as a ratio, and
// the peak resident memory's growth over a run ten times as long shows that memory stays flat
// in the number of pages.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKPrintFieldToken.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using Field = QKPrintableDocumentField;

// The account, invoices and template that the printing runs read, built wholly in memory: no store
// is opened on the context here. The constructor fills the company, its bank account, one contact
// and the invoices, then lays out the template. The benchmarks afterwards only read it, or add
// further templates to its account.
struct Books
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    // Members are initialised in the order they are declared, so the context must stay above the
    // account that is inserted into it.
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    QList<QKSentInvoice *> invoices;
    QKPrintTemplate *printTemplate = nullptr;

    // A count of 0 is valid and still gives an account with a template but no invoices, which
    // loadMilliseconds relies on.
    explicit Books(int invoiceCount)
    {
        FimboCore::QKPreferences *preferences = account->preferences();
        preferences->setPaysVAT(true);
        preferences->setCompanyName(QStringLiteral("Fimbo s.r.o."));
        preferences->setIco(QStringLiteral("27074358"));
        preferences->setDic(QStringLiteral("CZ27074358"));
        preferences->setAddress(QStringLiteral("Vodičkova 1\n110 00 Praha 1"));
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setAccountNumber(QStringLiteral("19-2000145399"));
        bankAccount->setBankID(QStringLiteral("0800"));
        bankAccount->setIban(QStringLiteral("CZ6508000000192000145399"));
        account->bank()->addBankAccount(bankAccount);
        account->bank()->setDefaultBankAccount(bankAccount);
        auto *contact = new QKContact(account);
        contact->setName(QStringLiteral("Alfa Stavby s.r.o."));
        contact->setIco(QStringLiteral("12345679"));
        contact->setDic(QStringLiteral("CZ12345679"));
        contact->setAddress(QStringLiteral("Dlouhá 5\n602 00 Brno"));
        account->addressBook()->addContact(contact);
        for (int number = 0; number < invoiceCount; ++number) {
            auto *invoice = new QKSentInvoice(account);
            // Invoice 0 becomes 20240001 and invoice 49 becomes 20240050. The ID also names the
            // PDF in printAll, so it must be unique or two invoices would write to the same file.
            invoice->setItemID(QStringLiteral("2024%1").arg(number + 1, 4, 10, QLatin1Char('0')));
            invoice->setSentDate(QDate(2024, 3, 1));
            invoice->setDateOfTaxableSupply(QDate(2024, 3, 1));
            invoice->setPayDueDate(QDate(2024, 3, 15));
            invoice->setVariableSymbol(invoice->itemID());
            invoice->setContact(contact);
            for (int line = 0; line < 30; ++line) {
                auto *item = new QKInvoiceItem(account);
                item->setText(QStringLiteral("Položka č. %1 – montáž a materiál").arg(line + 1));
                item->setUnitCount(QKDecimal(1 + line % 4));
                item->setUnitPrice(QKDecimal(10000 + 125 * line + number, 2));
                item->setVATPercentage(QKDecimal(line % 3 == 2 ? 12 : 21));
                invoice->addInvoiceItem(item);
            }
            account->invoices()->addSentInvoice(invoice);
            invoices.append(invoice);
        }
        makeTemplate();
    }

    // Creates an element of the given type, places it and appends it to printTemplate, which must
    // already be set. The typed pointer it returns lets the caller go on to the setters of that
    // element type.
    template <typename T> T *add(const QRectF &frame)
    {
        auto *element = new T(account);
        element->setFrame(frame);
        printTemplate->addElement(element);
        return element;
    }

    void field(Field field, const QRectF &frame)
    {
        auto *element = add<QKContextFieldElement>(frame);
        element->setDocumentField(int(field));
        element->setAlignment(int(QKPrintTextAlignment::Right));
    }

    void makeTemplate()
    {
        // This assignment has to come first, since add() and field() reach the template through
        // the member and it is null until now.
        printTemplate = new QKPrintTemplate(account);
        printTemplate->setTemplateType(QKPrintTemplateType::Invoice);
        account->printPreferences()->addTemplate(printTemplate);
        add<QKHeaderElement>(QRectF(40, 20, 515, 14))
            ->setText(QKPrintFieldToken::tokenText(QKPrintableFieldKind::Preferences, 0));
        auto *title = add<QKTextElement>(QRectF(40, 44, 515, 24));
        title->setText(QKPrintFieldToken::tokenText(QKPrintableFieldKind::Document, 0));
        title->font()->setValues(QStringLiteral("DejaVu Sans"), 16, 700, false);
        // The two address blocks share a row: x 40 to 290 and 305 to 555, leaving a gap of 15. The
        // fields below use the same two columns, and the full-width elements span both, 40 to 555.
        add<QKAddressElement>(QRectF(40, 80, 250, 90))->setAddressType(QKAddressElement::Supplier);
        add<QKAddressElement>(QRectF(305, 80, 250, 90))->setAddressType(QKAddressElement::Customer);
        field(Field::DateOfIssue, QRectF(40, 180, 250, 14));
        field(Field::DateOfTaxableSupply, QRectF(40, 196, 250, 14));
        field(Field::DueDate, QRectF(40, 212, 250, 14));
        field(Field::VariableSymbol, QRectF(305, 180, 250, 14));
        field(Field::BankAccountNumber, QRectF(305, 196, 250, 14));
        // The frame is 200 high, less than 7 for each of the 30 lines, while the item font alone
        // is 9. The lines therefore cannot fit in the frame as drawn, which is what makes the
        // invoice long.
        auto *items = add<QKContextItemsElement>(QRectF(40, 250, 515, 200));
        items->itemFont()->setValues(QStringLiteral("DejaVu Sans"), 9, 400, false);
        items->headerFont()->setValues(QStringLiteral("DejaVu Sans"), 9, 700, false);
        add<QKQRCodeElement>(QRectF(40, 465, 110, 110));
        field(Field::TotalVATInclusive, QRectF(305, 470, 250, 14));
        field(Field::AmountToPay, QRectF(305, 490, 250, 16));
        auto *footer = add<QKFooterElement>(QRectF(40, 806, 515, 14));
        footer->setShowsPageNumbers(true);
    }
};

// Reads the peak resident size that the kernel keeps for this process. It returns 0 when the
// status file cannot be opened or has no such line, as on systems without /proc.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The prefix is six characters long, so mid(6) leaves the padded value: "VmHWM:   51200
        // kB" is trimmed to "51200 kB", and its first word gives 51200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Lets the peak start again from the current size (Linux 4.0 and later).
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened the peak is left as it was, and later readings then show only
    // growth beyond the highest size reached since the process started.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Run
{
    int pages = 0;
    double milliseconds = 0;
};

// Prints every invoice once per round, with a new setup and document each time as for separate
// print jobs. File names depend on the invoice alone, so later rounds replace the files of earlier
// ones and the folder does not grow with the rounds. A failed save is reported on stderr and the
// run continues.
Run printAll(const Books &books, const QString &folder, int rounds)
{
    Run run;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        for (QKSentInvoice *invoice : books.invoices) {
            QKPrintSetup setup(invoice);
            setup.setLanguage(QStringLiteral("cs"));
            const QKPrintDocument document(setup, books.printTemplate);
            const QKError error
                = document.saveAsPDF(folder + QLatin1Char('/') + invoice->itemID() + QStringLiteral(".pdf"));
            if (error)
                std::fprintf(stderr, "%s\n", qPrintable(error.debugDescription()));
            // Pages add up over all rounds: 50 invoices of two pages give 100 for one round and
            // 1000 for ten.
            run.pages += document.pageCount();
        }
    }
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    return run;
}

double emptyPageMilliseconds(const QString &folder, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int index = 0; index < count; ++index) {
        // Names repeat after 50 files, so a count of 200 writes each name four times and replaces
        // the earlier file.
        QSaveFile file(folder + QStringLiteral("/empty-%1.pdf").arg(index % 50));
        file.open(QIODevice::WriteOnly);
        {
            // The inner scope ends the painter first and then the writer, in reverse order of
            // declaration. The PDF is completed only when painting ends, so both must be gone
            // before commit() puts the file in place.
            QPdfWriter writer(&file);
            writer.setResolution(1200);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
        }
        file.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6 / count;
}

void BM_MassPrintingToPDF(benchmark::State &state)
{
    const Books books(int(state.range(0)));
    QTemporaryDir folder;
    printAll(books, folder.path(), 1); // fonts and caches warm
    Run run;
    // Each iteration overwrites the last one, so the figures below come from the final iteration,
    // not from an average.
    for (auto _ : state)
        run = printAll(books, folder.path(), 1);
    const double perPage = run.milliseconds / run.pages;
    // The target of 50 pages per second is the same as 20 ms per page: 1000 / 20 = 50.
    const double pagesPerSecond = 1000.0 / perPage;
    const double empty = emptyPageMilliseconds(folder.path(), 200);

    // Ten times the pages: the peak memory of the longer run over the shorter one.
    resetPeakResident();
    const long before = peakResidentKiB();
    // One round after the reset raises the peak to what a normal run needs. Without this baseline
    // the long run would also be charged for that first rise.
    printAll(books, folder.path(), 1);
    const long afterShort = peakResidentKiB();
    // The peak can only rise between resets, so the difference from afterShort is just what ten
    // rounds needed beyond one. Anything kept per page would show here.
    printAll(books, folder.path(), 10);
    const long afterLong = peakResidentKiB();

    std::printf("mass printing to PDF, %d invoices of 30 lines (%d pages): %.2f ms per page, %.0f pages per "
                "second (target: at least 50) %s\n",
        int(books.invoices.size()), run.pages, perPage, pagesPerSecond, pagesPerSecond >= 50 ? "MET" : "MISSED");
    std::printf("an empty page through QPdfWriter alone: %.2f ms; a printed page costs %.1f times that\n", empty,
        perPage / empty);
    std::printf("peak resident memory: %+ld KiB over %d pages, then %+ld KiB more over %d pages (flat when "
                "near zero)\n",
        afterShort - before, run.pages, afterLong - afterShort, run.pages * 10);
    state.counters["ms_per_page"] = perPage;
    state.counters["pages_per_second"] = pagesPerSecond;
    state.counters["empty_page_ms"] = empty;
    state.counters["peak_rss_growth_kib"] = double(afterLong - afterShort);
}
BENCHMARK(BM_MassPrintingToPDF)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// A template of `count` text elements in dictionary form, as a template file holds it.
QVariantMap templateOfTextElements(QKAccount *account, int count)
{
    auto *source = new QKPrintTemplate(account);
    account->printPreferences()->addTemplate(source);
    for (int i = 0; i < count; ++i) {
        auto *text = new QKTextElement(account);
        text->setText(QStringLiteral("Text %1").arg(i));
        // The position wraps at 800, so element 800 is back at y 0 and the frames stay within a
        // page's height for any count.
        text->setFrame(QRectF(10, i % 800, 100, 12));
        source->addElement(text);
    }
    return source->dictionaryRepresentation();
}

// Times only loadFromDictionary. A new account for each call keeps the elements of earlier loads
// from weighing on this one; building the source template and its dictionary happens before the
// timer starts.
double loadMilliseconds(int count)
{
    const Books books(0);
    const QVariantMap dictionary = templateOfTextElements(books.account, count);
    auto *target = new QKPrintTemplate(books.account);
    books.account->printPreferences()->addTemplate(target);
    QElapsedTimer timer;
    timer.start();
    const QList<QKError> problems = target->loadFromDictionary(dictionary);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    // An incomplete load would look fast, so the element count is checked as well as the reported
    // problems. The time is returned either way, with a message.
    if (!problems.isEmpty() || target->elements().size() != count)
        std::printf("the template did not load whole\n");
    return elapsed;
}

// Loading a template is linear in its elements: four times the elements take about four times
// as long (each element's default font was once deleted through a scan of every element).
void BM_LoadTemplate(benchmark::State &state)
{
    const int count = int(state.range(0));
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small = loadMilliseconds(count);
        large = loadMilliseconds(count * 4);
    }
    // Linear loading gives a ratio near 4, while quadratic loading would give about 16. The limit
    // of 5 leaves room for noise and still tells them apart.
    const double ratio = large / small;
    std::printf("loading a template of %d text elements: %.1f ms; of %d: %.1f ms; %.1f times for 4 times the "
                "elements (target: at most 5) %s\n",
        count, small, count * 4, large, ratio, ratio <= 5 ? "MET" : "MISSED");
    state.counters["small_ms"] = small;
    state.counters["large_ms"] = large;
    state.counters["ratio"] = ratio;
}
// The argument is the smaller size, so the larger is 64,000 elements. The time the library reports
// includes building the accounts and dictionaries; the ratio uses the inner timers alone.
BENCHMARK(BM_LoadTemplate)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen while the application object is constructed, so the variable must be
    // set before that. A value from the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argv first and the benchmark library then takes its own, so
    // whatever remains is unknown to both and ends the program with 1.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

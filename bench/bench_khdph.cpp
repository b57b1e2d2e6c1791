// The VAT control statement on a book of 20,000 invoices and 5,000 cash documents of one year:
// the statement of one quarter from a freshly loaded book (no totals computed yet; target: at
// most 200 ms), printed beside the time to total the same documents' VAT alone, the floor any
// statement stands on. On the same book, each of the printing module's four overviews of the
// whole year up to its first page, laid out and painted (target: at most 300 ms each).

#include "FimboCore/khdph/QKKH_DPHGenerator.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKCashflowOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKIncomeExpenseOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKYearlyOverviewPrintSetup.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <random>

namespace {

// 2024 is a leap year, so day offsets 0 to 365 from 1 January end on 31 December. In an ordinary
// year offset 365 would fall on 1 January of the next one, outside the year the statement and the
// overviews ask for.
constexpr int Year = 2024;
// Both bounds belong to the quarter, and they have to match the months 4, 5 and 6 handed to the
// generator, or the VAT total no longer covers the documents of the statement.
const QDate QuarterStart(Year, 4, 1);
const QDate QuarterEnd(Year, 6, 30);

// The constructor fills a complete account, and the benchmarks make one Book per iteration,
// outside the measured time. Members are initialised in the order they are declared, so the
// context has to stand before the account that is inserted into it. The account is held as a plain
// pointer and must not be used once the Book is gone.
struct Book
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));

    // Invoices of 1 to 6 lines, three in four sent, half the customers VAT payers, prices from
    // small to well above the statement's threshold; cash receipts of 1 to 3 lines. Dates spread
    // over the year.
    Book(int invoices, int cashDocuments)
    {
        // The three rates are picked with random() % 3, so the divisor has to follow the length of
        // this array.
        static const QKDecimal rates[] = {QKDecimal(21), QKDecimal(12), QKDecimal(0)};
        // The fixed seed gives each Book of the same size the same documents, which is what makes
        // the statement and the plain VAT total comparable. One more or one fewer call of random()
        // shifts the values of everything generated after it.
        std::mt19937 random(20240401);
        // qobject_cast gives null for locale data of another class, so the account has to carry
        // the Czech kind before setKhData is called.
        auto *czech
            = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData());
        // The generator's own arguments are the account, an e-mail address, the months and the
        // year, so the taxpayer's details have to be stored in the account beforehand.
        QKCzechLocaleSpecificPreferencesData::KHDPH kh;
        kh.taxOfficeCode = QStringLiteral("451");
        kh.taxpayerDIC = QStringLiteral("CZ9001010007");
        kh.firstName = QStringLiteral("Jan");
        kh.lastName = QStringLiteral("Novák");
        czech->setKhData(kh);

        QList<QKContact *> contacts;
        for (int i = 0; i < 400; ++i) {
            auto *contact = new QKContact(account);
            contact->setName(QStringLiteral("Firma %1").arg(i));
            // Even positions get a DIČ, 200 of the 400 contacts. The step keeps the numbers
            // distinct and at eight digits: contact 2 gets CZ10015838 and contact 398 gets
            // CZ13151762.
            if (i % 2 == 0)
                contact->setDic(QStringLiteral("CZ%1").arg(10000000 + i * 7919));
            account->addressBook()->addContact(contact);
            contacts.append(contact);
        }
        for (int i = 0; i < invoices; ++i) {
            const QDate date = QDate(Year, 1, 1).addDays(int(random() % 366));
            QKInvoice *invoice;
            // Positions 3, 7, 11 and so on become received invoices: 5,000 of 20,000. The date of
            // sending or receipt is set on the concrete class, and the rest goes through the
            // common base pointer.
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
            // Sent and received invoices share one run of numbers, so the first received one, at
            // position 3, is 000004.
            invoice->setItemID(QString::number(i + 1).rightJustified(6, u'0'));
            // The supply date equals the date of sending or receipt. The VAT total below sorts
            // invoices into the quarter by this date.
            invoice->setDateOfTaxableSupply(date);
            // A supplier who charges VAT is a payer with a DIČ.
            const int party = int(random() % contacts.size());
            // Clearing the lowest bit turns 7 into 6 and leaves 6 alone, so a received invoice
            // lands on an even contact, one with a DIČ. The result is never larger than party and
            // stays inside the list.
            invoice->setContact(contacts.at(invoice->invoiceType() == QKInvoiceTypeReceived ? party & ~1 : party));
            const int lines = 1 + int(random() % 6);
            for (int l = 0; l < lines; ++l) {
                auto *item = new QKInvoiceItem(account);
                item->setUnitCount(QKDecimal(1 + static_cast<long long>(random() % 4)));
                // The added 100 keeps the price above zero whatever the random number is.
                item->setUnitPrice(QKDecimal(100 + static_cast<long long>(random() % 600'000), 2));
                item->setVATPercentage(rates[random() % 3]);
                invoice->addInvoiceItem(item);
            }
        }
        for (int i = 0; i < cashDocuments; ++i) {
            auto *document = new QKCashierDocument(account);
            document->setItemID(QString::number(i + 1).rightJustified(5, u'0'));
            document->setDate(QDate(Year, 1, 1).addDays(int(random() % 366)));
            const bool expense = random() % 3 == 0;
            // Type 1 goes with the expense list and 0 with the income list. The same flag decides
            // both, here and after the lines are added, so the two cannot disagree.
            document->setCashierDocumentType(expense ? 1 : 0);
            const int lines = 1 + int(random() % 3);
            for (int l = 0; l < lines; ++l) {
                auto *line = new QKCashierDocumentItem(account);
                line->setPrice(QKDecimal(100 + static_cast<long long>(random() % 300'000), 2));
                line->setVATPercentage(rates[random() % 3]);
                document->addCashierDocumentItem(line);
            }
            if (expense)
                account->cashier()->addExpenseDocument(document);
            else
                account->cashier()->addIncomeDocument(document);
        }
        // Done here, the work of processing some 25,000 new documents falls outside the measured
        // part of the benchmarks.
        context->processPendingChanges();
    }
};

// Takes the time summed over the iterations and reports the mean: 450,000,000 ns over 3 iterations
// is 150 ms. A target of 0 means there is none, and then neither the printed line nor the counters
// mention one.
void report(benchmark::State &state, const char *what, qint64 nanoseconds, double targetMilliseconds)
{
    const double milliseconds = double(nanoseconds) / 1e6 / double(state.iterations());
    if (targetMilliseconds > 0)
        std::printf("%s: %.3f ms (target: at most %.0f ms)\n", what, milliseconds, targetMilliseconds);
    else
        std::printf("%s: %.3f ms\n", what, milliseconds);
    state.counters["ms"] = milliseconds;
    if (targetMilliseconds > 0)
        state.counters["target_ms"] = targetMilliseconds;
}

void BM_ControlStatementOfAQuarter(benchmark::State &state)
{
    QElapsedTimer clock;
    qint64 total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The two ranges are the first two Args of the registration: invoices, then cash
        // documents. A new book for each iteration keeps totals computed by an earlier one from
        // shortening the next.
        auto book = std::make_unique<Book>(int(state.range(0)), int(state.range(1)));
        state.ResumeTiming();
        clock.start();
        QKResult<QKKH_DPHGenerator> generator = QKKH_DPHGenerator::generator(
            book->account, QStringLiteral("jan@example.cz"), QKMonth::fromMonths({4, 5, 6}), Year);
        QKResult<QByteArray> xml = generator->generateXMLData();
        if (!xml) {
            state.SkipWithError(xml.error().localizedDescription().toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(xml.ok() ? xml->size() : 0);
        // Read before the book is destroyed, so tearing down its documents is not counted.
        total += clock.nsecsElapsed();
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    // The text spells out the sizes, so it has to change together with the Args below.
    report(state, "KH DPH of a quarter, 20,000 invoices and 5,000 cash documents", total, 200);
}
// The fixed count limits the run to three books. Left to itself the library repeats until enough
// time has been measured, and each repeat would build another book.
BENCHMARK(BM_ControlStatementOfAQuarter)->Args({20000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VATTotalOfTheSameQuarter(benchmark::State &state)
{
    QElapsedTimer clock;
    qint64 total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<Book>(int(state.range(0)), int(state.range(1)));
        state.ResumeTiming();
        clock.start();
        QKDecimal vat;
        // Adds a document's VAT, unrounded, if its date lies in the quarter, so 30 June counts and
        // 1 July does not. The totals are an argument, so they are computed for the whole year's
        // documents before the date is tested.
        auto add = [&](const QDate &date, const QKDocumentTotals &totals) {
            if (date >= QuarterStart && date <= QuarterEnd)
                vat = vat.adding(totals.VAT, QKMoneyRounding::exact());
        };
        for (QKSentInvoice *invoice : book->account->invoices()->sentInvoices())
            add(invoice->dateOfTaxableSupply(), invoice->totals());
        for (QKReceivedInvoice *invoice : book->account->invoices()->receivedInvoices())
            add(invoice->dateOfTaxableSupply(), invoice->totals());
        for (QKCashierDocument *document : book->account->cashier()->allDocuments())
            add(document->date(), document->totals());
        benchmark::DoNotOptimize(vat);
        total += clock.nsecsElapsed();
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    report(state, "VAT total alone of the same quarter's documents", total, 0);
}
BENCHMARK(BM_VATTotalOfTheSameQuarter)->Args({20000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);

// The overview of the whole year from a freshly loaded book to its first page as an image.
void BM_OverviewOfAYearToItsFirstPage(benchmark::State &state)
{
    // The provider has to be registered before the account is asked for its default template
    // further down.
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    const auto type = QKPrintTemplateType(state.range(2));
    static const char *const names[] = {"income and expense", "cash flow", "VAT", "yearly"};
    // The index is the distance from IncomeExpenseOverview, so the four enum values must follow
    // one another in the order of these names.
    const char *name = names[int(type) - int(QKPrintTemplateType::IncomeExpenseOverview)];
    QElapsedTimer clock;
    qint64 total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<Book>(int(state.range(0)), int(state.range(1)));
        std::unique_ptr<QKOverviewPrintSetup> choice;
        // The yearly overview takes just a year, while the other three share a base class that
        // also takes months.
        if (type == QKPrintTemplateType::YearlyOverview) {
            auto yearly = std::make_unique<QKYearlyOverviewPrintSetup>();
            yearly->setYear(Year);
            choice = std::move(yearly);
        } else {
            std::unique_ptr<QKPeriodOverviewPrintSetup> period;
            if (type == QKPrintTemplateType::IncomeExpenseOverview)
                period = std::make_unique<QKIncomeExpenseOverviewPrintSetup>();
            else if (type == QKPrintTemplateType::CashflowOverview)
                period = std::make_unique<QKCashflowOverviewPrintSetup>();
            else
                period = std::make_unique<QKVATOverviewPrintSetup>();
            period->setYear(Year);
            period->setMonths(QKMonth::allMonths());
            choice = std::move(period);
        }
        state.ResumeTiming();
        clock.start();
        QKPrintSetup setup(book->account);
        // The setup receives a plain pointer and choice keeps the ownership, so choice has to live
        // until the page is painted.
        setup.setAdditionalContext(choice.get());
        setup.setRequiresLandscapePaperOrientation(type == QKPrintTemplateType::CashflowOverview);
        QKPrintTemplate *printTemplate = book->account->printPreferences()->defaultTemplateOfType(type);
        setup.setPrintTemplate(printTemplate);
        QKPrintDocument document(setup, printTemplate);
        // Index 0 is the first page. Laying out the document and painting this page both fall
        // inside the measured time.
        const QImage page = document.pageImage(0, 72);
        benchmark::DoNotOptimize(page.width());
        total += clock.nsecsElapsed();
        state.PauseTiming();
        choice.reset();
        book.reset();
        state.ResumeTiming();
    }
    // The longest name, "income and expense", gives 55 characters, and snprintf would cut a longer
    // text instead of overrunning the buffer.
    char what[96];
    std::snprintf(what, sizeof what, "%s overview of a year to its first page", name);
    report(state, what, total, 300);
}
BENCHMARK(BM_OverviewOfAYearToItsFirstPage)
    ->Args({20000, 5000, int(QKPrintTemplateType::IncomeExpenseOverview)})
    ->Args({20000, 5000, int(QKPrintTemplateType::CashflowOverview)})
    ->Args({20000, 5000, int(QKPrintTemplateType::VATOverview)})
    ->Args({20000, 5000, int(QKPrintTemplateType::YearlyOverview)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The overviews paint with fonts.
    QGuiApplication application(argc, argv);
    // Qt has already taken its own options out of the arguments, and the benchmark library now
    // takes out its own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Opening the bank statements module on an account of 500 statements with 40 items each
// (target: at most 100 ms to the first painted list), printed against its target.

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKToday.h"
#include "ui/modules/bank/QKBankStatementsModule.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Measures how long the bank statements module takes from its construction to a painted table. One
// set of books is built up front and shared by the iterations, while the window and the module are
// new in each. The measured span covers creating the module, placing its view, showing the window,
// handling events and rendering the table into a pixmap. Each span is passed to the library as
// manual time and also summed for the printed average.
constexpr int Statements = 500;
constexpr int ItemsPerStatement = 40;

struct Books
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));

    // Daily statements over the last years, each with a mix of income and expense items.
    Books()
    {
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setName(QStringLiteral("Běžný účet"));
        account->bank()->addBankAccount(bankAccount);
        const QDate last = QKToday::date();
        for (int s = 0; s < Statements; ++s) {
            auto *statement = new QKBankStatement(account);
            bankAccount->addBankStatement(statement);
            // Statements lie three days apart and end three days before today: the first is dated
            // 1,500 days back, the last 3.
            statement->setDate(last.addDays(-3 * (Statements - s)));
            statement->setItemID(QString::number(s + 1).rightJustified(5, u'0'));
            statement->setDocumentNumber(statement->itemID());
            for (int i = 0; i < ItemsPerStatement; ++i) {
                auto *item = new QKBankStatementItem(account);
                item->setText(QStringLiteral("Platba %1").arg(i));
                // Hundredths that vary with item and statement, from 1.00 for the very first item
                // to 20.42 for item 39 of statement 499.
                item->setPrice(QKDecimal(100 + i * 37LL + s, 2));
                // Items 0, 3, 6 and so on up to 39 are expenses, which makes 14 expenses and 26
                // incomes per statement.
                item->setItemType(i % 3 == 0 ? QKBankStatementItem::Expense : QKBankStatementItem::Income);
                statement->addItem(item);
            }
        }
        context->processPendingChanges();
    }
};

void BM_OpenModule(benchmark::State &state)
{
    Books books;
    using Clock = std::chrono::steady_clock;
    double total = 0;
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        auto *layout = new QVBoxLayout(window.get());
        // The clock starts after the empty window and its layout exist, so their cost stays out of
        // the figure.
        const auto start = Clock::now();
        auto module = std::make_unique<QKBankStatementsModule>(books.account, nullptr);
        layout->addWidget(module->view());
        window->show();
        QCoreApplication::processEvents();
        // Rendering into a pixmap is synchronous, so the painting is finished when the clock is
        // read, even on a platform without a screen.
        const QPixmap painted = module->tableView()->grab();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(painted);
        // Guards against a fast but meaningless figure from a list that is incomplete.
        if (module->allItems().size() != Statements) {
            state.SkipWithError("the module does not list every statement");
            break;
        }
        // The view became a child of the window through the layout, so destroying the window first
        // would delete the view while the module still exists.
        module.reset();
        window.reset();
    }
    const double milliseconds = total * 1000 / double(state.iterations());
    std::printf("bank statements module opened on %d statements of %d items: %.1f ms to the first painted list "
                "(target: at most 100 ms)\n",
        Statements, ItemsPerStatement, milliseconds);
    state.counters["ms"] = milliseconds;
    state.counters["target_ms"] = 100;
}
BENCHMARK(BM_OpenModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication constructor, which picks the platform plugin. A value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

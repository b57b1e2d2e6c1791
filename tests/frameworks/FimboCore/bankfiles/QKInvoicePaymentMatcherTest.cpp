/*
 * Pairs rows of a bank file with invoices and advance bills of an account, by symbol, sum,
 * direction of the money and paid state. Each test fills its own Books first and then creates a
 * matcher over that account. Looking up candidates is checked on fixed data, while automatic
 * payment writes paid dates as it goes, so an earlier row changes what a later one can find.
 */
#include "FimboCore/bankfiles/QKInvoicePaymentMatcher.h"
#include "FimboCore/bankfiles/QKFileItem.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are initialised in the order they are declared, so context has to stay above account,
// which is inserted into it. The file items are children of rows, which lets the tests pass them
// around as plain pointers.
struct Books
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    QObject rows;

    template <typename Invoice> Invoice *invoice(const char *id, const char *symbol, const char *sum)
    {
        auto *invoice = new Invoice(account);
        invoice->setItemID(QLatin1String(id));
        invoice->setVariableSymbol(QLatin1String(symbol));
        invoice->setRoundedSum(QKDecimal::fromString(QString::fromLatin1(sum)));
        // The branch not taken is never instantiated, so neither add call has to accept the other
        // kind of invoice.
        if constexpr (std::is_same_v<Invoice, QKSentInvoice>)
            account->invoices()->addSentInvoice(invoice);
        else
            account->invoices()->addReceivedInvoice(invoice);
        return invoice;
    }

    const QKFileItem *row(const char *symbol, const char *amount, bool isExpense, QDate date = QDate(2025, 3, 1))
    {
        QKFileItem::Values values;
        values.variableSymbol = QLatin1String(symbol);
        // Amounts carry no sign in these tests; isExpense alone says which way the money went.
        values.amount = QKDecimal::fromString(QString::fromLatin1(amount));
        values.isExpense = isExpense;
        values.date = date;
        return new QKFileItem(values, &rows);
    }
};

} // namespace

TEST(QKInvoicePaymentMatcher, CandidatesBySymbolSumKindAndPaidState)
{
    Books books;
    QKSentInvoice *sent = books.invoice<QKSentInvoice>("00001", "0020250001", "1500");
    QKSentInvoice *other = books.invoice<QKSentInvoice>("00002", "20250002", "700");
    QKSentInvoice *paid = books.invoice<QKSentInvoice>("00003", "20250003", "100");
    paid->setPaidDate(QDate(2025, 1, 1));
    // Same ID and sum as the first sent invoice, and the same symbol once leading zeros are
    // dropped, so only the direction of the row can tell the two apart.
    QKReceivedInvoice *received = books.invoice<QKReceivedInvoice>("00001", "20250001", "1500");
    // Built by hand because invoice() always sets a sum. The row of 0 below proves that a missing
    // sum is not taken for zero.
    auto *noSum = new QKSentInvoice(books.account);
    noSum->setVariableSymbol(QStringLiteral("20250004"));
    books.account->invoices()->addSentInvoice(noSum);

    const QKInvoicePaymentMatcher matcher(books.account);
    struct Case
    {
        const char *what;
        const QKFileItem *row;
        QList<QKInvoice *> expected;
    };
    const Case cases[] = {
        {"leading zeros do not count", books.row("20250001", "1500.00", false), {sent}},
        {"money out pays received invoices", books.row("20250001", "1500", true), {received}},
        {"the sum must be equal", books.row("20250002", "700.01", false), {}},
        {"a paid invoice is no candidate", books.row("20250003", "100", false), {}},
        {"an invoice without a sum never matches", books.row("20250004", "0", false), {}},
        {"a row without a symbol pairs nothing", books.row("", "700", false), {}},
        {"equal sum, other symbol", books.row("20250009", "700", false), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matcher.candidatesForItem(c.row), c.expected) << c.what;
    // This lookup takes no symbol: 700 alone finds the invoice that the row with symbol 20250009
    // could not reach.
    EXPECT_EQ(matcher.invoicesWithTotal(QKDecimal(700), false), QList<QKInvoice *>({other}));
}

// Rows are worked through in the order given. The first row pays its invoice, so its equal finds
// nothing. The skipped row leaves both twins unpaid, the next one is asked about the same pair and
// takes twinB, and the last row pays twinA without a question.
TEST(QKInvoicePaymentMatcher, TwoEqualRowsPayOneInvoiceOnceAndAChoiceIsAsked)
{
    Books books;
    QKSentInvoice *first = books.invoice<QKSentInvoice>("00001", "77", "1000");
    QKSentInvoice *twinA = books.invoice<QKSentInvoice>("00002", "88", "500");
    // 0088 equals 88 without its leading zeros, which makes this invoice a true twin of the one
    // above.
    QKSentInvoice *twinB = books.invoice<QKSentInvoice>("00003", "0088", "500");
    const QKInvoicePaymentMatcher matcher(books.account);

    const QKFileItem *pay = books.row("77", "1000", false, QDate(2025, 3, 5));
    const QKFileItem *again = books.row("77", "1000", false, QDate(2025, 3, 6));
    const QKFileItem *skipped = books.row("88", "500", false, QDate(2025, 3, 7));
    const QKFileItem *chosen = books.row("88", "500", false, QDate(2025, 3, 8));
    const QKFileItem *lastOne = books.row("88", "500", false, QDate(2025, 3, 9));
    int asked = 0;
    const QList<const QKFileItem *> paid = matcher.automaticallyPay(
        {pay, again, skipped, chosen, lastOne}, [&](const QKFileItem *row, const QList<QKInvoice *> &candidates) {
            ++asked;
            EXPECT_EQ(candidates, QList<QKInvoice *>({twinA, twinB}));
            // Returning null leaves the row unpaid and keeps both invoices open for later rows.
            return row == chosen ? twinB : nullptr;
        });
    // The second row of 1000 finds its invoice paid; the last one of 500 has one candidate left.
    EXPECT_EQ(paid, QList<const QKFileItem *>({pay, chosen, lastOne}));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(first->paidDate(), QDate(2025, 3, 5));
    EXPECT_EQ(twinB->paidDate(), QDate(2025, 3, 8));
    EXPECT_EQ(twinA->paidDate(), QDate(2025, 3, 9));
}
TEST(QKInvoicePaymentMatcher, AdvanceBillsOfPaidInvoicesAreCandidates)
{
    Books books;
    QKSentInvoice *invoice = books.invoice<QKSentInvoice>("00001", "1", "1000");
    // The invoice is paid but its first bill is not, so a bill must be judged by its own paid
    // date.
    invoice->setPaidDate(QDate(2025, 1, 1));
    auto *bill = new QKAdvanceBill(books.account);
    bill->setValue(QKDecimal(400));
    invoice->addAdvanceBill(bill);
    auto *paidBill = new QKAdvanceBill(books.account);
    paidBill->setValue(QKDecimal(400));
    paidBill->setPaidDate(QDate(2025, 1, 2));
    invoice->addAdvanceBill(paidBill);

    const QKInvoicePaymentMatcher matcher(books.account);
    EXPECT_EQ(matcher.advanceBillsWithValue(QKDecimal::fromString(u"400.00"), false), QList<QKAdvanceBill *>({bill}));
    // The bills hang on a sent invoice, so money going out finds none of them.
    EXPECT_TRUE(matcher.advanceBillsWithValue(QKDecimal(400), true).isEmpty());
}

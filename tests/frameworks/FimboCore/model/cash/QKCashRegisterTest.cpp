/*
 * Checks the money arithmetic of cash documents and the yearly balances of the cash register and
 * of a bank account. The helpers document and movement create entries on the account, and the
 * balance objects are then built for an account and a year and asked for opening, income, expense,
 * movements and closing. A year opens with what the earlier ones closed with, so an edit in one
 * year has to show in the later ones too. The account and context come from AccountTest. Expected
 * figures are sums that can be redone by hand from the entries above them.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/cash/QKBankAccountBalance.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierBalance.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKObjectState.h"

#include <QSignalSpy>

namespace {

// Amounts are written as text so that values such as 0.005 or 181.50 reach QKDecimal exactly,
// without passing through a binary floating-point number.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

class QKCashRegisterTest : public AccountTest
{
protected:
    // Builds a dated document with one line per price, all at the same VAT rate. Prices include
    // VAT. Whether it counts as income or expense depends only on the cashier method it is handed
    // to at the end, and an empty price list gives a document without lines.
    QKCashierDocument *document(
        bool expense, const QDate &date, std::initializer_list<const char *> prices, const char *rate = "21")
    {
        auto *document = new QKCashierDocument(account);
        document->setDate(date);
        for (const char *price : prices) {
            auto *line = new QKCashierDocumentItem(account);
            line->setPrice(dec(price));
            line->setVATPercentage(dec(rate));
            document->addCashierDocumentItem(line);
        }
        if (expense)
            account->cashier()->addExpenseDocument(document);
        else
            account->cashier()->addIncomeDocument(document);
        return document;
    }

    // The movement needs no call to add it to the register: creating it on the account and setting
    // its fields is enough for the balances to find it. The direction is passed on unchecked,
    // which lets a test use a value that is neither 0 nor 1.
    QKCashMovement *movement(QKBankAccount *bankAccount, const QDate &date, const char *amount, int direction)
    {
        auto *movement = new QKCashMovement(account);
        movement->setBankAccount(bankAccount);
        movement->setDate(date);
        movement->setAmount(dec(amount));
        movement->setDirection(direction);
        return movement;
    }
};

TEST_F(QKCashRegisterTest, DocumentTotalsSplitVATInclusivePricesAndRoundWhatIsPaid)
{
    QKCashierDocument *receipt = document(false, QDate(2024, 6, 3), {"121.00", "60.50"});
    // Paid in whole crowns by default; the rounding stays outside the VAT base.
    EXPECT_EQ(receipt->totals().VATInclusive, dec("181.50"));
    // 121 + 60.50 = 181.50 is paid as 182, which leaves a difference of 0.50. The VAT base ignores
    // that: 100 + 50 = 150 without VAT and 21 + 10.50 = 31.50 of VAT.
    EXPECT_EQ(receipt->total(), dec("182"));
    EXPECT_EQ(receipt->roundingDifference(), dec("0.50"));
    EXPECT_EQ(receipt->VATExclusive(), dec("150.00"));
    EXPECT_EQ(receipt->VAT(), dec("31.50"));
    EXPECT_EQ(receipt->year(), 2024);
    EXPECT_EQ(receipt->state(), QKObjectState::Paid);

    // The existing document has to pick up the new setting by itself, since nothing on it is
    // touched before the next read.
    account->preferences()->setRoundedSumRounding(qint16(QKRoundedSumRounding::Hundredths));
    EXPECT_EQ(receipt->total(), dec("181.50"));
    EXPECT_EQ(receipt->roundingDifference(), QKDecimal());

    QSignalSpy totals(receipt, &QKCashierDocument::totalsChanged);
    QKCashierDocumentItem *first = receipt->items().first();
    first->setPrice(dec("242.00"));
    // At least one signal is required, not an exact number, as one edit may announce itself more
    // than once.
    EXPECT_GE(totals.count(), 1);
    // 242 + 60.50 = 302.50, still paid to the hundredth.
    EXPECT_EQ(receipt->total(), dec("302.50"));
    receipt->removeCashierDocumentItem(first);
    EXPECT_EQ(receipt->total(), dec("60.50"));
    EXPECT_EQ(receipt->items().first()->index(), 0);

    // For an account that pays no VAT the same line has no VAT part, but the amount paid stays as
    // it was.
    account->preferences()->setPaysVAT(false);
    EXPECT_EQ(receipt->VAT(), QKDecimal());
    EXPECT_EQ(receipt->total(), dec("60.50"));

    // Per-line rounding: three lines of 0.333 are 0.33 each, so the document is 0.99, not 1.00.
    QKCashierDocument *small = document(true, QDate(2024, 6, 3), {"0.333", "0.333", "0.333"});
    // Depends on the Hundredths setting made above. With whole crowns the 0.99 would be paid as 1
    // and per-line rounding could not be told from rounding the sum.
    EXPECT_EQ(small->total(), dec("0.99"));

    QKCashierDocument *empty = document(false, QDate(2024, 6, 3), {});
    EXPECT_EQ(empty->total(), QKDecimal());
}

TEST_F(QKCashRegisterTest, TheAmountPaidIsTheRoundedSumOfTheTotalsUnderEverySetting)
{
    // The amount paid is summed without the VAT split; it must be the totals' rounded sum for
    // any rate, date (both VAT rules of 2019), payer setting and rounding setting.
    const std::initializer_list<const char *> prices = {"0.005", "99.994", "-10.255", "1234.565", "0.49"};
    // Four rates and two dates give eight documents, each read under two payer settings and three
    // rounding settings, 48 combinations in all. The prices include half hundredths and a negative
    // amount, where two ways of rounding would most easily drift apart.
    for (const char *rate : {"21", "15", "10", "0"}) {
        for (const QDate &date : {QDate(2019, 3, 31), QDate(2024, 6, 3)}) {
            QKCashierDocument *receipt = document(false, date, prices, rate);
            for (bool payer : {true, false}) {
                for (auto rounding : {QKRoundedSumRounding::Automatic, QKRoundedSumRounding::WholeUnits,
                         QKRoundedSumRounding::Hundredths}) {
                    SCOPED_TRACE(testing::Message() << rate << " " << date.toString(Qt::ISODate).toStdString() << " "
                                                    << payer << " " << int(rounding));
                    // Both settings are written before each read, so what the previous round left
                    // in the preferences does not matter.
                    account->preferences()->setPaysVAT(payer);
                    account->preferences()->setRoundedSumRounding(qint16(rounding));
                    const QKDocumentTotals &totals = receipt->totals();
                    // The rounded sum is optional, and the next line dereferences it, so the check
                    // has to be a fatal one.
                    ASSERT_TRUE(totals.roundedSum.has_value());
                    EXPECT_EQ(receipt->total(), *totals.roundedSum);
                    // Base, VAT and rounding difference must add up to the amount paid, with no
                    // hundredth lost between them.
                    EXPECT_EQ(totals.VATExclusive + totals.VAT + receipt->roundingDifference(), receipt->total());
                }
            }
        }
    }
}

TEST_F(QKCashRegisterTest, CashierBalanceCarriesEarlierYearsAndMovements)
{
    auto *bankAccount = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount);
    // Three years with movements both ways; a withdrawal from the bank (0) fills the register,
    // a deposit to the bank (1) empties it. Prices of whole crowns keep rounding out of it.
    document(false, QDate(2022, 3, 1), {"2000"});
    document(true, QDate(2022, 9, 1), {"500"});
    movement(bankAccount, QDate(2022, 12, 30), "1000", 0);
    document(false, QDate(2023, 5, 1), {"1000"});
    document(true, QDate(2023, 7, 1), {"300"});
    movement(bankAccount, QDate(2023, 12, 31), "200", 0);
    // Entered after the movement of 31 December although it is dated earlier, so the figures
    // cannot depend on entries arriving in date order.
    movement(bankAccount, QDate(2023, 1, 2), "3000", 1);
    document(false, QDate(2024, 1, 2), {"500", "250"});
    document(true, QDate(2024, 3, 3), {"100"});
    movement(bankAccount, QDate(2024, 2, 1), "400", 1);
    movement(bankAccount, QDate(2024, 2, 2), "50", 0);
    movement(bankAccount, QDate(2024, 2, 3), "70", 7); // no direction: moves nothing

    // In each row, opening + income - expense + in - out = closing, and the closing figure is the
    // opening one of the next row.
    struct Case
    {
        int year;
        const char *opening, *income, *expense, *in, *out, *closing;
    };
    // For 2023 that is 2500 + 1000 - 300 + 200 - 3000 = 400, and for 2024 it is 400 + 750 - 100 +
    // 50 - 400 = 700. The 70 with direction 7 is in neither column. The years 2021 and 2025 have
    // no entries: one lies before the first and stays at zero, the other only carries the 700 on.
    const Case cases[] = {
        {2021, "0", "0", "0", "0", "0", "0"},
        {2022, "0", "2000", "500", "1000", "0", "2500"},
        {2023, "2500", "1000", "300", "200", "3000", "400"},
        {2024, "400", "750", "100", "50", "400", "700"},
        {2025, "700", "0", "0", "0", "0", "700"},
    };
    auto expectBalances = [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.year);
            // A new balance object is made for each year, so anything reused in the second run is
            // kept outside it.
            QKCashierBalance balance(account, c.year);
            EXPECT_EQ(balance.year(), c.year);
            EXPECT_EQ(balance.openingBalance(), dec(c.opening));
            EXPECT_EQ(balance.income(), dec(c.income));
            EXPECT_EQ(balance.expense(), dec(c.expense));
            EXPECT_EQ(balance.cashMovementsIn(), dec(c.in));
            EXPECT_EQ(balance.cashMovementsOut(), dec(c.out));
            EXPECT_EQ(balance.closingBalance(), dec(c.closing));
        }
    };
    expectBalances();
    // The same figures after the kept years are used again.
    expectBalances();
}

// Every edit is followed at once by a read, with no event processing between them, so figures kept
// from earlier reads have to be dropped during the edit itself.
TEST_F(QKCashRegisterTest, CashierBalanceFollowsEveryEditWithoutWaitingForTheEventLoop)
{
    auto *bankAccount = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount);
    QKCashierDocument *old = document(false, QDate(2023, 5, 1), {"1000"});
    QKCashierDocument *now = document(true, QDate(2024, 3, 3), {"100"});
    QKCashMovement *moved = movement(bankAccount, QDate(2023, 6, 1), "200", 0);
    // Builds a new balance on each call. The starting figure for 2024 is 1000 + 200 - 100 = 1100.
    auto closing = [&](int year) { return QKCashierBalance(account, year).closingBalance(); };
    ASSERT_EQ(closing(2024), dec("1100"));

    // A line's price in an earlier year changes what the next one opens with.
    old->items().first()->setPrice(dec("1500"));
    // 1500 from the document and 200 withdrawn from the bank in 2023.
    EXPECT_EQ(QKCashierBalance(account, 2024).openingBalance(), dec("1700"));
    // A new line, a removed one.
    auto *line = new QKCashierDocumentItem(account);
    line->setPrice(dec("40"));
    now->addCashierDocumentItem(line);
    // The expense is now 100 + 40, so 1700 - 140 = 1560. Removing the line of 100 then leaves 1700
    // - 40 = 1660.
    EXPECT_EQ(closing(2024), dec("1560"));
    now->removeCashierDocumentItem(now->items().first());
    EXPECT_EQ(closing(2024), dec("1660"));
    // A document moved to another year leaves the year it was in.
    old->setDate(QDate(2024, 1, 1));
    // Only the movement of 200 is left in 2023, and the 1500 now counts as income of 2024.
    EXPECT_EQ(QKCashierBalance(account, 2024).openingBalance(), dec("200"));
    EXPECT_EQ(QKCashierBalance(account, 2024).income(), dec("1500"));
    // Income becomes expense.
    account->cashier()->addExpenseDocument(old);
    // Handing over a document that is already income turns it into an expense instead of counting
    // it twice: 1500 + 40 = 1540.
    EXPECT_EQ(QKCashierBalance(account, 2024).expense(), dec("1540"));
    // A movement's direction, amount and year; then its removal.
    moved->setDirection(1);
    // The only entry left in 2023 now empties the register, and the balance may go below zero.
    EXPECT_EQ(closing(2023), dec("-200"));
    moved->setDate(QDate(2022, 1, 1));
    // Dated 2022, the movement reaches 2023 through the opening balance alone and no longer as a
    // movement of that year.
    EXPECT_EQ(QKCashierBalance(account, 2023).openingBalance(), dec("-200"));
    EXPECT_EQ(QKCashierBalance(account, 2023).cashMovementsOut(), QKDecimal());
    ASSERT_FALSE(context->deleteObject(moved));
    EXPECT_EQ(closing(2023), QKDecimal());
    // A removed document, and the rounding setting.
    ASSERT_FALSE(account->cashier()->removeDocument(now));
    EXPECT_EQ(closing(2024), dec("-1500"));
    old->items().first()->setPrice(dec("1500.40"));
    // 1500.40 is paid as 1500 in whole crowns, so the balance does not move until the rounding
    // setting changes. The balance uses the amount paid, not the sum of the lines.
    EXPECT_EQ(closing(2024), dec("-1500"));
    account->preferences()->setRoundedSumRounding(qint16(QKRoundedSumRounding::Hundredths));
    EXPECT_EQ(closing(2024), dec("-1500.40"));
}

TEST_F(QKCashRegisterTest, BankAccountBalanceCountsStatementsAndItsOwnMovements)
{
    auto *bankAccount = new QKBankAccount(account);
    auto *other = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount);
    account->bank()->addBankAccount(other);
    // Item type 0 is income and 1 is expense. The statement goes to bankAccount, so the other
    // account has nothing but a movement.
    auto statement = [&](int year, std::initializer_list<std::pair<const char *, int>> items) {
        auto *statement = new QKBankStatement(account);
        statement->setDate(QDate(year, 1, 31));
        statement->setYear(year);
        for (const auto &[price, type] : items) {
            auto *item = new QKBankStatementItem(account);
            item->setPrice(dec(price));
            item->setItemType(qint16(type));
            statement->addItem(item);
        }
        bankAccount->addBankStatement(statement);
    };
    statement(2023, {{"5000", 0}, {"1200", 1}});
    statement(2024, {{"800", 0}, {"300", 1}});
    // The directions have the opposite effect here to the one they have in the register: what
    // fills the register leaves the bank account.
    movement(bankAccount, QDate(2024, 5, 5), "1000", 0); // withdrawn: leaves the account
    movement(bankAccount, QDate(2024, 6, 6), "250", 1); // deposited: comes in
    // Belongs to the other account, and its conspicuous amount would show at once if it were
    // counted.
    movement(other, QDate(2024, 6, 6), "7777", 1);

    QKBankAccountBalance balance(bankAccount, 2024);
    // 5000 - 1200 = 3800 from the statement of 2023. The closing figure is 3800 + 800 - 300 - 1000
    // + 250 = 3550.
    EXPECT_EQ(balance.openingBalance(), dec("3800"));
    EXPECT_EQ(balance.income(), dec("800"));
    EXPECT_EQ(balance.expense(), dec("300"));
    EXPECT_EQ(balance.closingBalance(), dec("3550"));
}

// Documents, invoices and movements only refer to a subtype or bank account, so its removal must
// reset those links to null and leave the objects usable.
TEST_F(QKCashRegisterTest, RemovedSubtypeAndBankAccountAreClearedFromDocuments)
{
    QKIncomeType *type = account->preferences()->incomeTypeForEnum(QKIncomeTypeEnum::Value(0));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->addSubtypeWithName(QStringLiteral("Poradenství")));
    // New subtypes are appended, so the last one is the one just added.
    QKCashflowSubtype *subtype = type->subtypes().last();
    QKCashierDocument *receipt = document(false, QDate(2024, 1, 1), {"10"});
    receipt->setSubtype(subtype);
    auto *invoice = new QKSentInvoice(account);
    account->invoices()->addSentInvoice(invoice);
    invoice->setSubtype(subtype);
    auto *bankAccount = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount);
    invoice->setBankAccount(bankAccount);
    QKCashMovement *deposit = movement(bankAccount, QDate(2024, 1, 1), "10", 1);

    ASSERT_TRUE(type->removeSubtype(subtype));
    EXPECT_EQ(receipt->subtype(), nullptr);
    EXPECT_EQ(invoice->subtype(), nullptr);
    account->bank()->removeBankAccount(bankAccount);
    EXPECT_EQ(invoice->bankAccount(), nullptr);
    EXPECT_EQ(deposit->bankAccount(), nullptr);
}

} // namespace

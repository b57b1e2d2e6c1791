#include "../account/AccountTestSupport.h"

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

QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

class QKCashRegisterTest : public AccountTest
{
protected:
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

TEST_F(QKCashRegisterTest, DocumentTotalsSplitVATInclusivePrices)
{
    QKCashierDocument *receipt = document(false, QDate(2024, 6, 3), {"121.00", "60.50"});
    EXPECT_EQ(receipt->total(), dec("181.50"));
    EXPECT_EQ(receipt->VATExclusive(), dec("150.00"));
    EXPECT_EQ(receipt->VAT(), dec("31.50"));
    EXPECT_EQ(receipt->year(), 2024);
    EXPECT_EQ(receipt->state(), QKObjectState::Paid);

    QSignalSpy totals(receipt, &QKCashierDocument::totalsChanged);
    QKCashierDocumentItem *first = receipt->items().first();
    first->setPrice(dec("242.00"));
    EXPECT_GE(totals.count(), 1);
    EXPECT_EQ(receipt->total(), dec("302.50"));
    receipt->removeCashierDocumentItem(first);
    EXPECT_EQ(receipt->total(), dec("60.50"));
    EXPECT_EQ(receipt->items().first()->index(), 0);

    account->preferences()->setPaysVAT(false);
    EXPECT_EQ(receipt->VAT(), QKDecimal());
    EXPECT_EQ(receipt->total(), dec("60.50"));
}

TEST_F(QKCashRegisterTest, CashierBalanceCarriesEarlierYearsAndMovements)
{
    auto *bankAccount = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount);
    document(false, QDate(2023, 5, 1), {"1000"});
    document(true, QDate(2023, 7, 1), {"300"});
    movement(bankAccount, QDate(2023, 12, 31), "200", 0); // withdrawn into the register
    document(false, QDate(2024, 1, 2), {"500", "250"});
    document(true, QDate(2024, 3, 3), {"100"});
    movement(bankAccount, QDate(2024, 2, 1), "400", 1); // deposited from the register
    movement(bankAccount, QDate(2025, 1, 1), "9999", 0); // a later year does not count

    QKCashierBalance balance(account, 2024);
    EXPECT_EQ(balance.openingBalance(), dec("900"));
    EXPECT_EQ(balance.income(), dec("750"));
    EXPECT_EQ(balance.expense(), dec("100"));
    EXPECT_EQ(balance.cashMovementsIn(), QKDecimal());
    EXPECT_EQ(balance.cashMovementsOut(), dec("400"));
    EXPECT_EQ(balance.closingBalance(), dec("1150"));
}

TEST_F(QKCashRegisterTest, BankAccountBalanceCountsStatementsAndItsOwnMovements)
{
    auto *bankAccount = new QKBankAccount(account);
    auto *other = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount);
    account->bank()->addBankAccount(other);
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
    movement(bankAccount, QDate(2024, 5, 5), "1000", 0); // withdrawn: leaves the account
    movement(bankAccount, QDate(2024, 6, 6), "250", 1); // deposited: comes in
    movement(other, QDate(2024, 6, 6), "7777", 1);

    QKBankAccountBalance balance(bankAccount, 2024);
    EXPECT_EQ(balance.openingBalance(), dec("3800"));
    EXPECT_EQ(balance.income(), dec("800"));
    EXPECT_EQ(balance.expense(), dec("300"));
    EXPECT_EQ(balance.closingBalance(), dec("3550"));
}

TEST_F(QKCashRegisterTest, RemovedSubtypeAndBankAccountAreClearedFromDocuments)
{
    QKIncomeType *type = account->preferences()->incomeTypeForEnum(QKIncomeTypeEnum::Value(0));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->addSubtypeWithName(QStringLiteral("Poradenství")));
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

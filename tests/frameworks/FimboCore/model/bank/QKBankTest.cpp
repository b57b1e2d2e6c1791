/*
 * Exercises the bank side of an account against a real store file: bank accounts, their statements
 * and statement items, and the cash movements that refer to them. Each test starts from a fresh
 * account made in SetUp, builds its statements with newStatement and reads back totals, links
 * between objects and the names of posted notifications. The context's openStore, save and
 * deleteObject give a value that is true on failure, so success is written as ASSERT_FALSE. Later
 * tests send the same objects through a dictionary and through a second context opened on the
 * saved file.
 */
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The folder is declared before the context, so the context is destroyed first and the store file
// still has its directory while it closes. The account and bank are plain pointers into the
// context and must not be used after it is gone.
class QKBankTest : public ::testing::Test
{
protected:
    // A failed ASSERT here is fatal, and googletest then skips the test body, so the tests can use
    // account and bank without checking them again.
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        ASSERT_FALSE(context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite"))));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        ASSERT_TRUE(account && account->bank());
        bank = account->bank();
        // The observer listens to this bank alone but not to one fixed name. The first test
        // depends on that, since it posts under a name of its own and expects to find it in
        // posted.
        QKNotificationCenter::defaultCenter().addObserver(
            &observer, QString(), [this](const QKNotification &n) { posted.append(n.name); }, bank);
    }

    // The new account is tied to the QKAccount but not yet to the bank. Tests call addBankAccount
    // themselves, because that call and its notification are part of what they check.
    QKBankAccount *newBankAccount(const QString &name)
    {
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setName(name);
        return bankAccount;
    }

    // A statement of 1 March 2024 with an income of 1000 and an expense of 121 at 21 %.
    QKBankStatement *newStatement(QKBankAccount *bankAccount, const QString &number)
    {
        auto *statement = new QKBankStatement(account);
        statement->setItemID(number);
        statement->setDate(QDate(2024, 3, 1));
        bankAccount->addBankStatement(statement);
        auto *income = new QKBankStatementItem(account);
        income->setText(QStringLiteral("Faktura 2024001"));
        // No item type is set here, and the totals below count this line as income, so the default
        // type has to remain income.
        income->setPrice(QKDecimal(1000));
        statement->addItem(income);
        auto *expense = new QKBankStatementItem(account);
        expense->setText(QStringLiteral("Hosting"));
        expense->setItemType(QKBankStatementItem::Expense);
        // The price includes VAT: 121 at 21 % is 100 without VAT plus 21 of VAT.
        expense->setPrice(QKDecimal(121));
        expense->setVATPercentage(QKDecimal(21));
        expense->setSubtype(account->preferences()->expenseTypeForEnum(QKExpenseTypeEnum::Services)->defaultSubtype());
        statement->addItem(expense);
        return statement;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account = nullptr;
    QKBank *bank = nullptr;
    QObject observer;
    QStringList posted;
};

} // namespace

TEST_F(QKBankTest, AddingAndRemovingPostsTheCallersName)
{
    QKBankAccount *first = newBankAccount(QStringLiteral("Fio"));
    QKBankAccount *second = newBankAccount(QStringLiteral("ČSOB"));
    bank->addBankAccount(first);
    bank->addBankAccount(second, QStringLiteral("SomethingElse"));
    // Adding an account the bank already holds changes nothing and posts nothing, so two names are
    // expected after three calls.
    bank->addBankAccount(second);
    EXPECT_EQ(posted, QStringList({QKBankAccountsDidChange, QStringLiteral("SomethingElse")}));
    EXPECT_EQ(bank->bankAccounts(), QList<QKBankAccount *>({first, second}));

    bank->setDefaultBankAccount(first);
    // Cleared after the default is set, so that only what the removal posts is compared below.
    posted.clear();
    // The removed account is also the default one, which forces the bank to choose a new default.
    // The removal still posts its name exactly once.
    bank->removeBankAccount(first);
    EXPECT_EQ(posted, QStringList({QKBankAccountsDidChange}));
    EXPECT_TRUE(first->isDeleted());
    // The first remaining account becomes the default; none remain, none is the default.
    EXPECT_EQ(bank->defaultBankAccount(), second);
    bank->removeBankAccount(second);
    EXPECT_EQ(bank->defaultBankAccount(), nullptr);
}

// Ownership decides what goes with a bank account: its statements and their items are deleted,
// while a cash movement survives and merely loses its link.
TEST_F(QKBankTest, RemovingABankAccountRemovesItsStatementsAndClearsReferences)
{
    QKBankAccount *bankAccount = newBankAccount(QStringLiteral("Fio"));
    bank->addBankAccount(bankAccount);
    QKBankStatement *statement = newStatement(bankAccount, QStringLiteral("00001"));
    // Taken before the removal, since the items are to be checked one by one after their statement
    // has been deleted.
    const QList<QKBankStatementItem *> items = statement->items();
    auto *movement = new QKCashMovement(account);
    movement->setBankAccount(bankAccount);
    movement->setAmount(QKDecimal(500));
    // The movement was never added to a list. Setting its bank account is enough for it to appear
    // on the other side of the relation.
    EXPECT_EQ(bankAccount->cashMovements(), QList<QKCashMovement *>({movement}));
    // Saving first means the removal below works on objects that are already in the store, not
    // just on unsaved ones.
    ASSERT_FALSE(context->save());

    bank->removeBankAccount(bankAccount);
    EXPECT_TRUE(statement->isDeleted());
    for (QKBankStatementItem *item : items)
        EXPECT_TRUE(item->isDeleted());
    EXPECT_FALSE(movement->isDeleted());
    EXPECT_EQ(movement->bankAccount(), nullptr);
    ASSERT_FALSE(context->save());
    // The two items of newStatement were the only ones in this store, so a count of zero after the
    // second save proves that none was left behind without a statement.
    EXPECT_EQ(context->countObjects(context->entityForClass(&QKBankStatementItem::staticMetaObject)), 0);
}

TEST_F(QKBankTest, StatementsAreFoundByTrimmedNumberWithinTheirYear)
{
    QKBankAccount *bankAccount = newBankAccount(QStringLiteral("Fio"));
    bank->addBankAccount(bankAccount);
    QKBankStatement *statement = newStatement(bankAccount, QStringLiteral("00042"));
    // newStatement has already added this statement, so the second call must not list it twice.
    bankAccount->addBankStatement(statement);
    EXPECT_EQ(bankAccount->bankStatements().size(), 1);

    // newStatement sets only the date, so the year is derived from it.
    EXPECT_EQ(statement->year(), 2024);
    // Spaces around the wanted number are ignored, but the rest is compared as text: "42" does not
    // find "00042". The year has to match as well, so the same number asked for in 2025 finds
    // nothing.
    EXPECT_EQ(bankAccount->bankStatementWithNumber(QStringLiteral(" 00042 "), 2024), statement);
    EXPECT_EQ(bankAccount->bankStatementWithNumber(QStringLiteral("00042"), 2025), nullptr);
    EXPECT_EQ(bankAccount->bankStatementWithNumber(QStringLiteral("42"), 2024), nullptr);
}

TEST_F(QKBankTest, StatementTotalsAndItemPrices)
{
    QKBankAccount *bankAccount = newBankAccount(QStringLiteral("Fio"));
    bank->addBankAccount(bankAccount);
    QKBankStatement *statement = newStatement(bankAccount, QStringLiteral("00001"));
    // Nothing in newStatement assigns a document type, so a new statement has to come with one.
    ASSERT_TRUE(statement->documentType());
    EXPECT_EQ(statement->documentType()->abbreviation(), QStringLiteral("BV"));
    EXPECT_EQ(statement->income(), QKDecimal(1000));
    EXPECT_EQ(statement->expense(), QKDecimal(121));
    // Income less expense: 1000 - 121 = 879.
    EXPECT_EQ(statement->balance(), QKDecimal(879));

    // Items keep the order in which they were added and are indexed from zero, so the expense is
    // at 1.
    QKBankStatementItem *expense = statement->items().at(1);
    EXPECT_EQ(expense->index(), 1);
    EXPECT_EQ(expense->VATInclusive(), QKDecimal(121));
    EXPECT_EQ(expense->VATExclusive(), QKDecimal(100));
    EXPECT_EQ(expense->VAT(), QKDecimal(21));

    // What the price editor hands back lands in price, rate and the second value.
    QKPrice edited = expense->priceObject();
    edited.setVatPercentage(QKDecimal(12));
    edited.setVATInclusive(QKDecimal(224));
    edited.setSecondDecimalValue(QKDecimal(7));
    expense->setPriceObject(edited);
    EXPECT_EQ(expense->price(), QKDecimal(224));
    EXPECT_EQ(expense->VATPercentage(), QKDecimal(12));
    EXPECT_EQ(expense->secondDecimalValue(), QKDecimal(7));
    // The new price is split at the new rate: 224 / 1.12 = 200. The statement's expense follows
    // the edit without any further call.
    EXPECT_EQ(expense->VATExclusive(), QKDecimal(200));
    EXPECT_EQ(statement->expense(), QKDecimal(224));

    expense->setIsInvestment_Temp(true);
    EXPECT_TRUE(expense->isInvestment());

    // A removed subtype leaves the item without one.
    QKCashflowSubtype *subtype = statement->items().at(1)->subtype();
    ASSERT_TRUE(subtype);
    ASSERT_FALSE(context->deleteObject(subtype));
    EXPECT_EQ(statement->items().at(1)->subtype(), nullptr);

    // Removing the income at index 0 moves the expense from 1 to 0, so indexes stay without gaps,
    // and the income total falls to zero.
    statement->removeItem(statement->items().first());
    EXPECT_EQ(statement->items().size(), 1);
    EXPECT_EQ(statement->items().first()->index(), 0);
    EXPECT_EQ(statement->income(), QKDecimal(0));
}

// A good dictionary yields an equal statement, and a bad one must fail without leaving half-built
// objects in the context.
TEST_F(QKBankTest, StatementDictionaryRoundTripAndBadInput)
{
    QKBankAccount *bankAccount = newBankAccount(QStringLiteral("Fio"));
    bank->addBankAccount(bankAccount);
    QKBankStatement *statement = newStatement(bankAccount, QStringLiteral("00007"));
    const QVariantMap dictionary = statement->dictionaryRepresentation();

    QKResult<QKBankStatement *> copy = QKObject::objectWithDictionary<QKBankStatement>(context.get(), dictionary);
    ASSERT_TRUE(copy.ok()) << copy.error().debugDescription().toStdString();
    QKBankStatement *imported = copy.value();
    EXPECT_EQ(imported->itemID(), QStringLiteral("00007"));
    EXPECT_EQ(imported->date(), QDate(2024, 3, 1));
    EXPECT_EQ(imported->year(), 2024);
    ASSERT_EQ(imported->items().size(), 2);
    EXPECT_EQ(imported->items().at(1)->text(), QStringLiteral("Hosting"));
    EXPECT_EQ(imported->items().at(1)->VATPercentage(), QKDecimal(21));
    EXPECT_EQ(imported->balance(), statement->balance());

    // Counted after the successful import, so the baseline already holds the original and its
    // copy: two statements and four items.
    const int statements = context->countObjects(context->entityForClass(&QKBankStatement::staticMetaObject));
    const int items = context->countObjects(context->entityForClass(&QKBankStatementItem::staticMetaObject));
    QVariantMap missingDate = dictionary;
    missingDate.remove(QStringLiteral("date"));
    QVariantMap badItem = dictionary;
    // toList and toMap return copies, so the changed item has to be put back into the list and the
    // list back into the dictionary. The first item stays valid, so the import fails only at the
    // second one and must undo what it had built by then.
    QVariantList itemList = badItem.value(QStringLiteral("items")).toList();
    QVariantMap second = itemList.at(1).toMap();
    second.insert(QStringLiteral("price"), QStringLiteral("12,1,0"));
    itemList[1] = second;
    badItem.insert(QStringLiteral("items"), itemList);
    QVariantMap wrongType = dictionary;
    wrongType.insert(QStringLiteral("items"), QStringLiteral("none"));
    for (const QVariantMap &bad : {missingDate, badItem, wrongType}) {
        EXPECT_FALSE(QKObject::objectWithDictionary<QKBankStatement>(context.get(), bad).ok());
        EXPECT_EQ(context->countObjects(context->entityForClass(&QKBankStatement::staticMetaObject)), statements);
        EXPECT_EQ(context->countObjects(context->entityForClass(&QKBankStatementItem::staticMetaObject)), items);
    }
}

TEST_F(QKBankTest, BankAccountsAndStatementsSurviveTheStore)
{
    QKBankAccount *bankAccount = newBankAccount(QStringLiteral("Fio"));
    bankAccount->setAccountNumber(QStringLiteral("2400123456"));
    bankAccount->setBankID(QStringLiteral("2010"));
    bankAccount->setIban(QStringLiteral("CZ6520100000002400123456"));
    bank->addBankAccount(bankAccount);
    bank->setDefaultBankAccount(bankAccount);
    newStatement(bankAccount, QStringLiteral("00001"));
    ASSERT_FALSE(context->save());

    // A second context reads the file afresh, so the checks below see what was stored and not the
    // objects still in memory. It owns everything loaded from it, so other has to outlive those
    // pointers.
    QKResult<std::unique_ptr<QKManagedObjectContext>> other = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(other.ok());
    QKAccount *loadedAccount = QKAccount::accountInManagedObjectContext(other.value().get());
    ASSERT_TRUE(loadedAccount && loadedAccount->bank());
    // Reached through the default account, which also shows that this choice was saved.
    QKBankAccount *loaded = loadedAccount->bank()->defaultBankAccount();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->subtitle(), QStringLiteral("2400123456/2010"));
    EXPECT_EQ(loaded->iban(), QStringLiteral("CZ6520100000002400123456"));
    ASSERT_EQ(loaded->bankStatements().size(), 1);
    QKBankStatement *statement = loaded->bankStatements().first();
    EXPECT_EQ(statement->balance(), QKDecimal(879));
    // The subtype is a link to another stored object, so it has to be resolved again after
    // loading. The ASSERT guards the dereference on the next line.
    ASSERT_TRUE(statement->items().at(1)->subtype());
    EXPECT_TRUE(statement->items().at(1)->subtype()->isExpense());
    EXPECT_EQ(statement->documentType()->abbreviation(), QStringLiteral("BV"));
}

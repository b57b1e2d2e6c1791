/*
 * These tests drive an account's list of investments against a real SQLite store in a temporary
 * folder. The fixture opens a context, inserts an account and hands out investments that are
 * already on its list. Tests then write amounts off year by year, turn an investment into a
 * dictionary and back, or mark document lines as its sources. What must survive storage is checked
 * by saving the fixture's context and opening the same path again in a new one, so an unsaved
 * change would not show there.
 */
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QKInvestmentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        // The result tests true on failure, so ASSERT_FALSE means the store opened; save() is
        // checked the same way below.
        ASSERT_FALSE(context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite"))));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        ASSERT_TRUE(account && account->investments());
    }

    // The item is filled in before addItem(), which is also the step that gives it a number if it
    // has none. The returned pointer is not the caller's to delete.
    QKInvestmentItem *newInvestment(const QKDecimal &price, int years, QKInvestmentItemType type)
    {
        auto *item = new QKInvestmentItem(account);
        item->setText(QStringLiteral("Dodávka"));
        item->setPrice(price);
        item->setNumberOfYears(qint16(years));
        item->setType(qint16(type));
        account->investments()->addItem(item);
        return item;
    }

    // The order of these members matters: they are destroyed in reverse, so the context lets go of
    // the store file before the temporary folder is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account = nullptr;
};

} // namespace

TEST_F(QKInvestmentsTest, NewInvestmentsAreNumberedInTurn)
{
    auto *item = new QKInvestmentItem(account);
    EXPECT_EQ(item->numberOfYears(), 2);
    EXPECT_EQ(item->type(), 0);
    EXPECT_EQ(item->writtenOff(), QKDecimal(0));
    // The number is given here and not in the constructor. An item that already carries one, like
    // 00041 below, keeps it.
    account->investments()->addItem(item);
    EXPECT_EQ(item->itemID(), QStringLiteral("00001"));

    auto *numbered = new QKInvestmentItem(account);
    numbered->setItemID(QStringLiteral("00041"));
    account->investments()->addItem(numbered);
    EXPECT_EQ(numbered->itemID(), QStringLiteral("00041"));
    // Numbering goes on from 00041, not from the count of items, which would have given 00003.
    QKInvestmentItem *next = newInvestment(QKDecimal(40000), 3, QKInvestmentItemType::StraightLine);
    EXPECT_EQ(next->itemID(), QStringLiteral("00042"));

    account->investments()->removeItem(item);
    // Removal marks the object as deleted but leaves it readable, so the pointer may still be
    // asked here.
    EXPECT_TRUE(item->isDeleted());
    EXPECT_EQ(account->investments()->items().size(), 2);
}

TEST_F(QKInvestmentsTest, WriteOffSchedules)
{
    struct Case
    {
        const char *name;
        QKInvestmentItemType type;
        int price;
        int years;
        QList<int> amounts; // the yearly write-offs, then zero once written off
    };
    // Amounts are rounded up to whole crowns and the last year takes the rest: 100000 over 3 years
    // is 33334 twice, then 100000 - 66668 = 33332. The accelerated rows fit price / years at
    // first, then twice the remaining value over a divisor falling by one each year. For 120000
    // that is 40000, 2 * 80000 / 3 rounded up to 53334, and 2 * 26666 / 2 = 26666.
    const Case cases[] = {
        {"straight line", QKInvestmentItemType::StraightLine, 120000, 3, {40000, 40000, 40000}},
        {"straight line, whole crowns up", QKInvestmentItemType::StraightLine, 100000, 3, {33334, 33334, 33332}},
        {"accelerated", QKInvestmentItemType::Accelerated, 120000, 3, {40000, 53334, 26666}},
        {"accelerated, five years", QKInvestmentItemType::Accelerated, 100000, 5, {20000, 32000, 24000, 16000, 8000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKInvestmentItem *item = newInvestment(QKDecimal(c.price), c.years, c.type);
        QKDecimal total;
        for (int year = 0; year < c.amounts.size(); ++year) {
            // The amount has to be read before writeOff(), which moves the item on to the next
            // year of its schedule.
            EXPECT_EQ(item->currentWriteOffAmount(), QKDecimal(c.amounts.at(year))) << "year " << year;
            item->writeOff(QDateTime(QDate(2024 + year, 12, 31), QTime(12, 0)));
            total += QKDecimal(c.amounts.at(year));
            EXPECT_EQ(item->writtenOff(), total);
        }
        // All of the price by the last year, and nothing more after it.
        EXPECT_EQ(item->writtenOff(), QKDecimal(c.price));
        EXPECT_EQ(item->remainingValue(), QKDecimal(0));
        EXPECT_EQ(item->currentWriteOffAmount(), QKDecimal(0));
        // The first write-off is in 2024, so three amounts end in 2026 and five in 2028.
        EXPECT_EQ(item->lastWriteOffDate().date().year(), 2024 + int(c.amounts.size()) - 1);
    }

    // A written-off amount edited by hand: the next write-off takes no more than what remains.
    QKInvestmentItem *edited = newInvestment(QKDecimal(90000), 3, QKInvestmentItemType::StraightLine);
    // A full yearly share would be 30000, but only 90000 - 75000 = 15000 is left.
    edited->setWrittenOff(QKDecimal(75000));
    EXPECT_EQ(edited->currentWriteOffAmount(), QKDecimal(15000));
}

TEST_F(QKInvestmentsTest, DictionaryRoundTripAndTheStore)
{
    QKInvestmentItem *item = newInvestment(QKDecimal(4500050, 2), 3, QKInvestmentItemType::Accelerated);
    item->setDate(QDate(2024, 5, 2));
    item->writeOff(QDateTime(QDate(2024, 12, 31), QTime(10, 0)));
    // Taken after a write-off, so the dictionary has to carry the progress made and not just the
    // price and type.
    const QVariantMap dictionary = item->dictionaryRepresentation();

    QKResult<QKInvestmentItem *> copy = QKObject::objectWithDictionary<QKInvestmentItem>(context.get(), dictionary);
    ASSERT_TRUE(copy.ok()) << copy.error().debugDescription().toStdString();
    EXPECT_EQ(copy.value()->dictionaryRepresentation(), dictionary);
    // Equal next amounts show that the copy resumes the schedule at the same year instead of
    // starting over.
    EXPECT_EQ(copy.value()->currentWriteOffAmount(), item->currentWriteOffAmount());

    // Two ways to be invalid: a value of the wrong type under a known key, and a required key that
    // is absent.
    QVariantMap badPrice = dictionary;
    badPrice.insert(QStringLiteral("price"), QVariantList());
    QVariantMap missingDate = dictionary;
    missingDate.remove(QStringLiteral("date"));
    // The good copy above is already in this count. A failed import must take back the object it
    // began, or the count would grow.
    const int before = context->countObjects(context->entityForClass(&QKInvestmentItem::staticMetaObject));
    for (const QVariantMap &bad : {badPrice, missingDate})
        EXPECT_FALSE(QKObject::objectWithDictionary<QKInvestmentItem>(context.get(), bad).ok());
    EXPECT_EQ(context->countObjects(context->entityForClass(&QKInvestmentItem::staticMetaObject)), before);

    ASSERT_FALSE(context->save());
    QKResult<std::unique_ptr<QKManagedObjectContext>> other = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(other.ok());
    QKInvestments *loaded = QKAccount::accountInManagedObjectContext(other.value().get())->investments();
    // The copy made from the dictionary was not added to the account's investments, so just the
    // original is listed.
    ASSERT_EQ(loaded->items().size(), 1);
    EXPECT_EQ(loaded->items().first()->price(), QKDecimal(4500050, 2));
    EXPECT_EQ(loaded->items().first()->writtenOff(), item->writtenOff());
    EXPECT_EQ(loaded->items().first()->currentWriteOffAmount(), item->currentWriteOffAmount());
    EXPECT_EQ(loaded->items().first()->lastWriteOffDate(), item->lastWriteOffDate());
}

TEST_F(QKInvestmentsTest, RemovingAnInvestmentFreesTheLinesItWasMadeOfAfterAReopen)
{
    auto *invoiceLine = new QKInvoiceItem(account);
    auto *cashLine = new QKCashierDocumentItem(account);
    auto *bankLine = new QKBankStatementItem(account);
    auto *otherLine = new QKInvoiceItem(account);
    // This line is marked as an investment but belongs to none. It is the control that must keep
    // its mark to the end.
    otherLine->setIsInvestment(true);
    QKInvestmentItem *investment = newInvestment(QKDecimal(60000), 3, QKInvestmentItemType::StraightLine);
    // The three line classes share the base QKPotentialInvestmentItem, which lets one investment
    // be made of lines from different documents. Adding a line sets both its mark and its link
    // back to the investment.
    for (QKPotentialInvestmentItem *line : QList<QKPotentialInvestmentItem *> {invoiceLine, cashLine, bankLine})
        investment->addSourceItem(line);
    EXPECT_TRUE(invoiceLine->isInvestment() && cashLine->isInvestment() && bankLine->isInvestment());
    EXPECT_EQ(bankLine->investment(), investment);
    // An investment of an older store knows no lines: removing it frees nothing.
    QKInvestmentItem *older = newInvestment(QKDecimal(45000), 2, QKInvestmentItemType::StraightLine);
    ASSERT_FALSE(context->save());

    QKResult<std::unique_ptr<QKManagedObjectContext>> reopened = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(reopened.ok());
    QKAccount *again = QKAccount::accountInManagedObjectContext(reopened.value().get());
    // This is a copy of the list, so the indexes below stay valid while items are being removed
    // from the account.
    const QList<QKInvestmentItem *> items = again->investments()->items();
    ASSERT_EQ(items.size(), 2);
    ASSERT_EQ(items[0]->sourceItems().size(), 3);
    again->investments()->removeItem(items[1]);
    again->investments()->removeItem(items[0]);
    ASSERT_FALSE(reopened.value()->save());

    // A third context reads what was really written, not the objects the removal has just changed
    // in memory.
    QKResult<std::unique_ptr<QKManagedObjectContext>> last = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(last.ok());
    QKManagedObjectContext *store = last.value().get();
    EXPECT_TRUE(QKAccount::accountInManagedObjectContext(store)->investments()->items().isEmpty());
    int invested = 0;
    int lines = 0;
    // Generic because each of the three fetches returns a list of a different class.
    auto count = [&](const auto &objects) {
        for (const auto *object : objects) {
            ++lines;
            invested += object->isInvestment() ? 1 : 0;
        }
    };
    count(store->fetchObjects<QKInvoiceItem>());
    count(store->fetchObjects<QKCashierDocumentItem>());
    count(store->fetchObjects<QKBankStatementItem>());
    // Two invoice lines, one cash line and one bank line: removing the investment frees its lines
    // but does not delete them.
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(invested, 1) << "only the line of no investment stays marked";
    (void)older;
}

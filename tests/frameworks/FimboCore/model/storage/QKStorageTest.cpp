/*
 * Exercises stock items end to end: creation under an account, change history, search, copying,
 * removal, and export to and import from a dictionary. The fixture gives each test a new store
 * file in a temporary directory, with one account and its storage, and the tests build items
 * through newItem(). Most checks look at the live objects. The change test also saves and reads
 * the file back through a second context, so it depends on the save coming before the second open.
 */
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rebuilt by GoogleTest for every test, so no item, contact or preference set in one test reaches
// another.
class QKStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        // The call yields something that tests true on failure, hence ASSERT_FALSE; save() and
        // deleteObject() are checked the same way below.
        ASSERT_FALSE(context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite"))));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        // Stops here if either pointer is null, because the next line and every test dereference
        // them unchecked.
        ASSERT_TRUE(account && account->storage());
        storage = account->storage();
    }

    // Creates an item and puts it in the storage's list. The number and text are set before
    // addItem(), so the storage receives an item that already has both. The returned pointer is
    // for the test to use, not to delete.
    QKStorageItem *newItem(const QString &itemID, const QString &text)
    {
        auto *item = new QKStorageItem(account);
        item->setItemID(itemID);
        item->setText(text);
        storage->addItem(item);
        return item;
    }

    // Declared before the context because members are destroyed in reverse order: the context goes
    // first, and only then is the directory holding its store file removed.
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> context;
    // Plain pointers obtained through the context; the fixture does not delete them.
    QKAccount *account = nullptr;
    QKStorage *storage = nullptr;
};

} // namespace

TEST_F(QKStorageTest, NewItemsAreGoodsAtTheAccountsVATRate)
{
    // Must precede newItem(): the item is expected to pick up the 12 % rate for both selling and
    // purchase.
    account->preferences()->setVatPercentage(QKDecimal(12));
    QKStorageItem *item = newItem(QStringLiteral("0001"), QStringLiteral("Šroub M6"));
    EXPECT_TRUE(item->isGoods());
    EXPECT_EQ(item->sellVATPercentage(), QKDecimal(12));
    EXPECT_EQ(item->purchaseVATPercentage(), QKDecimal(12));
    EXPECT_EQ(item->numberOfItems(), QKDecimal(0));
    // The title is the item number here, even though the item also has a text.
    EXPECT_EQ(item->title(), QStringLiteral("0001"));
    EXPECT_EQ(storage->items(), QList<QKStorageItem *>({item}));

    // The price objects carry the VAT-inclusive amount and its rate both ways.
    item->setSellPriceObject(QKPrice::fromVATExclusive(QKDecimal(100), QKDecimal(21), QDate::currentDate()));
    // 100 without VAT at 21 % is stored as 121, and the object read back two lines below gives 100
    // again.
    EXPECT_EQ(item->sellPrice(), QKDecimal(121));
    EXPECT_EQ(item->sellVATPercentage(), QKDecimal(21));
    EXPECT_EQ(item->sellPriceObject().VATExclusive(), QKDecimal(100));
    // Setting the selling price leaves the purchase side at the account's 12 %.
    EXPECT_EQ(item->purchasePriceObject().vatPercentage(), QKDecimal(12));
}

TEST_F(QKStorageTest, ChangesRecordTheRelatedDocumentUntilItGoes)
{
    QKStorageItem *item = newItem(QStringLiteral("0001"), QStringLiteral("Šroub M6"));
    auto *supplier = new QKContact(account);
    supplier->setName(QStringLiteral("Železářství Novák"));
    account->addressBook()->addContact(supplier);
    item->setContact(supplier);

    // The supplier is linked twice, as the item's contact and as this change's related object, so
    // both links can be checked after loading and after deletion.
    QKStorageItemChange *change = item->addChange(QStringLiteral("Moving 5 items to 2024001."), supplier);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->storageItem(), item);
    EXPECT_EQ(change->relatedObject(), supplier);
    EXPECT_TRUE(change->date().isValid());
    // Must come before the second open, which reads what is in the file and not what this context
    // holds in memory.
    ASSERT_FALSE(context->save());

    // A separate context on the same file builds its own objects, so the loaded supplier is
    // compared by name and not by pointer.
    QKResult<std::unique_ptr<QKManagedObjectContext>> other = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(other.ok());
    QKStorage *loadedStorage = QKAccount::accountInManagedObjectContext(other.value().get())->storage();
    ASSERT_EQ(loadedStorage->items().size(), 1);
    QKStorageItem *loaded = loadedStorage->items().first();
    ASSERT_EQ(loaded->changes().size(), 1);
    ASSERT_TRUE(loaded->changes().first()->relatedObject());
    EXPECT_EQ(qobject_cast<QKContact *>(loaded->changes().first()->relatedObject())->name(),
        QStringLiteral("Železářství Novák"));
    ASSERT_TRUE(loaded->contact());

    // A deleted document is no longer reached; the supplier reference is cleared.
    ASSERT_FALSE(context->deleteObject(supplier));
    // Only the link is cleared: the change and the item stay readable after the supplier is
    // deleted.
    EXPECT_EQ(change->relatedObject(), nullptr);
    EXPECT_EQ(item->contact(), nullptr);
}

TEST_F(QKStorageTest, SearchDuplicateAndRemove)
{
    QKStorageItem *item = newItem(QStringLiteral("0042"), QStringLiteral("Šroub M6"));
    item->setInfo(QStringLiteral("pozinkovaný"));
    item->setNumberOfItems(QKDecimal(5));
    item->addChange(QStringLiteral("Created with 5 items."), nullptr);
    newItem(QStringLiteral("0043"), QStringLiteral("Matice"));

    // Search ignores case and diacritics: "sroub" finds "Šroub M6", and "POZINK" finds the info
    // "pozinkovaný" by a part of the word.
    const QKPredicate bySroub = QKStorageItem::predicate(QStringLiteral("sroub"), context.get());
    const QKPredicate byInfo = QKStorageItem::predicate(QStringLiteral("POZINK"), context.get());
    const QKPredicate byNumber = QKStorageItem::predicate(QStringLiteral("0043"), context.get());
    EXPECT_TRUE(bySroub(item));
    EXPECT_TRUE(byInfo(item));
    // Searching for 0043 must not hit 0042; the next check shows that the same predicate does
    // match the second item.
    EXPECT_FALSE(byNumber(item));
    EXPECT_TRUE(byNumber(storage->items().at(1)));

    // The copy takes over the text and the count of 5 but starts with no changes, while the
    // original keeps its one.
    auto *duplicate = item->copyAs<QKStorageItem>(true);
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->text(), item->text());
    EXPECT_EQ(duplicate->numberOfItems(), QKDecimal(5));
    EXPECT_TRUE(duplicate->changes().isEmpty());
    EXPECT_EQ(item->changes().size(), 1);

    // Fetched before the removal so that the test can show the change being deleted along with its
    // item.
    QKStorageItemChange *change = item->changes().first();
    storage->removeItem(item);
    EXPECT_TRUE(item->isDeleted());
    EXPECT_TRUE(change->isDeleted());
    // Only 0043 is left. The duplicate was never passed to addItem() and does not count among the
    // storage's items.
    EXPECT_EQ(storage->items().size(), 1);
}

TEST_F(QKStorageTest, DictionaryRoundTripAndBadInput)
{
    QKStorageItem *item = newItem(QStringLiteral("0001"), QStringLiteral("Šroub M6"));
    item->setSellPrice(QKDecimal(1210, 2));
    item->setNumberOfItems(QKDecimal(25, 1));
    // New items are goods, so a copy that is not goods shows that the type really came from the
    // dictionary.
    item->setStorageItemType(QKStorageItem::Service);
    const QVariantMap dictionary = item->dictionaryRepresentation();

    QKResult<QKStorageItem *> copy = QKObject::objectWithDictionary<QKStorageItem>(context.get(), dictionary);
    ASSERT_TRUE(copy.ok()) << copy.error().debugDescription().toStdString();
    EXPECT_EQ(copy.value()->itemID(), QStringLiteral("0001"));
    EXPECT_EQ(copy.value()->sellPrice(), QKDecimal(1210, 2));
    EXPECT_EQ(copy.value()->numberOfItems(), QKDecimal(25, 1));
    EXPECT_FALSE(copy.value()->isGoods());
    // Comparing whole dictionaries also covers the exported values that have no check of their own
    // above.
    EXPECT_EQ(copy.value()->dictionaryRepresentation(), dictionary);

    // Counted after the good import, so the copy is included and any rise in the loop comes from a
    // rejected dictionary.
    const int before = context->countObjects(context->entityForClass(&QKStorageItem::staticMetaObject));
    QVariantMap missingNumber = dictionary;
    missingNumber.remove(QStringLiteral("itemID"));
    QVariantMap badCount = dictionary;
    badCount.insert(QStringLiteral("numberOfItems"), QStringLiteral("many"));
    QVariantMap badType = dictionary;
    badType.insert(QStringLiteral("storageItemType"), QStringLiteral("goods"));
    // Each dictionary differs from the valid one in a single key: no number, a count that is not
    // numeric, or a type that is not accepted. Each import must fail and leave no half-built item
    // in the context.
    for (const QVariantMap &bad : {missingNumber, badCount, badType}) {
        EXPECT_FALSE(QKObject::objectWithDictionary<QKStorageItem>(context.get(), bad).ok());
        EXPECT_EQ(context->countObjects(context->entityForClass(&QKStorageItem::staticMetaObject)), before);
    }
}

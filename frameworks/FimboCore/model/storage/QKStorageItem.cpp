/*
 * Keeps a stock item's data, its two prices and its list of recorded changes. A new item takes its
 * VAT rates from the preferences in awakeFromInsert(), and a duplicate drops the copied changes.
 * Prices are stored as a VAT-inclusive amount plus a rate, and QKPrice objects are built from that
 * pair on request. Recording a change and setting the count are separate steps: addChange() leaves
 * numberOfItems alone.
 */
#include "FimboCore/model/storage/QKStorageItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCore/QKToday.h"

QKStorageItem::QKStorageItem(QKManagedObjectContext *context)
    : QKObject(context)
    , m_itemID(QStringLiteral(""))
{ }

QKStorageItem::QKStorageItem(QKAccount *account)
    : QKStorageItem(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKStorageItem::describeEntity(QKEntityDescription &entity)
{
    const QVariant zero = QVariant::fromValue(QKDecimal());
    entity.attribute("itemID", &QKStorageItem::m_itemID);
    entity.attribute("text", &QKStorageItem::m_text).setOptional();
    entity.attribute("info", &QKStorageItem::m_info).setOptional();
    entity.toOne("contact", &QKStorageItem::m_contact);
    entity.attribute("sellPrice", &QKStorageItem::m_sellPrice).setDefaultValue(zero);
    entity.attribute("sellVATPercentage", &QKStorageItem::m_sellVATPercentage).setDefaultValue(zero);
    entity.attribute("purchasePrice", &QKStorageItem::m_purchasePrice).setDefaultValue(zero);
    entity.attribute("purchaseVATPercentage", &QKStorageItem::m_purchaseVATPercentage).setDefaultValue(zero);
    entity.attribute("numberOfItems", &QKStorageItem::m_numberOfItems).setDefaultValue(zero);
    entity.attribute("storageItemType", &QKStorageItem::m_storageItemType).setDefaultValue(int(Goods));
    // Deleting the item deletes its changes too.
    entity.toMany("changes", &QKStorageItem::m_changes).setInverse("storageItem").setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("storage", &QKStorageItem::m_storage).setInverse("items");
    // The last key reaches through the contact relation, so an item is also found by the name of
    // its contact.
    entity.setSearchableKeys(
        {QStringLiteral("itemID"), QStringLiteral("text"), QStringLiteral("info"), QStringLiteral("contact.name")});
}

void QKStorageItem::awakeFromInsert()
{
    QKObject::awakeFromInsert();
    // Without preferences in the context, both rates stay as they were.
    if (const FimboCore::QKPreferences *preferences
        = FimboCore::QKPreferences::preferencesInContext(managedObjectContext())) {
        setSellVATPercentage(preferences->vatPercentage());
        setPurchaseVATPercentage(preferences->vatPercentage());
    }
}

QKObject *QKStorageItem::copy(bool forDuplication) const
{
    auto *duplicate = static_cast<QKStorageItem *>(QKObject::copy(forDuplication));
    if (duplicate && forDuplication) {
        // Loops over a copy of the list, because removeFromToMany() changes m_changes while the
        // loop runs. With three copied changes, all three are detached and deleted; the original's
        // own list is not touched.
        const QList<QKStorageItemChange *> changes = duplicate->m_changes;
        for (QKStorageItemChange *change : changes) {
            duplicate->removeFromToMany("changes", change);
            QK_SOFT_CHECK(duplicate->managedObjectContext()->deleteObject(change));
        }
    }
    return duplicate;
}

void QKStorageItem::setContact(QKContact *contact)
{
    setToOne("contact", contact);
}

QKPrice QKStorageItem::purchasePriceObject() const
{
    // The stored amount already contains the tax: 121 at 21 % means 121 to pay, not 121 before
    // tax.
    return QKPrice::fromVATInclusive(m_purchasePrice, m_purchaseVATPercentage, QKToday::date());
}

void QKStorageItem::setPurchasePriceObject(const QKPrice &price)
{
    // Rate and amount are stored together, since purchasePriceObject() needs both to rebuild the
    // price.
    setPurchaseVATPercentage(price.vatPercentage());
    setPurchasePrice(price.VATInclusive());
}

QKPrice QKStorageItem::sellPriceObject() const
{
    return QKPrice::fromVATInclusive(m_sellPrice, m_sellVATPercentage, QKToday::date());
}

void QKStorageItem::setSellPriceObject(const QKPrice &price)
{
    setSellVATPercentage(price.vatPercentage());
    setSellPrice(price.VATInclusive());
}

void QKStorageItem::addChange(QKStorageItemChange *change)
{
    // Null and already listed changes are ignored, so a change appears once.
    if (change && !m_changes.contains(change))
        insertIntoToMany("changes", change);
}

QKStorageItemChange *QKStorageItem::addChange(const QString &text, QKObject *relatedObject)
{
    QKManagedObjectContext *context = managedObjectContext();
    // An item outside a context cannot hold a new change, so callers must be ready for null.
    if (!context)
        return nullptr;
    auto *change = context->insertNewObject<QKStorageItemChange>();
    change->setText(text);
    // Kept only if the document is in the same context as the change; otherwise the change is
    // recorded without a document.
    change->setRelatedObject(relatedObject);
    addChange(change);
    return change;
}

void QKStorageItem::valueDidChange(const QByteArray &key)
{
    // The number doubles as the title and the text as the subtitle, so each edit also has to
    // signal the value shown from it.
    if (key == "itemID") {
        emit itemIDChanged();
        emit titleChanged();
    } else if (key == "text") {
        emit subtitleChanged();
    }
}

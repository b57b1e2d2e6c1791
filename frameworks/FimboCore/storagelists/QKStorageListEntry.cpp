/*
 * Builds a storage item from an imported entry: texts and contact are set in any case, the
 * optional values only where the entry has them, so the item's own defaults survive. contactName
 * is not read; the caller passes the contact itself.
 */
#include "FimboCore/storagelists/QKStorageListEntry.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"

QKStorageItem *QKStorageListEntry::insertInto(QKAccount *account, QKContact *contact) const
{
    auto *item = new QKStorageItem(account);
    item->setItemID(itemID);
    item->setText(text);
    item->setInfo(info);
    item->setContact(contact);
    if (sellPrice)
        item->setSellPrice(*sellPrice);
    if (purchasePrice)
        item->setPurchasePrice(*purchasePrice);
    if (numberOfItems)
        item->setNumberOfItems(*numberOfItems);
    if (storageItemType)
        item->setStorageItemType(*storageItemType);
    if (sellVATPercentage)
        item->setSellVATPercentage(*sellVATPercentage);
    if (purchaseVATPercentage)
        item->setPurchaseVATPercentage(*purchaseVATPercentage);
    // Added last, so the storage receives the item with its values already set.
    account->storage()->addItem(item);
    return item;
}

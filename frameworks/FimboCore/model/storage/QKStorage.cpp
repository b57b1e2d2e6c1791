/*
 * Keeps the list of stock items and supplies the values printed for its overview. Items enter and
 * leave through the keyed to-many calls, not by editing m_items directly.
 */
#include "FimboCore/model/storage/QKStorage.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"

QKStorage::QKStorage(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKStorage::QKStorage(QKAccount *account)
    : QKStorage(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKStorage::describeEntity(QKEntityDescription &entity)
{
    // Cascade makes the items go when the storage is deleted.
    entity.toMany("items", &QKStorage::m_items).setInverse("storage").setDeleteRule(QKDeleteRule::Cascade);
}

void QKStorage::addItem(QKStorageItem *item)
{
    // A null item, or one already in the list, is ignored, so adding twice leaves a single entry.
    if (item && !m_items.contains(item))
        insertIntoToMany("items", item);
}

void QKStorage::removeItem(QKStorageItem *item)
{
    if (!item || !m_items.contains(item))
        return;
    // Detached first, so that the list no longer holds the pointer when the object is deleted.
    removeFromToMany("items", item);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(item));
}

QVariant QKStorage::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    // The title follows the language of the print setup, which may differ from one printout to the
    // next.
    const QString title = QKPrintLocalized("Storage Overview", QKPrintableFieldValues::language(context));
    return QKPrintableFieldValues::ofOverview(account(), title, field);
}

/*
 * Records a text, a time and a link to another object for one event of a stock item. The link is
 * stored as an object ID and looked up again on each read, so no pointer is kept that could
 * outlive its object. An ID of 0 stands for no link.
 */
#include "FimboCore/model/storage/QKStorageItemChange.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKToday.h"

QKStorageItemChange::QKStorageItemChange(QKManagedObjectContext *context)
    : QKObject(context)
    , m_text(QStringLiteral(""))
{ }

QKStorageItemChange::QKStorageItemChange(QKAccount *account)
    : QKStorageItemChange(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKStorageItemChange::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKStorageItemChange::m_text).setDefaultValue(QString());
    entity.attribute("date", &QKStorageItemChange::m_date).setOptional();
    entity.attribute("relatedObjectID", &QKStorageItemChange::m_relatedObjectID).setDefaultValue(0);
    entity.toOne("storageItem", &QKStorageItemChange::m_storageItem).setInverse("changes");
    entity.setSearchableKeys({QStringLiteral("text")});
}

void QKStorageItemChange::awakeFromInsert()
{
    QKObject::awakeFromInsert();
    // A date that is already set is kept; only a missing one is filled with the current time.
    if (!m_date.isValid())
        setDate(QKToday::now());
}

QKObject *QKStorageItemChange::relatedObject() const
{
    const QKManagedObjectContext *context = managedObjectContext();
    if (!context || m_relatedObjectID == 0)
        return nullptr;
    QKObject *object = context->objectWithID(m_relatedObjectID);
    // An object marked as deleted can still be found by its ID, so it is filtered out here and the
    // caller gets null.
    return object && !object->isDeleted() ? object : nullptr;
}

void QKStorageItemChange::setRelatedObject(QKObject *object)
{
    // IDs are looked up in this change's own context, so an object from another one is stored as
    // 0, the same as null.
    const bool sameContext = object && object->managedObjectContext() == managedObjectContext();
    setAttribute(m_relatedObjectID, sameContext ? object->objectID() : qint64(0), "relatedObjectID");
}

void QKStorageItemChange::valueDidChange(const QByteArray &key)
{
    if (key == "text")
        emit titleChanged();
}

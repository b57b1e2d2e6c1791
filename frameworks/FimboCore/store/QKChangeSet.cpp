/*
 * Packs the three object lists of a change set into a map under the context's notification keys;
 * an empty list still gets its key.
 */
#include "FimboCore/store/QKChangeSet.h"

#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKObject.h"

namespace {

QVariantList variantList(const QList<QKObject *> &objects)
{
    QVariantList result;
    result.reserve(objects.size());
    // Stored as QObject pointers, so a reader asks the variant for that type, not for QKObject.
    for (QKObject *object : objects)
        result.append(QVariant::fromValue(static_cast<QObject *>(object)));
    return result;
}

} // namespace

QVariantMap QKChangeSet::userInfo() const
{
    return {{QKManagedObjectContext::InsertedObjectsKey, variantList(inserted)},
        {QKManagedObjectContext::UpdatedObjectsKey, variantList(updated)},
        {QKManagedObjectContext::DeletedObjectsKey, variantList(deleted)}};
}

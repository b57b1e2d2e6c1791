/*
 * Joins a storage item's ID and text into one string.
 */
#include "ui/util/value_transformers/QKStorageItemToSingleCellValueTransformer.h"

#include "FimboCore/model/storage/QKStorageItem.h"

QVariant QKStorageItemToSingleCellValueTransformer::transformedValue(const QVariant &value) const
{
    // The cast also rejects objects of other classes; they give an invalid variant, not an empty
    // string.
    const auto *item = qobject_cast<const QKStorageItem *>(value.value<QObject *>());
    if (!item)
        return {};
    // The explicit QString settles the type, as concatenation may yield a string-builder
    // expression.
    return QString(item->itemID() + QStringLiteral(" - ") + item->text());
}

void QKStorageItemToSingleCellValueTransformer::registerTransformer()
{
    registerTransformerClass<QKStorageItemToSingleCellValueTransformer>(
        QStringLiteral("QKStorageItemToSingleCellValueTransformer"));
}

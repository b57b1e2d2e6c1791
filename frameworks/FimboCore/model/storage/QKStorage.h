#pragma once

#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/store/QKObject.h"

#include <QList>

class QKAccount;
class QKEntityDescription;
class QKStorageItem;

Q_MOC_INCLUDE("FimboCore/model/storage/QKStorageItem.h")

// The account's stock list in the user's order (also what the storage overview prints).
class QKStorage : public QKObject, public QKPrintableObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKStorageItem *> items READ items NOTIFY itemsChanged)

public:
    explicit QKStorage(QKManagedObjectContext *context);
    explicit QKStorage(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    const QList<QKStorageItem *> &items() const { return m_items; }
    void addItem(QKStorageItem *item);
    // Removes and deletes the item with its changes; invoice lines that named it lose the
    // reference.
    void removeItem(QKStorageItem *item);

    // Printed as the storage overview (type 100), which lists the items itself.
    QString itemID() const override { return QKObject::itemID(); }
    QKAccount *account() const override { return QKObject::account(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override { return {}; }
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override
    {
        return {QKPrintTemplateType::StorageOverview};
    }

signals:
    void itemsChanged();

private:
    QList<QKStorageItem *> m_items;
};

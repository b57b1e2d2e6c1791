#pragma once

#include "FimboCore/model/QKObject.h"

#include <QList>

class QKAccount;
class QKEntityDescription;
class QKStorageItem;

Q_MOC_INCLUDE("FimboCore/model/storage/QKStorageItem.h")

// The account's stock list in the user's order (also what the storage overview prints).
class QKStorage : public QKObject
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

signals:
    void itemsChanged();

private:
    QList<QKStorageItem *> m_items;
};

#pragma once

#include "QKCore/QKDecimal.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QKAccount;
class QKContact;
class QKStorageItem;

// One storage item as an imported list gives it, checked before any item is made: what the list
// leaves out keeps the value a new item has.
class QKStorageListEntry
{
public:
    QString itemID;
    QString text;
    QString info;
    QString contactName;
    std::optional<QKDecimal> sellPrice;
    std::optional<QKDecimal> purchasePrice;
    std::optional<QKDecimal> numberOfItems;
    std::optional<qint16> storageItemType;
    std::optional<QKDecimal> sellVATPercentage;
    std::optional<QKDecimal> purchaseVATPercentage;

    // A new item of `account` with these values and `contact` as its supplier, added to the
    // account's storage.
    QKStorageItem *insertInto(QKAccount *account, QKContact *contact) const;
};

#pragma once

#include "FimboCore/store/QKObject.h"

class QKAccount;
class QKEntityDescription;

// Settings of an account that belong to the work on one computer rather than to the books
// (kept in the account store beside the preferences).
class QKLocalPreferences : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(bool makeAveragePriceWhenAddingItemsToStorage READ makeAveragePriceWhenAddingItemsToStorage WRITE
            setMakeAveragePriceWhenAddingItemsToStorage NOTIFY makeAveragePriceWhenAddingItemsToStorageChanged)
    Q_PROPERTY(qint32 additionalDeductibleItems READ additionalDeductibleItems WRITE setAdditionalDeductibleItems NOTIFY
            additionalDeductibleItemsChanged)

public:
    explicit QKLocalPreferences(QKManagedObjectContext *context);
    explicit QKLocalPreferences(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    bool makeAveragePriceWhenAddingItemsToStorage() const { return m_makeAveragePrice; }
    void setMakeAveragePriceWhenAddingItemsToStorage(bool v)
    {
        setAttribute(m_makeAveragePrice, v, "makeAveragePriceWhenAddingItemsToStorage");
    }
    // The tax deduction the yearly overview was last printed with.
    qint32 additionalDeductibleItems() const { return m_additionalDeductibleItems; }
    void setAdditionalDeductibleItems(qint32 v)
    {
        setAttribute(m_additionalDeductibleItems, v, "additionalDeductibleItems");
    }

signals:
    void makeAveragePriceWhenAddingItemsToStorageChanged();
    void additionalDeductibleItemsChanged();

private:
    bool m_makeAveragePrice = false;
    qint32 m_additionalDeductibleItems = 0;
};

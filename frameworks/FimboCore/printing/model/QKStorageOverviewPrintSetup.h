#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"

// The choices of the storage overview (template type 100).
class QKStorageOverviewPrintSetup : public QKOverviewPrintSetup
{
    Q_OBJECT
    Q_PROPERTY(bool includesItemsOtherThanGoods READ includesItemsOtherThanGoods WRITE setIncludesItemsOtherThanGoods
            NOTIFY changed)
    Q_PROPERTY(bool onlyItemsInStock READ onlyItemsInStock WRITE setOnlyItemsInStock NOTIFY changed)
    Q_PROPERTY(bool includesPurchasePrices READ includesPurchasePrices WRITE setIncludesPurchasePrices NOTIFY changed)

public:
    explicit QKStorageOverviewPrintSetup(QObject *parent = nullptr);

    // Services and other items whose stock is not kept.
    bool includesItemsOtherThanGoods() const { return m_includesItemsOtherThanGoods; }
    void setIncludesItemsOtherThanGoods(bool includes);
    // Goods with a count above zero only.
    bool onlyItemsInStock() const { return m_onlyItemsInStock; }
    void setOnlyItemsInStock(bool only);
    bool includesPurchasePrices() const { return m_includesPurchasePrices; }
    void setIncludesPurchasePrices(bool includes);

signals:
    void changed();

private:
    bool m_includesItemsOtherThanGoods = true;
    bool m_onlyItemsInStock = false;
    bool m_includesPurchasePrices = true;
};

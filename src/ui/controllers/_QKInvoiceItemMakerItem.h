#pragma once

#include "QKCore/QKDecimal.h"

#include <QObject>
#include <QPointer>

class QKPotentialInvestmentItem;

// One row of the investment maker: a line and whether the user ticked it.
class _QKInvoiceItemMakerItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QObject *item READ itemObject CONSTANT)
    Q_PROPERTY(QKDecimal price READ price CONSTANT)

public:
    explicit _QKInvoiceItemMakerItem(QKPotentialInvestmentItem *item, QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    // The line, or none once its entity is gone.
    QKPotentialInvestmentItem *item() const;
    // The line as the entity it is, for bindings ("item.text").
    QObject *itemObject() const { return m_itemObject; }
    // What the line adds to the investment: without VAT when the line's own account pays VAT,
    // with VAT otherwise.
    QKDecimal price() const;

signals:
    void isEnabledChanged();

private:
    QKPotentialInvestmentItem *m_item;
    // Guards m_item: the lines are entities, and an entity deleted meanwhile leaves the row.
    QPointer<QObject> m_itemObject;
    bool m_itemIsObject;
    bool m_isEnabled = false;
};

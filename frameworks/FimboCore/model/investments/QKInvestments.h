#pragma once

#include "FimboCore/store/QKObject.h"

#include <QList>

class QKAccount;
class QKEntityDescription;
class QKInvestmentItem;

Q_MOC_INCLUDE("FimboCore/model/investments/QKInvestmentItem.h")

// The account's investments (long-term assets written off over years), in the order made.
class QKInvestments : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKInvestmentItem *> items READ items NOTIFY itemsChanged)

public:
    explicit QKInvestments(QKManagedObjectContext *context);
    explicit QKInvestments(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    const QList<QKInvestmentItem *> &items() const { return m_items; }
    // Appends the investment; one without a number gets the next free one ("%05i").
    void addItem(QKInvestmentItem *item);
    // Removes and deletes it; the lines it was made of are no longer marked as invested.
    void removeItem(QKInvestmentItem *item);

signals:
    void itemsChanged();

private:
    QList<QKInvestmentItem *> m_items;
};

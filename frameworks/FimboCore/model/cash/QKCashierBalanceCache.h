#pragma once

#include "FimboCore/money/QKBalanceYears.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QKCashier;
class QKObject;
struct QKChangeSet;

// The cash register's own figures of every year, kept between balances.
//
// Why it exists: the "State" of a register with years of documents would otherwise sum every
// document of every earlier year on each showing. The figures are summed once; a change of the
// account's context (a document, one of its lines, a movement, the preferences) marks the years
// it touches, and only those are summed again at the next balance, which first has the context
// announce its pending changes.
class QKCashierBalanceCache : public QObject
{
    Q_OBJECT

public:
    explicit QKCashierBalanceCache(QKCashier *cashier);

    // The balance of `year` as the register stands now.
    QKBalanceFigures balanceOfYear(int year);

private:
    void contextDidChange(const QKChangeSet &changes);
    void objectDidChange(QKObject *object);
    void markCountedYear(const QObject *object, bool forget);
    void countAll();
    void countYear(int year);

    QPointer<QKCashier> m_cashier;
    QKBalanceYears m_years;
    // The year each document and movement was last counted in, so a change that moves one to
    // another year (or deletes it) also marks the year it leaves.
    QHash<const QObject *, int> m_countedYear;
    QSet<int> m_staleYears;
    bool m_counted = false;
};

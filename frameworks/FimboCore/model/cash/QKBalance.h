#pragma once

#include "FimboCore/money/QKBalanceFigures.h"
#include "QKCore/QKDecimal.h"

#include <QObject>

// A balance of one year as the balance popover shows it: where the year started, what came
// in and went out, the cash movements, and where it ended. Computed once, when made.
class QKBalance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int year READ year CONSTANT)
    Q_PROPERTY(QKDecimal openingBalance READ openingBalance CONSTANT)
    Q_PROPERTY(QKDecimal income READ income CONSTANT)
    Q_PROPERTY(QKDecimal expense READ expense CONSTANT)
    Q_PROPERTY(QKDecimal cashMovementsIn READ cashMovementsIn CONSTANT)
    Q_PROPERTY(QKDecimal cashMovementsOut READ cashMovementsOut CONSTANT)
    Q_PROPERTY(QKDecimal closingBalance READ closingBalance CONSTANT)

public:
    int year() const { return m_year; }
    QKDecimal openingBalance() const { return m_figures.openingBalance; }
    QKDecimal income() const { return m_figures.income; }
    QKDecimal expense() const { return m_figures.expense; }
    QKDecimal cashMovementsIn() const { return m_figures.cashMovementsIn; }
    QKDecimal cashMovementsOut() const { return m_figures.cashMovementsOut; }
    QKDecimal closingBalance() const { return m_figures.closingBalance(); }
    const QKBalanceFigures &figures() const { return m_figures; }

protected:
    QKBalance(int year, QKBalanceFigures::Ledger ledger, QObject *parent);

    int m_year;
    QKBalanceFigures m_figures;
};

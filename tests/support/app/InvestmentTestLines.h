#pragma once

#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "QKCore/QKDecimal.h"

#include <QList>
#include <QObject>
#include <QString>

class QKAccount;

// A line with two given amounts, so that a sum shows which of them it took (a real line of an
// account that does not pay VAT has no VAT to tell them apart).
class FixedInvestmentLine : public QObject, public QKPotentialInvestmentItem
{
public:
    FixedInvestmentLine(QKAccount *account, const char *exclusive, const char *inclusive, bool invested = false)
        : m_account(account)
        , m_exclusive(QKDecimal::fromString(QString::fromLatin1(exclusive)))
        , m_inclusive(QKDecimal::fromString(QString::fromLatin1(inclusive)))
        , m_invested(invested)
    { }

    bool isInvestment_Temp() const override { return m_invested; }
    void setIsInvestment_Temp(bool invested) override { m_invested = invested; }
    QKDecimal VATExclusive() const override { return m_exclusive; }
    QKDecimal VATInclusive() const override { return m_inclusive; }
    QKAccount *account() const override { return m_account; }

private:
    QKAccount *m_account;
    QKDecimal m_exclusive;
    QKDecimal m_inclusive;
    bool m_invested;
};

// Lines of one type as the interface the maker takes.
template <typename T> QList<QKPotentialInvestmentItem *> potentialItems(const QList<T *> &lines)
{
    return QList<QKPotentialInvestmentItem *>(lines.cbegin(), lines.cend());
}

#include "FimboCore/printing/model/QKYearlyOverviewPrintSetup.h"

#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "QKCore/QKToday.h"

QKYearlyOverviewPrintSetup::QKYearlyOverviewPrintSetup(QObject *parent)
    : QKOverviewPrintSetup(parent)
    , m_year(QKToday::date().year())
{ }

void QKYearlyOverviewPrintSetup::setYear(int year)
{
    if (m_year == year)
        return;
    m_year = year;
    emit changed();
}

void QKYearlyOverviewPrintSetup::setTaxDeduction(qint64 deduction)
{
    if (m_taxDeduction == deduction)
        return;
    m_taxDeduction = deduction;
    emit changed();
}

QList<QKInvestmentItem *> QKYearlyOverviewPrintSetup::investmentItems() const
{
    QList<QKInvestmentItem *> items;
    for (const QPointer<QKInvestmentItem> &item : m_investmentItems) {
        if (item)
            items.append(item.data());
    }
    return items;
}

void QKYearlyOverviewPrintSetup::setInvestmentItems(const QList<QKInvestmentItem *> &items)
{
    m_investmentItems.clear();
    for (QKInvestmentItem *item : items)
        m_investmentItems.append(item);
    emit changed();
}

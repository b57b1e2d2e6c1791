#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"

#include <QList>
#include <QPointer>

class QKInvestmentItem;

// The choices of the yearly overview (template type 106): the year, the further tax-deductible
// amount the user enters, and the investments whose write-off it lists.
class QKYearlyOverviewPrintSetup : public QKOverviewPrintSetup
{
    Q_OBJECT
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY changed)
    Q_PROPERTY(qint64 taxDeduction READ taxDeduction WRITE setTaxDeduction NOTIFY changed)

public:
    // The current year.
    explicit QKYearlyOverviewPrintSetup(QObject *parent = nullptr);

    int year() const { return m_year; }
    void setYear(int year);
    // Whole crowns.
    qint64 taxDeduction() const { return m_taxDeduction; }
    void setTaxDeduction(qint64 deduction);
    // Investments deleted since are left out.
    QList<QKInvestmentItem *> investmentItems() const;
    void setInvestmentItems(const QList<QKInvestmentItem *> &items);

    QString overviewTitle(const QString &language) const override;
    // Income and expenses of the year (VAT bases for a payer, whole amounts otherwise), the
    // chosen investments' write-off of the year, the further deductions and the tax base.
    QKOverviewTable tableForAccount(const QKAccount *account, const QString &language) const override;

signals:
    void changed();

private:
    int m_year;
    qint64 m_taxDeduction = 0;
    QList<QPointer<QKInvestmentItem>> m_investmentItems;
};

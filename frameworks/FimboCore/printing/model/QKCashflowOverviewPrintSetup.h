#pragma once

#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

// The choices of the cash-flow overview (template type 104): for each chosen month the money in
// and out of the cash register and of each bank account, with the totals.
class QKCashflowOverviewPrintSetup : public QKPeriodOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKCashflowOverviewPrintSetup(QObject *parent = nullptr);

    QString overviewTitle(const QString &language) const override;
    QKOverviewTable tableForAccount(const QKAccount *account, const QString &language) const override;
};

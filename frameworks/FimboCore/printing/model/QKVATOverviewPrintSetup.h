#pragma once

#include "FimboCore/printing/model/QKPeriodOverviewPrintSetup.h"

// The choices of the VAT overview (template type 105): over the chosen months, the output VAT
// (sales) and the input VAT (purchases) per rate, and the VAT due (output less input; negative
// is an excess deduction).
class QKVATOverviewPrintSetup : public QKPeriodOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKVATOverviewPrintSetup(QObject *parent = nullptr);

    QString overviewTitle(const QString &language) const override;
    QKOverviewTable tableForAccount(const QKAccount *account, const QString &language) const override;
};

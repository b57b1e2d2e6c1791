#include "FimboCore/printing/model/QKIncomeExpenseOverviewPrintSetup.h"

#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "QKCore/Localized.h"

#include <QLocale>

QKIncomeExpenseOverviewPrintSetup::QKIncomeExpenseOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

QString QKIncomeExpenseOverviewPrintSetup::overviewTitle() const
{
    return Localized("Income and Expense Overview") + QLatin1Char(' ') + periodText();
}

QKOverviewTable QKIncomeExpenseOverviewPrintSetup::tableForAccount(const QKAccount *account) const
{
    QKOverviewTable table;
    table.headers = {Localized("Month"), Localized("Income Base"), Localized("Income VAT"), Localized("Expense Base"),
        Localized("Expense VAT")};
    table.numeric = {false, true, true, true, true};
    QKDecimal totals[4];
    for (int month : months().months()) {
        QKDecimal sums[4];
        QKOverviewDocuments::forEach(
            account, firstDayOfMonth(month), lastDayOfMonth(month), [&](const QKOverviewDocuments::Document &document) {
                const int at = document.isIncome ? 0 : 2;
                sums[at] = QKOverviewDocuments::add(sums[at], document.base);
                sums[at + 1] = QKOverviewDocuments::add(sums[at + 1], document.vat);
            });
        QStringList row {QStringLiteral("%1/%2").arg(month).arg(year())};
        for (int i = 0; i < 4; ++i) {
            row.append(QKOverviewDocuments::moneyText(sums[i]));
            totals[i] = QKOverviewDocuments::add(totals[i], sums[i]);
        }
        table.rows.append(row);
    }
    QStringList total {Localized("Total")};
    for (const QKDecimal &sum : totals)
        total.append(QKOverviewDocuments::moneyText(sum));
    table.rows.append(total);
    return table;
}

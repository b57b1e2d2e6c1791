#include "FimboCore/printing/model/QKCashflowOverviewPrintSetup.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "QKCore/Localized.h"

QKCashflowOverviewPrintSetup::QKCashflowOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

QString QKCashflowOverviewPrintSetup::overviewTitle() const
{
    return Localized("Cash Flow Overview") + QLatin1Char(' ') + periodText();
}

QKOverviewTable QKCashflowOverviewPrintSetup::tableForAccount(const QKAccount *account) const
{
    QList<const QKBankAccount *> bankAccounts;
    if (account && account->bank())
        for (const QKBankAccount *bankAccount : account->bank()->bankAccounts())
            bankAccounts.append(bankAccount);
    QKOverviewTable table;
    table.headers = {Localized("Month"), Localized("Cash In"), Localized("Cash Out")};
    for (const QKBankAccount *bankAccount : bankAccounts)
        table.headers << bankAccount->name() + QStringLiteral(" +") << bankAccount->name() + QStringLiteral(" −");
    table.numeric.fill(true, table.headers.size());
    table.numeric[0] = false;
    QList<QKDecimal> totals(table.headers.size() - 1);
    for (int month : months().months()) {
        const QDate from = firstDayOfMonth(month);
        const QDate until = lastDayOfMonth(month);
        QList<QKDecimal> sums(totals.size());
        QKOverviewDocuments::cashTotals(account, from, until, sums[0], sums[1]);
        for (int b = 0; b < bankAccounts.size(); ++b)
            for (const QKBankStatement *statement : bankAccounts[b]->bankStatements())
                if (statement->date() >= from && statement->date() <= until) {
                    sums[2 + 2 * b] = QKOverviewDocuments::add(sums[2 + 2 * b], statement->income());
                    sums[3 + 2 * b] = QKOverviewDocuments::add(sums[3 + 2 * b], statement->expense());
                }
        QStringList row {QStringLiteral("%1/%2").arg(month).arg(year())};
        for (int i = 0; i < sums.size(); ++i) {
            row.append(QKOverviewDocuments::moneyText(sums[i]));
            totals[i] = QKOverviewDocuments::add(totals[i], sums[i]);
        }
        table.rows.append(row);
    }
    QStringList total {Localized("Total")};
    for (const QKDecimal &sum : std::as_const(totals))
        total.append(QKOverviewDocuments::moneyText(sum));
    table.rows.append(total);
    return table;
}

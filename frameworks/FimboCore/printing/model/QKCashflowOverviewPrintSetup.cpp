/*
 * Builds the cash-flow table for the chosen months of one year. The header row fixes the column
 * order: month, cash in, cash out, then an income and an expense column per bank account. Each
 * month fills a list of sums in that same order, which becomes a text row and is added to the
 * running totals for the last row.
 */
#include "FimboCore/printing/model/QKCashflowOverviewPrintSetup.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"

#include <QLocale>

QKCashflowOverviewPrintSetup::QKCashflowOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

QString QKCashflowOverviewPrintSetup::overviewTitle(const QString &language) const
{
    return QKPrintLocalized("Cash Flow Overview", language) + QLatin1Char(' ') + periodText();
}

QKOverviewTable QKCashflowOverviewPrintSetup::tableForAccount(const QKAccount *account, const QString &language) const
{
    const QLocale locale = QKPrintLabels::locale(language);
    QList<const QKBankAccount *> bankAccounts;
    // Without an account or a bank the list stays empty, and the table has only the month and cash
    // columns.
    if (account && account->bank())
        for (const QKBankAccount *bankAccount : account->bank()->bankAccounts())
            bankAccounts.append(bankAccount);
    QKOverviewTable table;
    table.headers = {QKPrintLocalized("Month", language), QKPrintLocalized("Cash In", language),
        QKPrintLocalized("Cash Out", language)};
    for (const QKBankAccount *bankAccount : bankAccounts)
        table.headers << bankAccount->name() + QStringLiteral(" +") << bankAccount->name() + QStringLiteral(" −");
    // Sized after the headers are complete: two bank accounts give 3 + 4 = 7 columns, all numeric
    // but the month.
    table.numeric.fill(true, table.headers.size());
    table.numeric[0] = false;
    // The month has no sum, so index i belongs to column i + 1. Bank account b uses 2 + 2b and 3 +
    // 2b; the second account (b = 1) has sums 4 and 5.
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
            // Only the cell is text; the totals add the decimal sums themselves.
            row.append(QKOverviewDocuments::moneyText(sums[i], locale));
            totals[i] = QKOverviewDocuments::add(totals[i], sums[i]);
        }
        table.rows.append(row);
    }
    QStringList total {QKPrintLocalized("Total", language)};
    for (const QKDecimal &sum : std::as_const(totals))
        total.append(QKOverviewDocuments::moneyText(sum, locale));
    table.rows.append(total);
    return table;
}

/*
 * Builds the printed table of income and expense sums, one row for each chosen month and a total
 * row at the end. The period base class supplies the year, the months and the day range of each;
 * QKOverviewDocuments hands over the documents in that range and does the decimal adding and
 * formatting. Sums stay decimals until a row is written, so the totals never depend on formatted
 * text.
 */
#include "FimboCore/printing/model/QKIncomeExpenseOverviewPrintSetup.h"

#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"

#include <QLocale>

QKIncomeExpenseOverviewPrintSetup::QKIncomeExpenseOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

QString QKIncomeExpenseOverviewPrintSetup::overviewTitle(const QString &language) const
{
    return QKPrintLocalized("Income and Expense Overview", language) + QLatin1Char(' ') + periodText();
}

QKOverviewTable QKIncomeExpenseOverviewPrintSetup::tableForAccount(
    const QKAccount *account, const QString &language) const
{
    const QLocale locale = QKPrintLabels::locale(language);
    QKOverviewTable table;
    table.headers = {QKPrintLocalized("Month", language), QKPrintLocalized("Income Base", language),
        QKPrintLocalized("Income VAT", language), QKPrintLocalized("Expense Base", language),
        QKPrintLocalized("Expense VAT", language)};
    // One flag for each header; the month and total rows below have the same five cells.
    table.numeric = {false, true, true, true, true};
    // In column order after the month: income base, income VAT, expense base, expense VAT.
    QKDecimal totals[4];
    for (int month : months().months()) {
        QKDecimal sums[4];
        QKOverviewDocuments::forEach(
            account, firstDayOfMonth(month), lastDayOfMonth(month), [&](const QKOverviewDocuments::Document &document) {
                // Income fills slots 0 and 1, expenses slots 2 and 3.
                const int at = document.isIncome ? 0 : 2;
                sums[at] = QKOverviewDocuments::add(sums[at], document.base);
                sums[at + 1] = QKOverviewDocuments::add(sums[at + 1], document.vat);
            });
        QStringList row {QStringLiteral("%1/%2").arg(month).arg(year())};
        for (int i = 0; i < 4; ++i) {
            row.append(QKOverviewDocuments::moneyText(sums[i], locale));
            totals[i] = QKOverviewDocuments::add(totals[i], sums[i]);
        }
        // A month without documents still gets its row.
        table.rows.append(row);
    }
    QStringList total {QKPrintLocalized("Total", language)};
    for (const QKDecimal &sum : totals)
        total.append(QKOverviewDocuments::moneyText(sum, locale));
    // Added even when no month is chosen; the table then has this row alone.
    table.rows.append(total);
    return table;
}

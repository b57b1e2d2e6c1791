/*
 * Computes a simple tax base for one calendar year. tableForAccount sums the income and expenses
 * of the year's documents, takes off the expenses, the write-off of the chosen investments and the
 * deduction entered by the user, and lists each part above the result. The setters emit changed()
 * so that whatever shows the choices can follow them.
 */
#include "FimboCore/printing/model/QKYearlyOverviewPrintSetup.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"

#include "QKCore/QKToday.h"
#include <QLocale>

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
        // A QPointer turns null when its item is deleted, so the list may hold dead entries; they
        // are skipped here and not removed.
        if (item)
            items.append(item.data());
    }
    return items;
}

void QKYearlyOverviewPrintSetup::setInvestmentItems(const QList<QKInvestmentItem *> &items)
{
    // The list is replaced as a whole and not compared with the old one, so changed() is emitted
    // even for the same items.
    m_investmentItems.clear();
    for (QKInvestmentItem *item : items)
        m_investmentItems.append(item);
    emit changed();
}

QString QKYearlyOverviewPrintSetup::overviewTitle(const QString &language) const
{
    return QKPrintLocalized("Yearly Overview", language) + QLatin1Char(' ') + QString::number(m_year);
}

QKOverviewTable QKYearlyOverviewPrintSetup::tableForAccount(const QKAccount *account, const QString &language) const
{
    const QLocale locale = QKPrintLabels::locale(language);
    // Without an account the amounts are counted as for someone who does not pay VAT.
    const bool paysVAT = account && account->paysVAT();
    QKDecimal income;
    QKDecimal expenses;
    QKOverviewDocuments::forEach(
        account, QDate(m_year, 1, 1), QDate(m_year, 12, 31), [&](const QKOverviewDocuments::Document &document) {
            // A document with base 1000 and VAT 210 counts as 1000 for a VAT payer and as 1210
            // otherwise.
            const QKDecimal amount = paysVAT ? document.base : QKOverviewDocuments::add(document.base, document.vat);
            QKDecimal &sum = document.isIncome ? income : expenses;
            sum = QKOverviewDocuments::add(sum, amount);
        });
    QKDecimal writeOff;
    for (const QKInvestmentItem *item : investmentItems())
        writeOff = QKOverviewDocuments::add(writeOff, item->currentWriteOffAmount());
    const QKDecimal deduction(m_taxDeduction);
    // Income 500, expenses 300, write-off 40 and deduction 10 give 150. Nothing stops the base at
    // zero, so a loss shows as a negative amount.
    const QKDecimal base = income.subtracting(expenses, QKMoneyRounding::exact())
                               .subtracting(writeOff, QKMoneyRounding::exact())
                               .subtracting(deduction, QKMoneyRounding::exact());
    QKOverviewTable table;
    table.headers = {QKPrintLocalized("Item", language), QKPrintLocalized("Amount", language)};
    table.numeric = {false, true};
    table.rows = {
        {QKPrintLocalized("Income", language), QKOverviewDocuments::moneyText(income, locale)},
        {QKPrintLocalized("Expenses", language), QKOverviewDocuments::moneyText(expenses, locale)},
        {QKPrintLocalized("Investments written off", language), QKOverviewDocuments::moneyText(writeOff, locale)},
        {QKPrintLocalized("Further deductions", language), QKOverviewDocuments::moneyText(deduction, locale)},
        {QKPrintLocalized("Tax base", language), QKOverviewDocuments::moneyText(base, locale)},
    };
    return table;
}

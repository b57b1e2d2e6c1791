/*
 * Turns an account's sent invoices, received invoices and cash documents into one common record
 * for a period, and sums the payments of its cash register. forEach settles the home currency,
 * filters by date and hands each record from documentOf straight to the visitor: sent invoices
 * first, then received ones, then cash documents. cashTotals takes its own path, reading the
 * documents' totals without building records. Both add amounts through add, so they share one
 * rounding rule.
 */
#include "FimboCore/overviews/QKOverviewDocuments.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include <QLocale>

namespace {

QKOverviewDocuments::Document documentOf(const QKDocumentTotals &totals, bool isIncome, bool isCash, const QDate &date,
    const QKCurrency *currency, const QString &homeCurrency)
{
    QKOverviewDocuments::Document document;
    document.isIncome = isIncome;
    document.isCash = isCash;
    document.date = date;
    // A missing or blank currency counts as the home one, and so does one that differs only in
    // case or outer spaces. homeCurrency is not trimmed here; forEach has done that.
    const bool foreign = currency && !currency->abbreviation().trimmed().isEmpty()
        && currency->abbreviation().trimmed().compare(homeCurrency, Qt::CaseInsensitive) != 0;
    const QKCurrencyConversion conversion
        = foreign ? QKCurrencyConversion {currency->exchangeRate(), currency->amount()} : QKCurrencyConversion();
    for (const QKVATRateSummary &summary : totals.vatSummary) {
        QKDecimal base = summary.VATExclusive;
        QKDecimal vat = summary.VAT;
        if (foreign && conversion.isValid()) {
            // Rounded per rate before summing, so that the rates add up to the document's sums.
            // Two bases of 10.004 give 10.00 + 10.00 = 20.00, while rounding their sum of 20.008
            // would give 20.01.
            base = QKMoneyRounding::total(conversion.toHomeCurrency(base));
            vat = QKMoneyRounding::total(conversion.toHomeCurrency(vat));
        }
        document.rates.append({summary.vatPercentage, base, vat});
        document.base = QKOverviewDocuments::add(document.base, base);
        document.vat = QKOverviewDocuments::add(document.vat, vat);
    }
    return document;
}

} // namespace

QKDecimal QKOverviewDocuments::add(const QKDecimal &a, const QKDecimal &b)
{
    return a.adding(b, QKMoneyRounding::exact());
}

QString QKOverviewDocuments::moneyText(const QKDecimal &amount, const QLocale &locale)
{
    return amount.toLocaleString(2, locale);
}

void QKOverviewDocuments::forEach(
    const QKAccount *account, const QDate &from, const QDate &until, const std::function<void(const Document &)> &visit)
{
    if (!account)
        return;
    QString home = account->preferences() ? account->preferences()->homeCurrencyAbbreviation().trimmed() : QString();
    // Missing preferences and a blank abbreviation both end up at the general default.
    if (home.isEmpty())
        home = QKCurrencyConversion::homeCurrencyAbbreviation();
    // An invalid QDate sorts before each valid one, so with an invalid `from` undated documents
    // would pass without the first test.
    auto inPeriod = [&](const QDate &date) { return date.isValid() && date >= from && date <= until; };
    if (const QKInvoices *invoices = account->invoices()) {
        for (const QKSentInvoice *invoice : invoices->sentInvoices())
            if (inPeriod(invoice->baseDate()))
                visit(documentOf(invoice->totals(), true, false, invoice->baseDate(), invoice->currency(), home));
        for (const QKReceivedInvoice *invoice : invoices->receivedInvoices())
            if (inPeriod(invoice->baseDate()))
                visit(documentOf(invoice->totals(), false, false, invoice->baseDate(), invoice->currency(), home));
    }
    if (const QKCashier *cashier = account->cashier()) {
        // Cash documents pass no currency, so documentOf takes their amounts as they stand.
        for (const QKCashierDocument *document : cashier->allDocuments())
            if (inPeriod(document->date()))
                visit(documentOf(document->totals(), !document->isExpense(), true, document->date(), nullptr, home));
    }
}

// Adds to what `in` and `out` already hold, so the caller sets their starting values. Without an
// account or a cashier both stay untouched.
void QKOverviewDocuments::cashTotals(
    const QKAccount *account, const QDate &from, const QDate &until, QKDecimal &in, QKDecimal &out)
{
    if (!account || !account->cashier())
        return;
    for (const QKCashierDocument *document : account->cashier()->allDocuments()) {
        if (document->date() < from || document->date() > until)
            continue;
        // A reference, so the addition below lands in the caller's variable; an expense raises
        // `out` and leaves `in` alone.
        QKDecimal &sum = document->isExpense() ? out : in;
        sum = add(sum, document->total());
    }
}

/*
 * Finds the invoices that statement rows pay and marks them as paid. The constructor indexes the
 * account's invoices by normalised symbol, one map for each direction, and the look-ups filter
 * these by paid state and exact sum. Only automaticallyPay changes an invoice. The matcher holds
 * plain pointers, so the invoices have to outlive it.
 */
#include "FimboCore/bankfiles/QKInvoicePaymentMatcher.h"

#include "FimboCore/bankfiles/QKFileItem.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"

namespace {

// Serves sent and received invoices alike by storing them as their common base. An invoice without
// a symbol is listed but not mapped, so it can be found by its total but not by a row's symbol.
template <typename Invoice>
void index(const QList<Invoice *> &invoices, QList<QKInvoice *> &list, QHash<QString, QList<QKInvoice *>> &bySymbol)
{
    list.reserve(invoices.size());
    for (Invoice *invoice : invoices) {
        list.append(invoice);
        const QString symbol = QKInvoicePaymentMatcher::normalizedSymbol(invoice->variableSymbol());
        if (!symbol.isEmpty())
            bySymbol[symbol].append(invoice);
    }
}

bool isUnpaidWithSum(const QKInvoice *invoice, const QKDecimal &sum)
{
    if (invoice->isPaid())
        return false;
    // A sum that is not a number matches nothing; it is ruled out before the comparison.
    const QKDecimal rounded = invoice->roundedSum();
    return !rounded.isNaN() && rounded.compare(sum) == 0;
}

} // namespace

// Without an account or its invoices the lists stay empty, and the look-ups find nothing.
QKInvoicePaymentMatcher::QKInvoicePaymentMatcher(QKAccount *account)
{
    if (!account || !account->invoices())
        return;
    index(account->invoices()->sentInvoices(), m_sent, m_sentBySymbol);
    index(account->invoices()->receivedInvoices(), m_received, m_receivedBySymbol);
}

// “000123” becomes “123”, while “0012A” keeps its zeros because it is not all digits. “000”
// becomes empty and so counts as no symbol. Index and look-up both go through here, which is what
// makes them meet.
QString QKInvoicePaymentMatcher::normalizedSymbol(const QString &symbol)
{
    const QString trimmed = symbol.trimmed();
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return trimmed;
    qsizetype first = 0;
    while (first < trimmed.size() && trimmed[first] == u'0')
        ++first;
    return trimmed.mid(first);
}

const QList<QKInvoice *> &QKInvoicePaymentMatcher::invoicesForExpense(bool isExpense) const
{
    return isExpense ? m_received : m_sent;
}

QList<QKInvoice *> QKInvoicePaymentMatcher::candidatesForItem(const QKFileItem *item) const
{
    const QString symbol = normalizedSymbol(item->variableSymbol());
    if (symbol.isEmpty())
        return {};
    // An expense is looked for among received invoices, so equal symbols of the two kinds do not
    // mix.
    const QHash<QString, QList<QKInvoice *>> &bySymbol = item->isExpense() ? m_receivedBySymbol : m_sentBySymbol;
    QList<QKInvoice *> candidates;
    for (QKInvoice *invoice : bySymbol.value(symbol))
        if (isUnpaidWithSum(invoice, item->amount()))
            candidates.append(invoice);
    return candidates;
}

QList<QKInvoice *> QKInvoicePaymentMatcher::invoicesWithTotal(const QKDecimal &total, bool isExpense) const
{
    QList<QKInvoice *> result;
    for (QKInvoice *invoice : invoicesForExpense(isExpense))
        if (isUnpaidWithSum(invoice, total))
            result.append(invoice);
    return result;
}

// The paid state tested is the bill's own; whether its invoice is paid plays no part.
QList<QKAdvanceBill *> QKInvoicePaymentMatcher::advanceBillsWithValue(const QKDecimal &value, bool isExpense) const
{
    QList<QKAdvanceBill *> result;
    for (QKInvoice *invoice : invoicesForExpense(isExpense))
        for (QKAdvanceBill *bill : invoice->advanceBills())
            if (!bill->isPaid() && bill->value().compare(value) == 0)
                result.append(bill);
    return result;
}

QList<const QKFileItem *> QKInvoicePaymentMatcher::automaticallyPay(
    const QList<const QKFileItem *> &items, const Chooser &choose) const
{
    QList<const QKFileItem *> paid;
    for (const QKFileItem *item : items) {
        // Looked up anew for each row, so payments made by earlier rows are taken into account.
        const QList<QKInvoice *> candidates = candidatesForItem(item);
        QKInvoice *invoice = nullptr;
        if (candidates.size() == 1)
            invoice = candidates.first();
        else if (candidates.size() > 1 && choose)
            invoice = choose(item, candidates);
        // The chooser's answer counts only if it is one of the candidates offered; null or another
        // invoice skips the row.
        if (!invoice || !candidates.contains(invoice))
            continue;
        invoice->setPaidDate(item->date());
        paid.append(item);
    }
    return paid;
}

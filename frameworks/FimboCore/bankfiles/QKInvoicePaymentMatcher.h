#pragma once

#include "QKCore/QKDecimal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QKAccount;
class QKAdvanceBill;
class QKFileItem;
class QKInvoice;

// Pairs statement rows with the invoices they pay: money in with sent invoices, money out with
// received ones. The invoices are looked up by variable symbol (without leading zeros) in maps
// built once, so pairing a statement costs as much as its rows, not rows times invoices. The
// paid state is read at each look-up from `paidDate`: an invoice paid by one row is no
// candidate for the next, so two equal rows never pay one invoice twice.
class QKInvoicePaymentMatcher
{
public:
    // Takes the account's invoices as they are now; invoices added later are not seen.
    explicit QKInvoicePaymentMatcher(QKAccount *account);

    // The invoices of the row's kind, in the account's order.
    const QList<QKInvoice *> &invoicesForExpense(bool isExpense) const;

    // Unpaid invoices of the row's kind whose variable symbol is the row's and whose rounded
    // sum equals the row's amount; none for a row without a variable symbol.
    QList<QKInvoice *> candidatesForItem(const QKFileItem *item) const;
    // Unpaid invoices of the kind with a rounded sum of `total`, in list order.
    QList<QKInvoice *> invoicesWithTotal(const QKDecimal &total, bool isExpense) const;
    // Unpaid advance bills of `value` of all invoices of the kind, invoice by invoice.
    QList<QKAdvanceBill *> advanceBillsWithValue(const QKDecimal &value, bool isExpense) const;

    // Chooses among several candidates of a row; none skips the row.
    using Chooser = std::function<QKInvoice *(const QKFileItem *item, const QList<QKInvoice *> &candidates)>;
    // Pays what the rows pay, in their order: a row with one candidate pays it, with several
    // the one `choose` gives; the invoice's paidDate becomes the row's date and nothing else of
    // it changes. Answers the rows that paid an invoice.
    QList<const QKFileItem *> automaticallyPay(const QList<const QKFileItem *> &items, const Chooser &choose) const;

    // A variable symbol as it is compared: digits without leading zeros; other text trimmed.
    static QString normalizedSymbol(const QString &symbol);

private:
    QList<QKInvoice *> m_sent;
    QList<QKInvoice *> m_received;
    QHash<QString, QList<QKInvoice *>> m_sentBySymbol;
    QHash<QString, QList<QKInvoice *>> m_receivedBySymbol;
};

#pragma once

#include <QDate>

// The payment state bits of a document (`QKObject.state`), and how an invoice and an advance
// bill get theirs. Dates are calendar days in local time; a null date is "not set".
class QKObjectState
{
public:
    enum Flag : int {
        None = 0,
        Unpaid = 1,
        Overdue = 2,
        PartiallyPaid = 4,
        Paid = 8,
    };

    // Paid when `paidDate` is set. Otherwise partially paid when one of its advance bills is
    // paid, else unpaid; and overdue besides when `payDueDate` is before `today` (a bill due
    // today is not overdue yet). The caller says whether a bill is paid: a document list asks
    // every row, and building a list of the bills for each would cost more than the answer.
    static int invoiceState(
        const QDate &paidDate, const QDate &payDueDate, const QDate &today, bool someAdvanceBillPaid);
    // Paid when `paidDate` is set, else unpaid, and overdue when its `payDueDate` has passed.
    static int advanceBillState(const QDate &paidDate, const QDate &payDueDate, const QDate &today);
    // A cash-register document is paid when it is written.
    static int cashierDocumentState() { return Paid; }

    static bool isPaid(int state) { return (state & Paid) != 0; }
};

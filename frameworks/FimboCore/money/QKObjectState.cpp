/*
 * Builds payment states as bit flags: a set paid date gives Paid alone, otherwise Unpaid or
 * PartiallyPaid may be joined by Overdue.
 */
#include "FimboCore/money/QKObjectState.h"

namespace {

int overdueBit(const QDate &payDueDate, const QDate &today)
{
    // A null QDate sorts before valid dates, so without the first test a missing due date would
    // count as overdue.
    return !payDueDate.isNull() && payDueDate < today ? QKObjectState::Overdue : QKObjectState::None;
}

} // namespace

int QKObjectState::invoiceState(
    const QDate &paidDate, const QDate &payDueDate, const QDate &today, bool someAdvanceBillPaid)
{
    if (!paidDate.isNull())
        return Paid;
    // A partially paid invoice past its due date gets 4 | 2 = 6, without the Unpaid bit.
    return (someAdvanceBillPaid ? PartiallyPaid : Unpaid) | overdueBit(payDueDate, today);
}

int QKObjectState::advanceBillState(const QDate &paidDate, const QDate &payDueDate, const QDate &today)
{
    if (!paidDate.isNull())
        return Paid;
    return Unpaid | overdueBit(payDueDate, today);
}

/*
 * Keeps the received date of a supplier's invoice and lets that date drive the invoice's year and
 * its base date handling.
 */
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/QKToday.h"

QKReceivedInvoice::QKReceivedInvoice(QKManagedObjectContext *context)
    : QKInvoice(context)
{ }

QKReceivedInvoice::QKReceivedInvoice(QKAccount *account)
    : QKReceivedInvoice(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKReceivedInvoice::awakeFromInsert()
{
    // The base runs first, so today's date is set on an invoice it has already prepared.
    QKInvoice::awakeFromInsert();
    setReceivedDate(QKToday::date());
}

void QKReceivedInvoice::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("receivedDate", &QKReceivedInvoice::m_receivedDate);
    entity.toOne("receivedInvoicesContainer", &QKReceivedInvoice::m_container).setInverse("receivedInvoices");
}

void QKReceivedInvoice::setReceivedDate(const QDate &v)
{
    setAttribute(m_receivedDate, v, "receivedDate");
    // An invalid date is stored too, but the year then stays as it was.
    if (v.isValid())
        setYear(v.year());
}

void QKReceivedInvoice::valueDidChange(const QByteArray &key)
{
    if (key == "receivedDate") {
        // The received date is this type's base date, so its change goes there and not on to
        // QKInvoice.
        baseDateDidChange();
        return;
    }
    QKInvoice::valueDidChange(key);
}

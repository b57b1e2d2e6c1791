/*
 * Owns the account's invoices in two separate lists, sent and received, and presents both as one
 * printable overview. Adding and removing follow one pattern for either kind: check the invoice's
 * container, change the store, then post the shared notification. For printing, the object
 * supplies the overview's field values and its rows, while each invoice serves as a row itself.
 */
#include "FimboCore/model/account/QKInvoices.h"

#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKNotificationCenter.h"

const QString QKInvoices::DidChangeNotification = QStringLiteral("QKInvoicesDidChange");

QKInvoices::QKInvoices(QKManagedObjectContext *context)
    : QKObject(context)
{ }

void QKInvoices::describeEntity(QKEntityDescription &entity)
{
    // Cascade makes the container the owner: deleting it deletes its invoices as well. The same
    // holds for the received ones.
    entity.toMany("sentInvoices", &QKInvoices::m_sentInvoices)
        .setInverse("sentInvoicesContainer")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("receivedInvoices", &QKInvoices::m_receivedInvoices)
        .setInverse("receivedInvoicesContainer")
        .setDeleteRule(QKDeleteRule::Cascade);
}

QString QKInvoices::title() const
{
    return Localized("Invoices");
}

void QKInvoices::addSentInvoice(QKSentInvoice *invoice)
{
    // The invoice's own container reference decides, so adding it twice neither duplicates it nor
    // posts again.
    if (!invoice || invoice->sentInvoicesContainer() == this)
        return;
    insertIntoToMany("sentInvoices", invoice);
    postDidChange();
}

QKError QKInvoices::removeSentInvoice(QKSentInvoice *invoice)
{
    if (!invoice || invoice->sentInvoicesContainer() != this)
        return {};
    // When the store refuses the deletion, its error goes to the caller and no change is
    // announced.
    if (QKError error = managedObjectContext()->deleteObject(invoice))
        return error;
    postDidChange();
    return {};
}

void QKInvoices::addReceivedInvoice(QKReceivedInvoice *invoice)
{
    if (!invoice || invoice->receivedInvoicesContainer() == this)
        return;
    insertIntoToMany("receivedInvoices", invoice);
    postDidChange();
}

QKError QKInvoices::removeReceivedInvoice(QKReceivedInvoice *invoice)
{
    if (!invoice || invoice->receivedInvoicesContainer() != this)
        return {};
    if (QKError error = managedObjectContext()->deleteObject(invoice))
        return error;
    postDidChange();
    return {};
}

void QKInvoices::postDidChange()
{
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
}

void QKInvoices::accountTotalsRuleDidChange()
{
    // std::as_const keeps the loop from detaching the list, which is implicitly shared with the
    // copies the getters hand out.
    for (QKSentInvoice *invoice : std::as_const(m_sentInvoices))
        invoice->accountTotalsRuleDidChange();
    for (QKReceivedInvoice *invoice : std::as_const(m_receivedInvoices))
        invoice->accountTotalsRuleDidChange();
}

QVariant QKInvoices::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    // The heading follows the language of the print setup, unlike title(), which does not take a
    // setup into account.
    const QString title = QKPrintLocalized("Invoices Overview", QKPrintableFieldValues::language(context));
    return QKPrintableFieldValues::ofOverview(account(), title, field);
}

QList<const QKPrintedObjectItem *> QKInvoices::printedItems() const
{
    // The list is built anew on each call and holds plain pointers to the invoices, so it must not
    // outlive them. With three sent and two received invoices, row index 3 is the first received
    // one.
    QList<const QKPrintedObjectItem *> rows;
    for (const QKSentInvoice *invoice : m_sentInvoices)
        rows.append(invoice);
    for (const QKReceivedInvoice *invoice : m_receivedInvoices)
        rows.append(invoice);
    return rows;
}

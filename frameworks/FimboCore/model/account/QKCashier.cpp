/*
 * Holds the cash register's documents in two owned lists, one for income and one for expense. The
 * add methods keep three things in step: the list a document is in, its back reference to this
 * register and its type number. The back references also serve as the membership test, so no list
 * is searched. Each completed change ends with the same notification.
 */
#include "FimboCore/model/account/QKCashier.h"

#include "FimboCore/model/cash/QKCashierBalanceCache.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKNotificationCenter.h"

const QString QKCashier::DidChangeNotification = QStringLiteral("QKCashierDocumentsDidChange");

QKCashier::QKCashier(QKManagedObjectContext *context)
    : QKObject(context)
{ }

void QKCashier::describeEntity(QKEntityDescription &entity)
{
    // Each list has its own inverse on the document, so a document can be asked which side of the
    // register it is on.
    entity.toMany("incomeDocuments", &QKCashier::m_incomeDocuments)
        .setInverse("incomeCashier")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("expenseDocuments", &QKCashier::m_expenseDocuments)
        .setInverse("expenseCashier")
        .setDeleteRule(QKDeleteRule::Cascade);
}

QString QKCashier::title() const
{
    return Localized("Cash Register");
}

QList<QKCashierDocument *> QKCashier::allDocuments() const
{
    return m_expenseDocuments + m_incomeDocuments;
}

void QKCashier::addIncomeDocument(QKCashierDocument *document)
{
    // A document already on the income side returns here, with no second entry and no
    // notification.
    if (!document || document->incomeCashier() == this)
        return;
    // The two lists are separate relationships, so the expense side has to be cleared explicitly
    // before the document goes into the income list.
    if (document->expenseCashier() == this)
        removeFromToMany("expenseDocuments", document);
    insertIntoToMany("incomeDocuments", document);
    document->setCashierDocumentType(0);
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
}

void QKCashier::addExpenseDocument(QKCashierDocument *document)
{
    if (!document || document->expenseCashier() == this)
        return;
    if (document->incomeCashier() == this)
        removeFromToMany("incomeDocuments", document);
    insertIntoToMany("expenseDocuments", document);
    document->setCashierDocumentType(1);
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
}

QKError QKCashier::removeDocument(QKCashierDocument *document)
{
    // Membership in either list is enough; the call does nothing only when neither back reference
    // points here.
    if (!document || (document->incomeCashier() != this && document->expenseCashier() != this))
        return {};
    if (QKError error = managedObjectContext()->deleteObject(document))
        return error;
    QKNotificationCenter::defaultCenter().post(DidChangeNotification, this);
    return {};
}

// Callable on a const register although the first call creates the cache: the member is mutable,
// and later calls return the same object.
QKCashierBalanceCache *QKCashier::balanceCache() const
{
    // A child of the register: it ends with it.
    if (!m_balanceCache)
        m_balanceCache = new QKCashierBalanceCache(const_cast<QKCashier *>(this));
    return m_balanceCache;
}

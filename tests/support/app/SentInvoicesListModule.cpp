/*
 * Connects the list module's hooks to the account's own sent invoices: listing and the three kinds
 * of insertion go through account()->invoices(), while removal deletes the object through the
 * managed object context. Created and selected entities are collected in call order for a test to
 * inspect.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <gtest/gtest.h>

SentInvoicesListModule::SentInvoicesListModule(QKAccount *account, bool yearBased)
    : QKListBasedModule(account, nullptr, QStringLiteral("QKSentInvoicesModule"))
    , m_yearBased(yearBased)
{ }

const QMetaObject *SentInvoicesListModule::entityClass() const
{
    return &QKSentInvoice::staticMetaObject;
}

// Builds a new list on each call, so a list obtained earlier does not follow later changes.
QList<QKObject *> SentInvoicesListModule::allItems() const
{
    QList<QKObject *> items;
    for (QKSentInvoice *invoice : account()->invoices()->sentInvoices())
        items.append(invoice);
    return items;
}

// The entity must be a QKSentInvoice, the class entityClass() reports; for another class
// qobject_cast yields null.
void SentInvoicesListModule::prepareAndInsertEntity(QKObject *entity)
{
    account()->invoices()->addSentInvoice(qobject_cast<QKSentInvoice *>(entity));
}

void SentInvoicesListModule::prepareAndInsertDuplicatedEntity(QKObject *entity)
{
    account()->invoices()->addSentInvoice(qobject_cast<QKSentInvoice *>(entity));
}

void SentInvoicesListModule::insertImportedEntity(QKObject *entity)
{
    account()->invoices()->addSentInvoice(qobject_cast<QKSentInvoice *>(entity));
}

void SentInvoicesListModule::removeEntity(QKObject *entity)
{
    // A failed deletion is reported as a test failure without ending the test.
    const QKError error = account()->managedObjectContext()->deleteObject(entity);
    EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
}

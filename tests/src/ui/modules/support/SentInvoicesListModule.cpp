/*
 * Gives the tests a small list module and an account to run it on. The account sits in a store
 * inside a temporary folder, and the module reads its items from the account's sent invoices and
 * adds or deletes them there. An invoice added straight to the account is therefore found by
 * allItems as well.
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

QList<QKObject *> SentInvoicesListModule::allItems() const
{
    // Copied one by one, since a list of invoice pointers does not convert to a list of QKObject
    // pointers.
    QList<QKObject *> items;
    for (QKSentInvoice *invoice : account()->invoices()->sentInvoices())
        items.append(invoice);
    return items;
}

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
    // Deleted through the context, and a failure is reported without ending the test.
    const QKError error = account()->managedObjectContext()->deleteObject(entity);
    EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
}

ModuleTestAccount::ModuleTestAccount()
    : m_context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
{
    const QKError error = m_context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite")));
    EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
    m_account = QKAccountStore::insertNewAccount(m_context.get(), QStringLiteral("en"));
}

// Defined here, where the context is a complete type, as its unique_ptr needs; the header just
// declares it. The context is destroyed before the folder that holds its file.
ModuleTestAccount::~ModuleTestAccount() = default;

QKSentInvoice *ModuleTestAccount::addInvoice(
    const QString &itemID, int year, const QString &text, const QDate &sentDate)
{
    auto *invoice = new QKSentInvoice(m_account);
    if (sentDate.isValid())
        invoice->setSentDate(sentDate);
    // Set after the date, so the given year stands even where the two differ.
    invoice->setYear(year);
    invoice->setItemID(itemID);
    invoice->setText(text);
    m_account->invoices()->addSentInvoice(invoice);
    return invoice;
}

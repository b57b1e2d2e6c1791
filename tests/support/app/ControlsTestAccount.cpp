/*
 * Opens a SQLite store inside a temporary folder, puts a new account into it and adds sent
 * invoices straight to that account's list.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include <gtest/gtest.h>

ControlsTestAccount::ControlsTestAccount()
    : m_context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
{
    const QKError error = m_context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite")));
    EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
    m_account = QKAccountStore::insertNewAccount(m_context.get(), QStringLiteral("en"));
}

// Members are destroyed in reverse order of declaration, so the context goes before the folder
// holding its store file is removed.
ControlsTestAccount::~ControlsTestAccount() = default;

QKSentInvoice *ControlsTestAccount::addInvoice(
    const QString &itemID, int year, const QString &text, const QDate &sentDate)
{
    auto *invoice = new QKSentInvoice(m_account);
    // An omitted date is a null QDate, hence not valid, and setSentDate() is not called.
    if (sentDate.isValid())
        invoice->setSentDate(sentDate);
    invoice->setYear(year);
    invoice->setItemID(itemID);
    invoice->setText(text);
    m_account->invoices()->addSentInvoice(invoice);
    return invoice;
}

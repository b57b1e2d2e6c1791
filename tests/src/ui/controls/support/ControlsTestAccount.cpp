/*
 * Opens a store file in the temporary folder and inserts an English account into it; the context
 * has to be open before the account is created.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAccountStore.h"

#include <gtest/gtest.h>

ControlsTestAccount::ControlsTestAccount()
    : m_context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
{
    const QKError error = m_context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite")));
    EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
    m_account = QKAccountStore::insertNewAccount(m_context.get(), QStringLiteral("en"));
}

ControlsTestAccount::~ControlsTestAccount() = default;

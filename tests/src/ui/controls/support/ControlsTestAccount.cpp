#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAccountStore.h"

ControlsTestAccount::ControlsTestAccount()
    : m_context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
{
    m_context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite")));
    m_account = QKAccountStore::insertNewAccount(m_context.get(), QStringLiteral("en"));
}

ControlsTestAccount::~ControlsTestAccount() = default;

#pragma once

#include "FimboCore/documents/QKAccountSynchronizationType.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QString>
#include <QUrl>

#include <memory>

class QKAccount;
class QKDocumentManager;
class QKManagedObjectContext;
class QKManagedObjectModel;

// Opening and creating an account's store: the model of every entity of an account, the
// account object of a store, and new accounts with their prepopulated preferences.
class QKAccountStore
{
public:
    // Raise whenever an entity gains attributes, relationships or sub-entities.
    static constexpr int ModelVersion = 2;

    // Every entity an account store holds.
    static const QKManagedObjectModel &model();

    // A context with the store at `storePath` open and its account found. A store without an
    // account gives "QKAccountDocumentError" code 0.
    static QKResult<std::unique_ptr<QKManagedObjectContext>> openStore(const QString &storePath);

    // A new account in `context` (which holds none yet): every container, the preferences
    // prepopulated for `language` ("cs" Czech, anything else English). Not saved.
    static QKAccount *insertNewAccount(QKManagedObjectContext *context, const QString &language);

    // Creates the store at `storePath` with a new account and the hash of `password` ("" means
    // none), saves it and closes it. A file already there is refused.
    static QKError createStore(const QString &storePath, const QString &password, const QString &language);

    // Makes `manager` create the store of every new account (with the interface language) and
    // check, read-only, that what a backup, restore or import brings in opens as an account.
    static void installNewAccountInitializer(QKDocumentManager *manager);

private:
    // "cs" when the interface is Czech, else "en".
    static QString newAccountLanguage();
};

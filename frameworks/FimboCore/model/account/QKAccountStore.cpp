/*
 * Creates, opens and checks the store files of accounts. All paths use the one model built by
 * makeModel, which lists the entity classes a store can hold. createStore opens a new file, lets
 * insertNewAccount build the account with its preferences, sets the password and saves. openStore
 * and the verifier accept a file just when QKAccount::accountInManagedObjectContext finds an
 * account in it. installNewAccountInitializer hands creation and verification to the document
 * manager as callbacks, which turn a document folder's URL into the path of its store.
 */
#include "FimboCore/model/account/QKAccountStore.h"

#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "FimboCore/store/QKSQLiteStore.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"

#include <QFileInfo>

#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKCashflowType.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseSubtype.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeSubtype.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/model/preferences/QKTaxDefinition.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKCustomFieldElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"

namespace {

// Registers the entity classes with the model under ModelVersion. A new persistent class needs its
// own line here, ahead of finish().
std::unique_ptr<QKManagedObjectModel> makeModel()
{
    auto model = std::make_unique<QKManagedObjectModel>(QKAccountStore::ModelVersion);
    model->addEntity<QKAccount>();
    model->addEntity<QKInvoices>();
    model->addEntity<QKCashier>();
    model->addEntity<QKAddressBook>();
    model->addEntity<QKJobOffers>();
    model->addEntity<QKContact>();
    // QKInvoice is registered beside the sent and received invoices, as are the cashflow types and
    // subtypes beside their income and expense kinds: each class is named by itself, and adding
    // one does not stand in for another.
    model->addEntity<QKInvoice>();
    model->addEntity<QKSentInvoice>();
    model->addEntity<QKReceivedInvoice>();
    model->addEntity<QKInvoiceItem>();
    model->addEntity<QKSale>();
    model->addEntity<QKAdvanceBill>();
    model->addEntity<QKCurrency>();
    model->addEntity<QKJobOffer>();
    model->addEntity<QKCashierDocument>();
    model->addEntity<QKCashierDocumentItem>();
    model->addEntity<QKCashMovement>();
    model->addEntity<QKCustomFieldValue>();
    model->addEntity<FimboCore::QKPreferences>();
    model->addEntity<QKLocalPreferences>();
    model->addEntity<QKCashflowType>();
    model->addEntity<QKIncomeType>();
    model->addEntity<QKExpenseType>();
    model->addEntity<QKCashflowSubtype>();
    model->addEntity<QKIncomeSubtype>();
    model->addEntity<QKExpenseSubtype>();
    model->addEntity<QKDocumentType>();
    model->addEntity<QKTaxDefinition>();
    model->addEntity<QKCustomField>();
    model->addEntity<QKShipping>();
    model->addEntity<QKBank>();
    model->addEntity<QKBankAccount>();
    model->addEntity<QKBankStatement>();
    model->addEntity<QKBankStatementItem>();
    model->addEntity<QKStorage>();
    model->addEntity<QKStorageItem>();
    model->addEntity<QKStorageItemChange>();
    model->addEntity<QKInvestments>();
    model->addEntity<QKInvestmentItem>();
    model->addEntity<QKDriveBook>();
    model->addEntity<QKCar>();
    model->addEntity<QKCarItem>();
    // Version 2: the print preferences with their templates; the eleven element kinds share
    // one table.
    model->addEntity<QKPrintPreferences>();
    model->addEntity<QKPrintTemplate>();
    model->addEntity<QKPrintElement>();
    model->addEntity<QKAddressElement>();
    model->addEntity<QKBoxElement>();
    model->addEntity<QKContextFieldElement>();
    model->addEntity<QKContextItemsElement>();
    model->addEntity<QKCustomFieldElement>();
    model->addEntity<QKFooterElement>();
    model->addEntity<QKHeaderElement>();
    model->addEntity<QKImageElement>();
    model->addEntity<QKLineElement>();
    model->addEntity<QKQRCodeElement>();
    model->addEntity<QKTextElement>();
    model->addEntity<QKFont>();
    // Comes after the last addEntity, since it closes the description; callers then get the model
    // through a const reference and cannot extend it.
    model->finish();
    return model;
}

} // namespace

// Built on the first call and kept until the program ends. The contexts receive its address, so it
// has to outlive them, and C++ guarantees that a local static is initialised once even when
// several threads ask at the same time.
const QKManagedObjectModel &QKAccountStore::model()
{
    static const std::unique_ptr<QKManagedObjectModel> model = makeModel();
    return *model;
}

QKResult<std::unique_ptr<QKManagedObjectContext>> QKAccountStore::openStore(const QString &storePath)
{
    // The context is owned here until it is returned, so a failed open destroys it on the way out
    // and the caller gets the error alone.
    auto context = std::make_unique<QKManagedObjectContext>(&model());
    // Checked before the open migrates anything, so a store without an account stays as it was.
    if (QKError error = context->openStore(storePath, [](QKManagedObjectContext *opened) {
            // The lookup does more than test: it also makes the account the root of the context,
            // so the caller can use context->account() after a successful open without another
            // fetch.
            return QKAccount::accountInManagedObjectContext(opened)
                ? QKError()
                : QKError(QKAccount::ErrorDomain, QKAccount::NoAccountError, Localized("The account cannot be opened."),
                    Localized("The file holds no account."));
        }))
        return error;
    return context;
}

// Does by hand what a new account needs, and in this order: the root is set first, so
// awakeFromInsert finds it in place; awakeFromInsert then creates the preferences; only after that
// is there something to prepopulate in the given language. Nothing is saved here, so the caller
// has to call save() on the context.
QKAccount *QKAccountStore::insertNewAccount(QKManagedObjectContext *context, const QString &language)
{
    auto *account = new QKAccount(context);
    context->setRootObject(account);
    account->awakeFromInsert();
    if (FimboCore::QKPreferences *preferences = account->preferences())
        preferences->prepopulate(language);
    return account;
}

QKError QKAccountStore::createStore(const QString &storePath, const QString &password, const QString &language)
{
    // Checked before openStore, because the steps below insert an account without looking for one.
    // Run on an existing store, they would add a second account to it, while a store is meant to
    // hold exactly one.
    if (QFileInfo::exists(storePath))
        return QKError(QKAccount::ErrorDomain, QKAccount::NoAccountError, Localized("The account cannot be created."),
            Localized("A file of that name already exists."));
    auto context = std::make_unique<QKManagedObjectContext>(&model());
    // Opened without the account check that openStore(storePath) above passes along: a new store
    // has no account yet and would be refused.
    if (QKError error = context->openStore(storePath))
        return error;
    QKAccount *account = insertNewAccount(context.get(), language);
    // Set before the only save, so a protected account is never written without its hash. An empty
    // password is accepted and gives an account without protection.
    if (QKError error = account->setPassword(password))
        return error;
    // Until this call the account exists just in the context; the result of the save is the result
    // of the whole creation.
    return context->save();
}

// Only the start of the identifier counts, so "cs" and "cs_CZ" both give "cs", while any other
// language, such as "de", gives "en".
QString QKAccountStore::newAccountLanguage()
{
    return QKLocalizationCenter::shared().localizationIdentifier().startsWith(QLatin1String("cs"))
        ? QStringLiteral("cs")
        : QStringLiteral("en");
}

// Neither callback captures anything from this call: they work from their arguments and static
// functions, so the manager may keep them as long as it likes.
void QKAccountStore::installNewAccountInitializer(QKDocumentManager *manager)
{
    manager->setNewAccountInitializer(
        [](const QUrl &folderURL, const QString &, const QString &password, QKAccountSynchronizationType) {
            // The manager passes the folder of the document, while createStore expects the store
            // file inside it; the verifier below makes the same conversion, so both look at the
            // same file.
            const QString storePath = QKDocumentManager::persistentStoreURLForDocumentURL(folderURL).toLocalFile();
            return createStore(storePath, password, newAccountLanguage());
        });
    // What a backup, restore or import brings in must open as the account document opens it.
    manager->setAccountVerifier([](const QUrl &folderURL) -> QKError {
        const QString storePath = QKDocumentManager::persistentStoreURLForDocumentURL(folderURL).toLocalFile();
        // Made up front because two checks return it: the one on the file itself and the one on
        // its content. The inner function takes its own copy.
        const QKError noAccount(QKAccount::ErrorDomain, QKAccount::NoAccountError,
            Localized("The account cannot be opened."), Localized("Failed to find an account object in document."));
        const QFileInfo store(storePath);
        // isFile() follows symbolic links and is true for a link to a file, so links need the
        // separate test. A missing store or a directory in its place fails the first one.
        if (!store.isFile() || store.isSymLink())
            return noAccount;
        // Uses the same model and account lookup as openStore, so the two agree on what counts as
        // an account. The inner function runs on the context that verify passes to it.
        return QKSQLiteStore::verify(storePath, &model(), [noAccount](QKManagedObjectContext *context) {
            return QKAccount::accountInManagedObjectContext(context) ? QKError() : noAccount;
        });
    });
}

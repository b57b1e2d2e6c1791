#pragma once

#include "FimboCore/documents/QKAccountPromise.h"
#include "FimboCore/documents/QKAccountSynchronizationType.h"
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class QFileSystemWatcher;
class QKDocument;
class QKDocumentController;
class QKDocumentManagerDelegate;

// The registry of account folders ("<name>.fimboaccount" under baseURL()) and every file
// operation on them. Each operation works on the whole folder and replaces by writing beside and
// renaming, so a failure leaves the account as it was; refusals change nothing. An account that
// is open in a document is not renamed, removed, restored, backed up or moved to another kind of
// synchronisation: its store is in use. Main thread only.
// Accounts synchronised through Dropbox live in the Dropbox manager's mirror folder, the others
// in baseURL(). As the delegate of the synchronisation managers the manager also lists the
// accounts they find in their mirror folders, with the manager's synchronisation type.
class QKDocumentManager : public QObject, public QKApplicationSyncManagerDelegate
{
    Q_OBJECT

public:
    static const QString ErrorDomain;
    enum ErrorCode {
        InvalidNameError = 1,
        NameExistsError = 2,
        MissingAccountError = 3,
        FileOperationError = 4,
        InvalidSynchronizationTypeError = 5,
        PasswordNotStoredError = 6,
        NotAnAccountError = 7,
        AccountInitializationError = 8,
        AccountOpenError = 9,
        DestinationExistsError = 10,
        SynchronizationUnavailableError = 11,
    };

    // Prepares a new account in its folder before the folder is put in place: creates the store
    // at persistentStoreURLForDocumentURL(folderURL) with the account, its first data and the
    // hash of the password ("" means no password), and closes the store again. The folder is
    // still under a temporary name; an error undoes the whole creation.
    using NewAccountInitializer = std::function<QKError(
        const QUrl &folderURL, const QString &name, const QString &password, QKAccountSynchronizationType type)>;

    // Opens the account in a folder as opening its document would, with every check that open
    // makes (a sound store that holds the account), and answers why it cannot be used. It may
    // write to the store as that open does (a migration): the manager hands it only its own
    // copies, never the user's folder or an account.
    using AccountVerifier = std::function<QKError(const QUrl &folderURL)>;

    static QKDocumentManager *sharedManager();

    // $XDG_DATA_HOME/Fimbo/Accounts.
    static QUrl defaultBaseURL();

    // A manager of the account folders in baseURL, opening them through the given controller
    // (the shared one when none is given).
    explicit QKDocumentManager(
        const QUrl &baseURL, QKDocumentController *documentController = nullptr, QObject *parent = nullptr);
    ~QKDocumentManager() override;

    QUrl baseURL() const { return m_baseURL; }

    // The known accounts sorted by name; the folder is scanned on first use.
    QList<QKAccountPromisePtr> accountPromises();
    // The registered promise of an account folder (a trailing slash does not matter), or null.
    QKAccountPromisePtr accountPromiseForURL(const QUrl &url);

    // Reads the folder again and reports accounts that appeared or disappeared. Runs by itself
    // when the folder changes.
    void scanForAccounts();

    QKDocumentManagerDelegate *delegate() const;
    void setDelegate(QKDocumentManagerDelegate *delegate);

    void setNewAccountInitializer(NewAccountInitializer initializer);
    // Without a verifier nothing can be checked, so restore, import and backup are refused.
    void setAccountVerifier(AccountVerifier verifier);

    // The account-name rule of new accounts, renaming and imports. A name is refused
    // (InvalidNameError) when it is empty or blank, begins with ".", holds anything but letters,
    // marks, digits, spaces, "-", "." and "_", holds what would not be shown as typed (a lone
    // surrogate, a direction override, an invisible letter, a leading mark), or is too long for a
    // folder name; and (NameExistsError) when one of existingAccounts has it, ignoring letter
    // case and canonically equivalent spellings. Nothing is trimmed.
    static QKError validateAccountName(const QString &name, const QList<QKAccountPromisePtr> &existingAccounts = {});

    // Hands the account's folder to the document controller.
    QKResult<QKDocument *> openAccountPromise(const QKAccountPromisePtr &promise);

    // Creates "<name>.fimboaccount" with new metadata, prepared by the new-account initializer.
    // Without an initializer only the folder is made, and a password is refused rather than lost.
    // A Dropbox account is made in the mirror and handed to the Dropbox manager to upload;
    // without that manager (Dropbox not authorised) it is refused.
    QKResult<QKAccountPromisePtr> createAccount(
        const QString &name, const QString &password, QKAccountSynchronizationType synchronizationType);

    // Renames the whole folder; reports the old promise removed and the new one found.
    QKResult<QKAccountPromisePtr> renameAccountPromise(const QKAccountPromisePtr &promise, const QString &name);

    // Deletes the whole folder; it is first moved aside, so a failure leaves the account intact.
    QKError removeAccountPromise(const QKAccountPromisePtr &promise);

    // Changes the account's synchronisation type, and moves the account where the type keeps it:
    // into the Dropbox mirror (handed to the Dropbox manager, which uploads it) or out of it into
    // baseURL() (the server's copy stays). A move copies the folder under a hidden name beside
    // its destination, renames the copy into place and only then removes the original, so a
    // failure leaves the account where and as it was. Answers the account's promise afterwards,
    // a new one when it moved.
    QKResult<QKAccountPromisePtr> setSynchronizationType(
        QKAccountSynchronizationType synchronizationType, const QKAccountPromisePtr &promise);

    // Copies the account to destinationURL. What is there is replaced only when it is an earlier
    // backup of the same account (the same document identifier), and only once the copy is
    // complete and opens as an account; anything else there is refused (DestinationExistsError).
    // Never writes into or over the folder of accounts or an account.
    QKError backupAccountPromise(const QKAccountPromisePtr &promise, const QUrl &destinationURL);
    // Replaces the account's folder by a copy of sourceURL, swapped in once the copy is complete
    // and opens as an account; a source that does not is refused (NotAnAccountError) untouched.
    QKError restoreAccountPromise(const QKAccountPromisePtr &promise, const QUrl &sourceURL);
    // Copies an account folder into baseURL under its own name, which must pass the name rule
    // (NameExistsError when an account has it); the copy must open as an account.
    QKResult<QKAccountPromisePtr> importAccount(const QUrl &sourceURL);

    // The SQLite store inside an account folder.
    static QUrl persistentStoreURLForDocumentURL(const QUrl &documentURL);

    // The back end that synchronises accounts of the type: none for no synchronisation and for
    // iCloud (not available here), the Dropbox manager (none while unauthorised).
    QKApplicationSyncManager *applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType type) const;
    // How this manager reaches its Dropbox manager; the shared registered getter when none is set.
    void setDropboxSyncManagerGetter(QKDropboxSyncManagerGetter getter);

    void applicationSyncManagerDidFindNewDocuments(
        QKApplicationSyncManager *manager, const QList<QUrl> &documentURLs) override;
    void applicationSyncManagerDidLoseDocuments(
        QKApplicationSyncManager *manager, const QList<QUrl> &documentURLs) override;

signals:
    void accountFound(const QKAccountPromisePtr &promise);
    void accountRemoved(const QKAccountPromisePtr &promise);
    void synchronizationTypeChanged(const QKAccountPromisePtr &promise);

private:
    QString basePath() const;
    QString folderPathForName(const QString &name) const;
    // The folder that accounts of the type live in; empty while its service is not available.
    QString folderForSynchronizationType(QKAccountSynchronizationType type) const;
    bool isMirrorLeftover(const QString &path, const QString &documentIdentifier);
    QKResult<QKAccountPromisePtr> moveAccount(
        const QKAccountPromisePtr &promise, const QString &folder, QKAccountSynchronizationType type);
    void handToSynchronizationManager(QKAccountSynchronizationType type, const QString &path) const;
    void removeLeftoversOnce(const QString &folder);
    void listMirrorAccountsWithStores();
    QKError ensureBaseFolder() const;
    void ensureScanned();
    QKError refuseIfOpen(const QKAccountPromisePtr &promise) const;
    QKError checkNameIsFree(const QString &name, const QString &existsMessage) const;
    QKError verifyAccountCopy(const QString &copyPath) const;
    bool isEarlierBackup(const QString &path, const QKAccountPromisePtr &promise) const;
    QKAccountPromisePtr registeredPromise(const QKAccountPromisePtr &promise);
    void giveFreshIdentifierIfShared(const QString &folderPath, const QString &ownPath);
    void addPromise(const QKAccountPromisePtr &promise);
    void removePromise(const QKAccountPromisePtr &promise);
    void removeLeftovers(const QString &folder) const;
    void watchBaseFolder();

    QUrl m_baseURL;
    QPointer<QKDocumentController> m_documentController;
    QList<QKAccountPromisePtr> m_promises;
    bool m_scanned = false;
    bool m_scanning = false;
    QKDocumentManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    NewAccountInitializer m_newAccountInitializer;
    AccountVerifier m_accountVerifier;
    QFileSystemWatcher *m_watcher = nullptr;
    QKDropboxSyncManagerGetter m_dropboxSyncManagerGetter;
    QSet<QString> m_cleanedFolders;
    // Folders a synchronisation manager reported that hold no store yet (still downloading, or
    // the shell of an account moved out): listed once their store arrives.
    QSet<QString> m_mirrorFoldersWithoutStore;
    QList<QPointer<QKApplicationSyncManager>> m_watchedSyncManagers;
};

/*
 * Runs account folders through their whole life: creating, scanning, renaming, removing, backup,
 * restore, import, opening and moves between local storage and Dropbox. A manager works on one
 * base folder under a temporary root and reports to a recording delegate, so tests compare events
 * as well as files. Most refusals are proven by comparing the folders before and after. Tests that
 * check stores call useAccountStores() first; without it a new account is a folder with metadata
 * only. The last tests add a mirror folder and a recording synchronisation manager.
 */
#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/documents/QKAccountMetadata.h"
#include "FimboCore/documents/QKDocument.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "FimboCore/documents/QKDocumentManagerDelegate.h"
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKSQLiteStore.h"
#include "QKCore/QKApplicationSyncManager.h"

#include "FimboTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

// Keeps the calls as text in the order they came, so one comparison checks kind, account and
// order. It is a QObject as well, and DelegateThatIsGoneIsNotCalled expects the manager to notice
// when such a delegate is destroyed.
class RecordingDelegate : public QObject, public QKDocumentManagerDelegate
{
public:
    QStringList events;

    void documentManagerFoundAccount(QKDocumentManager *, const QKAccountPromisePtr &promise) override
    {
        events.append(QStringLiteral("found:") + promise->name());
    }
    void documentManagerRemovedAccount(QKDocumentManager *, const QKAccountPromisePtr &promise) override
    {
        events.append(QStringLiteral("removed:") + promise->name());
    }
};

// Reads and writes nothing and reports success, so an account can be opened without a store in its
// folder.
class PlainDocument : public QKDocument
{
protected:
    QKError readDocument() override { return QKError(); }
    QKError writeDocument() override { return QKError(); }
};

// Replaces an existing file. The assertion leaves only this function, so a test goes on after a
// failure here, though it is marked as failed.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A file that cannot be opened reads as empty, so an empty result alone does not prove that the
// file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every item under a folder, hidden ones and links included, with the bytes of each file: two
// equal snapshots mean nothing there was touched.
QMap<QString, QByteArray> snapshot(const QString &path)
{
    QMap<QString, QByteArray> items;
    QDirIterator it(
        path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString item = it.next();
        const QFileInfo info = it.fileInfo();
        // Keys are relative to the folder, so snapshots of two different folders, such as an
        // account and its backup, can be compared with each other.
        const QString key = QDir(path).relativeFilePath(item);
        // Links are tested first because isDir() looks through them: a link to a folder would
        // otherwise be recorded as a folder, and swapping one for the other would go unnoticed.
        if (info.isSymLink())
            items.insert(key, "link to " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            items.insert(key, "folder");
        else
            items.insert(key, readFile(item));
    }
    return items;
}

// A store SQLite reads but whose pages are overwritten past the first.
QByteArray damagedStore(const QByteArray &store)
{
    QByteArray damaged = store;
    // Leaves the first 4096 bytes alone, then changes three bytes at every 1024th. A store of
    // 12,288 bytes is hit at 8 places, from 4096 to 11,264. The condition keeps i + 5 inside the
    // array, and a store of little more than 4096 bytes would come back unchanged.
    for (qsizetype i = 4096; i + 5 < damaged.size(); i += 1024)
        damaged[i] = char(0xff), damaged[i + 1] = char(0x7f), damaged[i + 5] = char(0x13);
    return damaged;
}

// A synchronisation service that only records what it is handed.
class RecordingSyncManager : public QKApplicationSyncManager
{
public:
    using QKApplicationSyncManager::QKApplicationSyncManager;
    void didUpdateFile(const QUrl &url) override { updated.append(url); }
    QList<QUrl> updated;
};

class QKDocumentManagerTest : public ::testing::Test
{
protected:
    // The accounts folder is a subfolder of the temporary root. Tests can therefore put backups
    // and foreign folders beside it and still cover everything with one snapshot of the root.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_base = m_root.path() + QStringLiteral("/Accounts");
        m_controller.setDocumentClass([] { return new PlainDocument(); });
        m_manager = makeManager();
    }

    // Called again within a test, it gives a second manager over the same folder, which stands for
    // a later run of the application. Both report to the same delegate.
    std::unique_ptr<QKDocumentManager> makeManager()
    {
        auto manager = std::make_unique<QKDocumentManager>(QUrl::fromLocalFile(m_base), &m_controller);
        manager->setDelegate(&m_delegate);
        return manager;
    }

    // Passes no password, because without an initializer to store it a password is refused. A
    // failure is recorded and gives a null promise.
    QKAccountPromisePtr create(
        const QString &name, QKAccountSynchronizationType type = QKAccountSynchronizationType::None)
    {
        const QKResult<QKAccountPromisePtr> result = m_manager->createAccount(name, QString(), type);
        EXPECT_TRUE(result.ok()) << name.toStdString() << ": " << result.error().debugDescription().toStdString();
        return result.ok() ? *result : QKAccountPromisePtr();
    }

    // Accounts with real stores, checked as the application checks them.
    void useAccountStores() { QKAccountStore::installNewAccountInitializer(m_manager.get()); }

    QString folder(const QString &name) const
    {
        return m_base + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
    }

    // Everything in the accounts folder, hidden items included: leftovers show up here.
    QStringList baseEntries() const
    {
        return QDir(m_base).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QStringList names()
    {
        QStringList result;
        for (const QKAccountPromisePtr &promise : m_manager->accountPromises())
            result.append(promise->name());
        return result;
    }

    // The order matters when the fixture is torn down: members go in reverse, so the manager is
    // destroyed while the delegate and the controller it points to still exist, and the folder is
    // deleted last.
    QTemporaryDir m_root {FimboTest::temporaryRoot() + QStringLiteral("/manager-XXXXXX")};
    QString m_base;
    QKDocumentController m_controller;
    RecordingDelegate m_delegate;
    std::unique_ptr<QKDocumentManager> m_manager;
};

} // namespace

TEST(QKDocumentManagerPaths, AccountsLiveUnderTheDataFolder)
{
    // The default folder follows XDG_DATA_HOME, so the expected path is built from the variable
    // and not written out.
    const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Fimbo/Accounts");
    EXPECT_EQ(QKDocumentManager::defaultBaseURL().toLocalFile(), expected);
    EXPECT_EQ(QKDocumentManager::sharedManager()->baseURL().toLocalFile(), expected);
    // The trailing slash of the folder's address must not be doubled in front of the store's name.
    EXPECT_EQ(
        QKDocumentManager::persistentStoreURLForDocumentURL(QUrl::fromLocalFile(QStringLiteral("/a/B.fimboaccount/"))),
        QUrl::fromLocalFile(QStringLiteral("/a/B.fimboaccount/Document.sqlite")));
}

TEST_F(QKDocumentManagerTest, CreateMakesAFolderWithLastingMetadata)
{
    // The name itself ends in a dot and contains others, so the folder is called "Firma
    // s.r.o..fimboaccount". Reading the name back must strip just the suffix and not cut at the
    // first dot.
    const QKAccountPromisePtr promise = create(QStringLiteral("Firma s.r.o."), QKAccountSynchronizationType::ICloud);
    ASSERT_TRUE(promise);
    EXPECT_EQ(promise->name(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(promise->path(), folder(QStringLiteral("Firma s.r.o.")));
    EXPECT_TRUE(QFileInfo(promise->path()).isDir());
    EXPECT_FALSE(QUuid::fromString(promise->documentIdentifier()).isNull());
    EXPECT_EQ(promise->synchronizationType(), QKAccountSynchronizationType::ICloud);
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("found:Firma s.r.o.")});
    // Hidden items are listed too, so this also shows that no working folder is left beside the
    // new account.
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Firma s.r.o..fimboaccount")});

    // A later run reads the same identity back from the folder.
    auto later = makeManager();
    const QList<QKAccountPromisePtr> promises = later->accountPromises();
    ASSERT_EQ(promises.size(), 1);
    EXPECT_EQ(promises.first()->documentIdentifier(), promise->documentIdentifier());
    EXPECT_EQ(promises.first()->synchronizationType(), QKAccountSynchronizationType::ICloud);
}

TEST_F(QKDocumentManagerTest, AccountNamesThatAreRefusedOrAccepted)
{
    // These two are here to be collided with. Their events are cleared, so the list compared at
    // the end holds only what the cases cause.
    create(QStringLiteral("Café"));
    create(QStringLiteral("Firma"));
    m_delegate.events.clear();

    struct Case
    {
        QString name;
        int code; // 0: accepted
    };
    // The long name is refused for its folder: 250 letters and the 13 characters of
    // ".fimboaccount" make 263, more than the 255 bytes a Linux file name may have. The accepted
    // names show that the rule is not simply letters and digits: dots inside, a leading dash, a
    // trailing blank and the combining signs of Devanagari all pass.
    const QList<Case> cases = {
        {QString(), QKDocumentManager::InvalidNameError},
        {QStringLiteral(".hidden"), QKDocumentManager::InvalidNameError},
        {QStringLiteral(".."), QKDocumentManager::InvalidNameError},
        {QStringLiteral("a/b"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("a\\b"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("tab\there"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("line\nbreak"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("x"), QKDocumentManager::InvalidNameError},
        {QString(250, QLatin1Char('x')), QKDocumentManager::InvalidNameError},
        {QStringLiteral("   "), QKDocumentManager::InvalidNameError},
        {QStringLiteral("a:b"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Účty \U0001F600"), QKDocumentManager::InvalidNameError},
        // Names that would show as something else: a direction override, a joiner, an
        // invisible letter, a mark with nothing to sit on, and lone surrogates, which reach the
        // disk as U+FFFD so that folder and name differ.
        {QStringLiteral("Firma\u202E.exe"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Fir\u200Dma"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Firma\u3164"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("\u0301Firma"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Firma") + QChar(0xD800), QKDocumentManager::InvalidNameError},
        {QChar(0xDC00) + QStringLiteral("Firma"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Café"), QKDocumentManager::NameExistsError},
        // The same name spelt with a combining accent, in other letter case, with a ligature.
        {QStringLiteral("Cafe\u0301"), QKDocumentManager::NameExistsError},
        {QStringLiteral("café"), QKDocumentManager::NameExistsError},
        {QStringLiteral("FIRMA"), QKDocumentManager::NameExistsError},
        {QStringLiteral("\uFB01rma"), QKDocumentManager::NameExistsError},
        {QStringLiteral("Firma s.r.o."), 0},
        {QStringLiteral("हिन्दी"), 0},
        {QStringLiteral("Účetnictví 2024"), 0},
        {QStringLiteral("-dash_under"), 0},
        {QStringLiteral("a.b"), 0},
        {QStringLiteral("trailing "), 0},
    };
    QStringList expectedEvents;
    for (const Case &c : cases) {
        // Taken anew for each case, because the accepted names add folders as the loop goes on.
        const QStringList before = baseEntries();
        const QKResult<QKAccountPromisePtr> result
            = m_manager->createAccount(c.name, QString(), QKAccountSynchronizationType::None);
        if (c.code == 0) {
            EXPECT_TRUE(result.ok()) << c.name.toStdString();
            EXPECT_TRUE(QFileInfo(folder(c.name)).isDir()) << c.name.toStdString();
            expectedEvents.append(QStringLiteral("found:") + c.name);
            continue;
        }
        ASSERT_FALSE(result.ok()) << c.name.toStdString();
        EXPECT_EQ(result.error().code(), c.code) << c.name.toStdString();
        EXPECT_EQ(result.error().domain(), QKDocumentManager::ErrorDomain);
        EXPECT_FALSE(result.error().localizedDescription().isEmpty());
        EXPECT_EQ(baseEntries(), before) << c.name.toStdString();
    }
    // Only the accepted names were announced, each once and in order; a refused one causes no
    // event.
    EXPECT_EQ(m_delegate.events, expectedEvents);
}

TEST_F(QKDocumentManagerTest, NewAccountInitializerPreparesTheFolderBeforeItAppears)
{
    QString seenFolder;
    QString seenPassword;
    // The initializer is called in the middle of createAccount(): the metadata is already written,
    // but the folder still has a temporary name and has not been announced. Returning an empty
    // error lets the creation go on to the final name.
    m_manager->setNewAccountInitializer(
        [&](const QUrl &folderURL, const QString &name, const QString &password, QKAccountSynchronizationType type) {
            seenFolder = folderURL.toLocalFile();
            seenPassword = password;
            EXPECT_EQ(name, QStringLiteral("Books"));
            EXPECT_EQ(type, QKAccountSynchronizationType::ICloud);
            EXPECT_TRUE(QKAccountMetadata::read(seenFolder).ok());
            EXPECT_TRUE(m_delegate.events.isEmpty()) << "nobody hears of the account before it is complete";
            writeFile(QKDocumentManager::persistentStoreURLForDocumentURL(folderURL).toLocalFile(), "store");
            return QKError();
        });

    const QKResult<QKAccountPromisePtr> result = m_manager->createAccount(
        QStringLiteral("Books"), QStringLiteral("secret"), QKAccountSynchronizationType::ICloud);
    ASSERT_TRUE(result.ok()) << result.error().debugDescription().toStdString();
    EXPECT_EQ(seenPassword, QStringLiteral("secret"));
    // The folder is prepared under a name that starts with a dot. Scanning passes such folders
    // over, so a half-made account is not listed.
    EXPECT_TRUE(QFileInfo(seenFolder).fileName().startsWith(QLatin1Char('.')));
    // What the initializer wrote under the temporary name has moved along to the final one.
    EXPECT_EQ(readFile(folder(QStringLiteral("Books")) + QStringLiteral("/Document.sqlite")), QByteArray("store"));
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
    // The password is the initializer's to hash into the store; the metadata never holds it.
    EXPECT_FALSE(readFile(QKAccountMetadata::filePathInFolder((*result)->path())).contains("secret"));
}

TEST_F(QKDocumentManagerTest, FailedCreationLeavesNothingBehind)
{
    // A password without anyone to store it is refused, not dropped.
    const QKResult<QKAccountPromisePtr> noStore
        = m_manager->createAccount(QStringLiteral("A"), QStringLiteral("secret"), QKAccountSynchronizationType::None);
    ASSERT_FALSE(noStore.ok());
    EXPECT_EQ(noStore.error().code(), QKDocumentManager::PasswordNotStoredError);

    const QKError storeError(
        QStringLiteral("QKStoreErrorDomain"), 3, QStringLiteral("The store could not be created."));
    // Fails after writing part of a store, so the manager has something to clear away.
    m_manager->setNewAccountInitializer(
        [&](const QUrl &folderURL, const QString &, const QString &, QKAccountSynchronizationType) {
            writeFile(folderURL.toLocalFile() + QStringLiteral("/Document.sqlite"), "half a store");
            return storeError;
        });
    const QKResult<QKAccountPromisePtr> failed
        = m_manager->createAccount(QStringLiteral("A"), QStringLiteral("secret"), QKAccountSynchronizationType::None);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), QKDocumentManager::AccountInitializationError);
    // The manager reports an error of its own and keeps the initializer's inside it, so the real
    // cause is not lost.
    EXPECT_EQ(failed.error().underlyingError(), storeError);

    // The final rename meets a folder that appeared meanwhile: the newcomer is left untouched.
    m_manager->setNewAccountInitializer(
        [&](const QUrl &, const QString &, const QString &, QKAccountSynchronizationType) {
            // The initializer runs after the name was found free and before the final rename,
            // which makes it the place to let a folder of that name appear in between. The file
            // put inside shows whether the folder was replaced.
            QDir().mkpath(folder(QStringLiteral("A")));
            writeFile(folder(QStringLiteral("A")) + QStringLiteral("/mine"), "other");
            return QKError();
        });
    const QKResult<QKAccountPromisePtr> clash
        = m_manager->createAccount(QStringLiteral("A"), QString(), QKAccountSynchronizationType::None);
    ASSERT_FALSE(clash.ok());
    EXPECT_EQ(clash.error().code(), QKDocumentManager::NameExistsError);
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("A.fimboaccount")});
    EXPECT_EQ(
        QDir(folder(QStringLiteral("A"))).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("mine")});
    EXPECT_TRUE(m_delegate.events.isEmpty());
}

TEST_F(QKDocumentManagerTest, RenameMovesTheWholeFolder)
{
    const QKAccountPromisePtr old = create(QStringLiteral("Old"));
    create(QStringLiteral("Other"));
    // Any bytes will do for a store here, as renaming moves the folder without opening it.
    writeFile(old->path() + QStringLiteral("/Document.sqlite"), "books");
    m_delegate.events.clear();

    const QKResult<QKAccountPromisePtr> renamed = m_manager->renameAccountPromise(old, QStringLiteral("New"));
    ASSERT_TRUE(renamed.ok()) << renamed.error().debugDescription().toStdString();
    EXPECT_EQ((*renamed)->name(), QStringLiteral("New"));
    // The identity lives in the folder's metadata and moves with it, so a renamed account is still
    // the same account.
    EXPECT_EQ((*renamed)->documentIdentifier(), old->documentIdentifier());
    EXPECT_EQ(readFile(folder(QStringLiteral("New")) + QStringLiteral("/Document.sqlite")), QByteArray("books"));
    EXPECT_FALSE(QFileInfo::exists(old->path()));
    // A rename is told as a removal followed by a find, in that order. The new folder is announced
    // once and is not found a second time.
    EXPECT_EQ(m_delegate.events, (QStringList {QStringLiteral("removed:Old"), QStringLiteral("found:New")}));
    EXPECT_EQ(names(), (QStringList {QStringLiteral("New"), QStringLiteral("Other")}));
}

TEST_F(QKDocumentManagerTest, RenameRefusalsChangeNothing)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Old"));
    create(QStringLiteral("Other"));
    m_delegate.events.clear();
    const QStringList before = baseEntries();

    // "../Escape" would lead out of the accounts folder. Letter case does not make a name new, so
    // "OTHER" is taken, and renaming an account to the name it already has counts as a clash too.
    const QList<std::pair<QString, int>> cases = {
        {QString(), QKDocumentManager::InvalidNameError},
        {QStringLiteral(".hidden"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("a/b"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("../Escape"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("bell\x07"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Other"), QKDocumentManager::NameExistsError},
        {QStringLiteral("OTHER"), QKDocumentManager::NameExistsError},
        {QStringLiteral("Old"), QKDocumentManager::NameExistsError},
    };
    for (const auto &[name, code] : cases) {
        const QKResult<QKAccountPromisePtr> result = m_manager->renameAccountPromise(account, name);
        ASSERT_FALSE(result.ok()) << name.toStdString();
        EXPECT_EQ(result.error().code(), code) << name.toStdString();
    }
    EXPECT_EQ(baseEntries(), before);
    EXPECT_TRUE(m_delegate.events.isEmpty());

    // Deletes the folder behind the manager's back while the promise is still held. The rename has
    // to look at the disk and must not create the new name.
    ASSERT_TRUE(QDir(account->path()).removeRecursively());
    const QKResult<QKAccountPromisePtr> missing = m_manager->renameAccountPromise(account, QStringLiteral("Newer"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), QKDocumentManager::MissingAccountError);
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("Newer"))));
}

TEST_F(QKDocumentManagerTest, RemoveDeletesTheWholeFolder)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Gone"));
    QDir().mkpath(account->path() + QStringLiteral("/Attachments"));
    writeFile(account->path() + QStringLiteral("/Attachments/scan.pdf"), "pdf");
    m_delegate.events.clear();

    // The manager returns an error, and false stands for none. The subfolder with its file has to
    // go too, and hidden items are counted below, so nothing may be left under a temporary name.
    EXPECT_FALSE(m_manager->removeAccountPromise(account));
    EXPECT_TRUE(baseEntries().isEmpty());
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("removed:Gone")});
    EXPECT_TRUE(m_manager->accountPromises().isEmpty());

    // The promise outlives its folder; using it once more is an error and not a silent success.
    const QKError again = m_manager->removeAccountPromise(account);
    EXPECT_EQ(again.code(), QKDocumentManager::MissingAccountError);
}

TEST_F(QKDocumentManagerTest, ScanReportsAccountFoldersOnly)
{
    // Made before "A" on purpose: the names come back as A, b, External, sorted without regard to
    // letter case. Sorting by character code would put "b" last.
    create(QStringLiteral("b"));
    create(QStringLiteral("A"));
    m_delegate.events.clear();

    QDir().mkpath(folder(QStringLiteral("External")));
    // None of the next four may be listed: a hidden folder, a folder without the suffix, a plain
    // file with it, and a link, which would show account A a second time.
    QDir().mkpath(folder(QStringLiteral(".hidden")));
    QDir().mkpath(m_base + QStringLiteral("/Not an account"));
    writeFile(m_base + QStringLiteral("/Plain file.fimboaccount"), "file");
    QFile::link(folder(QStringLiteral("A")), folder(QStringLiteral("Link")));

    m_manager->scanForAccounts();
    // The two accounts made above are already known and are not announced again.
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("found:External")});
    EXPECT_EQ(names(), (QStringList {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("External")}));
    // A folder made elsewhere gets an identity of its own, kept from now on.
    const QKAccountPromisePtr external
        = m_manager->accountPromiseForURL(QUrl::fromLocalFile(folder(QStringLiteral("External")) + QLatin1Char('/')));
    ASSERT_TRUE(external);
    EXPECT_FALSE(external->documentIdentifier().isEmpty());
    // The identity must be on disk and not just in memory, or each run would give the folder a new
    // one.
    EXPECT_EQ(QKAccountMetadata::read(external->path())->documentIdentifier(), external->documentIdentifier());

    ASSERT_TRUE(QDir(folder(QStringLiteral("b"))).removeRecursively());
    m_manager->scanForAccounts();
    EXPECT_EQ(m_delegate.events.last(), QStringLiteral("removed:b"));

    // Changes in the folder are noticed without being asked.
    QDir().mkpath(folder(QStringLiteral("Dropped in")));
    // The notice arrives later, through the event loop, so the test has to run events while it
    // waits. No scan is asked for here.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bool(m_delegate.events.contains(QStringLiteral("found:Dropped in"))); }, FimboTest::patience));
}

TEST_F(QKDocumentManagerTest, FirstScanClearsLeftoversOfCutOffOperations)
{
    // Both leftovers carry a prefix of the manager's own, one a folder with contents, the other a
    // plain file. The third item is hidden as well but lacks the prefix, so being hidden is no
    // reason to delete something.
    QDir().mkpath(m_base + QStringLiteral("/.fimbo-new-1234/inner"));
    writeFile(m_base + QStringLiteral("/.fimbo-trash-5678"), "x");
    writeFile(m_base + QStringLiteral("/.keep-me"), "not ours");
    // Nothing here calls scanForAccounts(): making a manager and asking for its accounts has to be
    // enough to clear the leftovers.
    auto manager = makeManager();
    EXPECT_TRUE(manager->accountPromises().isEmpty());
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral(".keep-me")});
}

TEST_F(QKDocumentManagerTest, DelegateThatIsGoneIsNotCalled)
{
    auto delegate = std::make_unique<RecordingDelegate>();
    m_manager->setDelegate(delegate.get());
    // Destroyed without telling the manager, which must then find its pointer null instead of
    // calling into freed memory.
    delegate.reset();
    EXPECT_EQ(m_manager->delegate(), nullptr);
    // The signal does not depend on the delegate, so others still hear of the account when there
    // is none.
    QSignalSpy found(m_manager.get(), &QKDocumentManager::accountFound);
    create(QStringLiteral("Still works"));
    EXPECT_EQ(found.count(), 1);
}

TEST_F(QKDocumentManagerTest, SynchronizationTypeIsKeptInTheFolder)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Synced"));
    QSignalSpy changed(m_manager.get(), &QKDocumentManager::synchronizationTypeChanged);
    const QString identifier = account->documentIdentifier();

    // iCloud accounts stay in the folder of accounts.
    EXPECT_EQ(m_manager->setSynchronizationType(QKAccountSynchronizationType::ICloud, account).valueOr({}), account);
    // The promise the test already holds shows the new type, so those who keep it need not fetch
    // another.
    EXPECT_EQ(account->synchronizationType(), QKAccountSynchronizationType::ICloud);
    EXPECT_EQ(changed.count(), 1);
    auto later = makeManager();
    ASSERT_EQ(later->accountPromises().size(), 1);
    EXPECT_EQ(later->accountPromises().first()->synchronizationType(), QKAccountSynchronizationType::ICloud);
    EXPECT_EQ(later->accountPromises().first()->documentIdentifier(), identifier);

    // The exact bytes are kept so that the refused value below can be shown to write nothing, not
    // even the same content in another form.
    const QByteArray stored = readFile(QKAccountMetadata::filePathInFolder(account->path()));
    // The cast makes a value that is none of the types used here. It has to be refused before it
    // reaches the file, where a later run would read it back.
    const QKError invalid = m_manager->setSynchronizationType(QKAccountSynchronizationType(7), account).error();
    EXPECT_EQ(invalid.code(), QKDocumentManager::InvalidSynchronizationTypeError);
    EXPECT_EQ(readFile(QKAccountMetadata::filePathInFolder(account->path())), stored);

    // Damaged metadata is refused and left for a person to look at, never replaced with a new identity.
    writeFile(QKAccountMetadata::filePathInFolder(account->path()), "{ not json");
    const QKError damaged = m_manager->setSynchronizationType(QKAccountSynchronizationType::None, account).error();
    // The folder is still a known account, but its metadata cannot be read. Writing the new type
    // would need an identifier, and making one up would cut the account off from the one it had.
    EXPECT_EQ(damaged.code(), QKDocumentManager::FileOperationError);
    EXPECT_EQ(readFile(QKAccountMetadata::filePathInFolder(account->path())), QByteArray("{ not json"));
}

TEST_F(QKDocumentManagerTest, BackupNeverReplacesWhatIsNotAnEarlierBackupOfTheAccount)
{
    useAccountStores();
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    const QKAccountPromisePtr other = create(QStringLiteral("Other"));
    const QString outside = m_root.path() + QStringLiteral("/Outside");
    // What follows are things a user might pick by mistake as the place for a backup: a folder of
    // other files, a plain file, another account's backup and a link.
    QDir().mkpath(outside + QStringLiteral("/Photos"));
    writeFile(outside + QStringLiteral("/Photos/holiday.jpg"), "jpeg");
    writeFile(outside + QStringLiteral("/Notes.fimboaccount"), "a plain file");
    // A real account that is not this one: a backup of Other.
    ASSERT_FALSE(
        m_manager->backupAccountPromise(other, QUrl::fromLocalFile(outside + QStringLiteral("/Other.fimboaccount"))));
    QFile::link(m_base, outside + QStringLiteral("/Link.fimboaccount"));
    // Covers the whole root, so the accounts folder, both accounts and everything outside are
    // compared at once after all the attempts.
    const auto before = snapshot(m_root.path());

    // Two codes are expected. FileOperationError stands for places that touch the accounts folder,
    // or whose parent folder does not exist. DestinationExistsError stands for something present
    // outside that is not an earlier backup of this account. The case that goes through the link
    // shows that the real location counts: its path looks as if it lay outside, but leads into the
    // accounts folder.
    const struct
    {
        const char *what;
        QString destination;
        int code;
    } cases[] = {
        {"the accounts folder", m_base, QKDocumentManager::FileOperationError},
        {"the accounts folder, spelt with a trailing slash", m_base + QLatin1Char('/'),
            QKDocumentManager::FileOperationError},
        {"the folder holding the accounts folder", m_root.path(), QKDocumentManager::FileOperationError},
        {"a new name in the accounts folder", folder(QStringLiteral("Books copy")),
            QKDocumentManager::FileOperationError},
        {"another account", other->path(), QKDocumentManager::FileOperationError},
        {"the account itself", account->path(), QKDocumentManager::FileOperationError},
        {"inside the account", account->path() + QStringLiteral("/Copy.fimboaccount"),
            QKDocumentManager::FileOperationError},
        {"a link to the accounts folder", outside + QStringLiteral("/Link.fimboaccount"),
            QKDocumentManager::DestinationExistsError},
        {"through a link into the accounts folder", outside + QStringLiteral("/Link.fimboaccount/New.fimboaccount"),
            QKDocumentManager::FileOperationError},
        {"an unrelated folder", outside + QStringLiteral("/Photos"), QKDocumentManager::DestinationExistsError},
        {"a plain file", outside + QStringLiteral("/Notes.fimboaccount"), QKDocumentManager::DestinationExistsError},
        {"a backup of another account", outside + QStringLiteral("/Other.fimboaccount"),
            QKDocumentManager::DestinationExistsError},
        {"a folder that does not exist", outside + QStringLiteral("/Missing/Books.fimboaccount"),
            QKDocumentManager::FileOperationError},
    };
    for (const auto &c : cases) {
        const QKError error = m_manager->backupAccountPromise(account, QUrl::fromLocalFile(c.destination));
        EXPECT_EQ(error.code(), c.code) << c.what << ": " << error.debugDescription().toStdString();
        // Each refusal also has to carry a reason, since the code alone would not tell the user
        // which of the many causes it was.
        EXPECT_FALSE(error.localizedFailureReason().isEmpty()) << c.what;
    }
    EXPECT_EQ(snapshot(m_root.path()), before);
}

TEST_F(QKDocumentManagerTest, BackupReplacesAnEarlierBackupOnlyOnceTheNewCopyIsComplete)
{
    useAccountStores();
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    const QString backups = m_root.path() + QStringLiteral("/Backups");
    const QString backup = backups + QStringLiteral("/Books.fimboaccount");
    QDir().mkpath(backups);
    writeFile(account->path() + QStringLiteral("/notes.txt"), "first");
    ASSERT_FALSE(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)));
    // The copy is equal byte for byte, the metadata included, so the backup carries the account's
    // identity.
    EXPECT_EQ(snapshot(backup), snapshot(account->path()));
    // A file that exists only in the earlier backup. Copying over the old folder would leave it
    // there; replacing the folder whole removes it.
    writeFile(backup + QStringLiteral("/stale"), "only in the old backup");

    // The same account later: the earlier backup is replaced whole.
    writeFile(account->path() + QStringLiteral("/notes.txt"), "second");
    ASSERT_FALSE(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)));
    EXPECT_EQ(snapshot(backup), snapshot(account->path()));
    // The new copy and the old backup exist side by side for a while, so the folder is checked for
    // a leftover of either.
    EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Books.fimboaccount")});

    // A copy that cannot be completed, or an account that does not open, leaves the earlier
    // backup as it was and nothing beside it.
    const auto earlier = snapshot(backups);
    const QString store = QKDocumentManager::persistentStoreURLForDocumentURL(account->URL()).toLocalFile();
    const QByteArray goodStore = readFile(store);
    // An account holds no links, and the copy stops at one. This makes the backup fail while it is
    // being made, before the earlier one may be given up.
    QFile::link(QStringLiteral("/etc/hostname"), account->path() + QStringLiteral("/link"));
    EXPECT_EQ(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)).code(),
        QKDocumentManager::FileOperationError);
    EXPECT_EQ(snapshot(backups), earlier);
    // Removed again so that the next attempt can fail only because of the damaged store.
    QFile::remove(account->path() + QStringLiteral("/link"));

    writeFile(store, damagedStore(goodStore));
    EXPECT_EQ(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)).code(),
        QKDocumentManager::NotAnAccountError);
    EXPECT_EQ(snapshot(backups), earlier);

    // Without a way to check the account nothing is replaced.
    writeFile(store, goodStore);
    // The store is good again, so the lack of a verifier is the one reason left to refuse.
    m_manager->setAccountVerifier({});
    EXPECT_EQ(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)).code(),
        QKDocumentManager::NotAnAccountError);
    EXPECT_EQ(snapshot(backups), earlier);
}

TEST_F(QKDocumentManagerTest, RestoreSwapsInACompleteCopyOfTheSameOrAnotherAccount)
{
    useAccountStores();
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    const QString identifier = account->documentIdentifier();
    writeFile(account->path() + QStringLiteral("/notes.txt"), "current");
    const QString backup = m_root.path() + QStringLiteral("/Books.fimboaccount");
    ASSERT_FALSE(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)));
    // Changed after the backup was made, so that the restore has something visible to undo.
    writeFile(account->path() + QStringLiteral("/notes.txt"), "changed");
    m_delegate.events.clear();

    EXPECT_FALSE(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(backup)));
    EXPECT_EQ(snapshot(account->path()), snapshot(backup));
    EXPECT_EQ(account->documentIdentifier(), identifier);
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
    // The account stays the same entry in the list while its contents are swapped, so nobody is
    // told that it went or came.
    EXPECT_TRUE(m_delegate.events.isEmpty());

    // A copy without metadata keeps the identity of the account it replaces.
    QFile::remove(QKAccountMetadata::filePathInFolder(backup));
    // With the file gone the backup no longer says whose it is. The account's identity has to be
    // carried over into the restored folder, and not written into the source.
    EXPECT_FALSE(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(backup)));
    EXPECT_EQ(account->documentIdentifier(), identifier);
    EXPECT_FALSE(QFileInfo::exists(QKAccountMetadata::filePathInFolder(backup))) << "the source is not written to";

    // Sources that contain the account, or that it contains, are refused untouched.
    const auto before = snapshot(m_base);
    // Restoring from a folder that contains the account would copy it into itself, and restoring
    // from the account's own folder would replace the source with itself.
    EXPECT_EQ(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(m_base)).code(),
        QKDocumentManager::FileOperationError);
    EXPECT_EQ(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(account->path())).code(),
        QKDocumentManager::FileOperationError);
    EXPECT_EQ(snapshot(m_base), before);
}

TEST_F(QKDocumentManagerTest, RestoreAndImportRefuseWhatDoesNotOpenAsAnAccountAndTouchNothing)
{
    useAccountStores();
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    const QByteArray goodStore
        = readFile(QKDocumentManager::persistentStoreURLForDocumentURL(account->URL()).toLocalFile());
    // damagedStore() changes nothing before byte 4096, so a store that small would stay good and
    // its case would prove nothing. More than 12,288 bytes guarantees several damaged places.
    ASSERT_GT(goodStore.size(), 3 * 4096);
    const QString incoming = m_root.path() + QStringLiteral("/Incoming");

    // A null pointer makes a folder without a store, while a pointer to an empty array makes one
    // whose store has no bytes. The two are separate cases below.
    const auto source = [&](const QString &name, const QByteArray *store) {
        const QString path = incoming + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
        EXPECT_TRUE(QDir().mkpath(path));
        if (store)
            writeFile(path + QStringLiteral("/Document.sqlite"), *store);
        return path;
    };
    const QByteArray text = QByteArray("This is no database.\n").repeated(300);
    const QByteArray damaged = damagedStore(goodStore);
    const QByteArray empty;
    QByteArray noAccount;
    {
        // Opening a context on a new path creates a store with the account model's tables, but no
        // account is ever put in. The file is a proper database, and only looking for the account
        // can tell that it is not enough.
        const QString path = m_root.path() + QStringLiteral("/no-account.sqlite");
        QKManagedObjectContext context(&QKAccountStore::model());
        ASSERT_FALSE(context.openStore(path));
        noAccount = readFile(path);
        ASSERT_FALSE(noAccount.isEmpty());
    }
    const QStringList sources = {
        source(QStringLiteral("Empty folder"), nullptr),
        source(QStringLiteral("Text store"), &text),
        source(QStringLiteral("Empty store"), &empty),
        source(QStringLiteral("Damaged store"), &damaged),
        source(QStringLiteral("Store without account"), &noAccount),
    };
    {
        // The store is good here and only the metadata is unreadable. A folder with no metadata at
        // all can be restored, as the test before shows; a damaged one is not treated the same
        // way.
        const QString path = source(QStringLiteral("Damaged metadata"), &goodStore);
        writeFile(QKAccountMetadata::filePathInFolder(path), "{ not json");
    }
    const QStringList all = QStringList(sources) << incoming + QStringLiteral("/Damaged metadata.fimboaccount");
    // Taken after all the sources are in place, one snapshot for each side, so writing to a source
    // would be noticed just like a change to the account.
    const auto accountBefore = snapshot(m_base);
    const auto incomingBefore = snapshot(incoming);
    m_delegate.events.clear();

    // Each folder is tried both ways, since restoring and importing must agree on what an account
    // is.
    for (const QString &path : all) {
        const std::string what = QFileInfo(path).fileName().toStdString();
        const QKError restored = m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(path));
        EXPECT_EQ(restored.code(), QKDocumentManager::NotAnAccountError) << what;
        // The message names the account that was to be replaced, not the folder that was refused.
        EXPECT_EQ(restored.localizedDescription(), QStringLiteral("Account 'Books' could not be restored.")) << what;
        const QKResult<QKAccountPromisePtr> imported = m_manager->importAccount(QUrl::fromLocalFile(path));
        ASSERT_FALSE(imported.ok()) << what;
        EXPECT_EQ(imported.error().code(), QKDocumentManager::NotAnAccountError) << what;
    }
    EXPECT_EQ(snapshot(m_base), accountBefore) << "the account is untouched, byte for byte, and nothing was added";
    EXPECT_EQ(snapshot(incoming), incomingBefore) << "the sources are only read";
    EXPECT_TRUE(m_delegate.events.isEmpty());
    EXPECT_EQ(names(), QStringList {QStringLiteral("Books")});

    // Without a way to check, nothing comes in either.
    const QString good = source(QStringLiteral("Good"), &goodStore);
    // The source is a good one this time. Without a verifier the manager cannot know that, and it
    // refuses instead of taking the folder on trust.
    m_manager->setAccountVerifier({});
    EXPECT_EQ(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(good)).code(),
        QKDocumentManager::NotAnAccountError);
    EXPECT_EQ(m_manager->importAccount(QUrl::fromLocalFile(good)).error().code(), QKDocumentManager::NotAnAccountError);
    EXPECT_EQ(snapshot(m_base), accountBefore);
}

TEST_F(QKDocumentManagerTest, ImportCopiesUnderAFreeNameWithItsOwnIdentity)
{
    useAccountStores();
    const QKAccountPromisePtr existing = create(QStringLiteral("Books"));
    writeFile(existing->path() + QStringLiteral("/notes.txt"), "mine");
    const QString outside = m_root.path() + QStringLiteral("/Incoming");
    QDir().mkpath(outside);
    m_delegate.events.clear();

    // A copy of an account this manager already knows, under its name in any letter case:
    // refused before copying.
    ASSERT_FALSE(m_manager->backupAccountPromise(
        existing, QUrl::fromLocalFile(outside + QStringLiteral("/Books.fimboaccount"))));
    // The first pass imports the backup under the account's own name, the second renames it to
    // capitals and tries again. The rename is skipped when the path already exists, as in the
    // first pass or on a file system that ignores letter case.
    for (const QString &name : {QStringLiteral("Books"), QStringLiteral("BOOKS")}) {
        const QString path = outside + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
        if (!QFileInfo::exists(path)) {
            ASSERT_TRUE(QDir().rename(outside + QStringLiteral("/Books.fimboaccount"), path));
        }
        const QKResult<QKAccountPromisePtr> same = m_manager->importAccount(QUrl::fromLocalFile(path));
        ASSERT_FALSE(same.ok()) << name.toStdString();
        EXPECT_EQ(same.error().code(), QKDocumentManager::NameExistsError);
        EXPECT_EQ(same.error().localizedDescription(),
            QStringLiteral("An account with this name already exists. Please remove the account before "
                           "re-importing it."));
        EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
    }

    // Under another name the copy comes in whole and gets an identity of its own.
    const QString renamed = outside + QStringLiteral("/Books 2023.fimboaccount");
    // The loop left the folder under its capital name, so that is the name it is renamed from.
    ASSERT_TRUE(QDir().rename(outside + QStringLiteral("/BOOKS.fimboaccount"), renamed));
    const QKResult<QKAccountPromisePtr> imported = m_manager->importAccount(QUrl::fromLocalFile(renamed));
    ASSERT_TRUE(imported.ok()) << imported.error().debugDescription().toStdString();
    EXPECT_EQ((*imported)->name(), QStringLiteral("Books 2023"));
    EXPECT_EQ(readFile((*imported)->path() + QStringLiteral("/notes.txt")), QByteArray("mine"));
    // The backup carries the identifier of the account it was made from. Kept, it would give two
    // accounts in one list the same identity.
    EXPECT_NE((*imported)->documentIdentifier(), existing->documentIdentifier());
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("found:Books 2023")});
    // Importing copies, so the folder the user picked is still where it was.
    EXPECT_TRUE(QFileInfo::exists(renamed));

    // Names the rule refuses are refused here too.
    for (const QString &name : {QStringLiteral(".sneaky"), QStringLiteral("Fake\u202Etxt")}) {
        const QString path = outside + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
        // The same good folder is given a bad name and afterwards its old one, so each pass starts
        // alike and the name alone can be the reason to refuse.
        ASSERT_TRUE(QDir().rename(renamed, path));
        const QKResult<QKAccountPromisePtr> refused = m_manager->importAccount(QUrl::fromLocalFile(path));
        ASSERT_FALSE(refused.ok()) << name.toStdString();
        EXPECT_EQ(refused.error().code(), QKDocumentManager::InvalidNameError);
        ASSERT_TRUE(QDir().rename(path, renamed));
    }
    EXPECT_EQ(
        baseEntries(), (QStringList {QStringLiteral("Books 2023.fimboaccount"), QStringLiteral("Books.fimboaccount")}));
}

TEST_F(QKDocumentManagerTest, OpenHandsTheFolderToTheDocumentController)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    const QKResult<QKDocument *> opened = m_manager->openAccountPromise(account);
    ASSERT_TRUE(opened.ok()) << opened.error().debugDescription().toStdString();
    EXPECT_EQ((*opened)->fileURL(), account->URL());
    // Opening again returns the document that is already open, so there are never two documents on
    // one store.
    EXPECT_EQ(m_manager->openAccountPromise(account).valueOr(nullptr), *opened);
    EXPECT_EQ(m_controller.documents().size(), 1);

    // The store is in use: the folder stays where it is, as it is.
    const QUrl elsewhere = QUrl::fromLocalFile(m_root.path() + QStringLiteral("/Copy.fimboaccount"));
    // Five operations on the open account, all stopped by the same check, which has to come first.
    // The restore names a source that would be refused anyway, and the type is the one the account
    // already has, yet both must report that the account is open.
    const QList<QKError> refusals = {
        m_manager->renameAccountPromise(account, QStringLiteral("Renamed")).error(),
        m_manager->removeAccountPromise(account),
        m_manager->backupAccountPromise(account, elsewhere),
        m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(m_root.path())),
        m_manager->setSynchronizationType(QKAccountSynchronizationType::None, account).error(),
    };
    for (const QKError &error : refusals)
        EXPECT_EQ(error.code(), QKDocumentManager::AccountOpenError) << error.debugDescription().toStdString();
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
    (*opened)->close();
    // Closing the document is enough to free the folder at once; no events have to run first.
    EXPECT_TRUE(m_manager->renameAccountPromise(account, QStringLiteral("Renamed")).ok());

    // Made by hand for a folder that never existed. A promise is only a reference, so it can be
    // held without an account behind it.
    const QKAccountPromisePtr stale = QKAccountPromise::create(QUrl::fromLocalFile(folder(QStringLiteral("Missing"))));
    const QKResult<QKDocument *> missing = m_manager->openAccountPromise(stale);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), QKDocumentManager::MissingAccountError);
    EXPECT_FALSE(QFileInfo::exists(stale->path())) << "a promise of a missing folder creates nothing";
}

TEST(QKDocumentManagerSync, DropboxManagerComesFromTheRegisteredGetter)
{
    // Both the shared manager and the getter are global. The getter is cleared first, so that the
    // test does not depend on what was registered before it.
    QKDocumentManager *manager = QKDocumentManager::sharedManager();
    QKSetDropboxSyncManagerGetter({});
    EXPECT_EQ(QKSharedDropboxSyncManager(), nullptr);
    EXPECT_EQ(manager->applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType::Dropbox), nullptr);

    // Only the address matters here; the manager is never touched.
    alignas(8) char storage[8];
    auto *dropbox = reinterpret_cast<QKApplicationSyncManager *>(storage);
    int calls = 0;
    QKSetDropboxSyncManagerGetter([&] {
        ++calls;
        return dropbox;
    });
    EXPECT_EQ(manager->applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType::Dropbox), dropbox);
    EXPECT_EQ(manager->applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType::ICloud), nullptr);
    EXPECT_EQ(manager->applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType::None), nullptr);
    // The getter was asked for Dropbox alone; the other two types must not call it.
    EXPECT_EQ(calls, 1);
    // The registered lambda refers to local variables of this test, so it must not stay registered
    // after they are gone.
    QKSetDropboxSyncManagerGetter({});
}

class QKDocumentManagerMirrorTest : public QKDocumentManagerTest
{
protected:
    void SetUp() override
    {
        // Comes first, because the lines below need the temporary root and the manager that the
        // base fixture sets up.
        QKDocumentManagerTest::SetUp();
        m_mirrorPath = m_root.path() + QStringLiteral("/DropBox.sync/Contents");
        ASSERT_TRUE(QDir().mkpath(m_mirrorPath));
        m_dropbox = std::make_unique<RecordingSyncManager>(
            QStringLiteral("Fimbo"), QUrl::fromLocalFile(m_mirrorPath), m_manager.get());
        // Looks the engine up at each call, so a test that resets m_dropbox makes Dropbox
        // unavailable from then on, without registering anything anew.
        m_manager->setDropboxSyncManagerGetter([this]() -> QKApplicationSyncManager * { return m_dropbox.get(); });
        useAccountStores();
    }

    QString mirrored(const QString &name) const
    {
        return m_mirrorPath + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
    }
    QStringList mirrorEntries() const
    {
        return QDir(m_mirrorPath)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The folder's items apart from its metadata, which a move rewrites.
    static QMap<QString, QByteArray> contents(const QString &path)
    {
        QMap<QString, QByteArray> items = snapshot(path);
        // The metadata holds the synchronisation type, which changes with a move, so comparing it
        // would make equal accounts look different.
        items.remove(QStringLiteral("Account.json"));
        return items;
    }

    QString m_mirrorPath;
    std::unique_ptr<RecordingSyncManager> m_dropbox;
};

TEST_F(QKDocumentManagerMirrorTest, SwitchingToDropboxMovesTheAccountIntoTheMirrorAndBackOut)
{
    const QKAccountPromisePtr local = create(QStringLiteral("Firma"));
    ASSERT_TRUE(local);
    writeFile(local->path() + QStringLiteral("/Poznámka.txt"), "kept");
    // The store and the added file as they are before the first move. Both later moves are
    // compared with this, so nothing may be lost on the way in or out.
    const QMap<QString, QByteArray> before = contents(local->path());
    const QString identifier = local->documentIdentifier();
    m_delegate.events.clear();

    const QKResult<QKAccountPromisePtr> moved
        = m_manager->setSynchronizationType(QKAccountSynchronizationType::Dropbox, local);
    ASSERT_TRUE(moved.ok()) << moved.error().debugDescription().toStdString();
    const QKAccountPromisePtr dropbox = *moved;
    // Moving in changes the account's path, so the promise returned by the call is the one to go
    // on with.
    EXPECT_EQ(dropbox->path(), mirrored(QStringLiteral("Firma")));
    EXPECT_EQ(dropbox->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    EXPECT_EQ(dropbox->documentIdentifier(), identifier) << "other devices know the account by it";
    EXPECT_EQ(contents(dropbox->path()), before);
    EXPECT_EQ(baseEntries(), QStringList()) << "the original is gone, and nothing is left beside it";
    EXPECT_EQ(mirrorEntries(), QStringList {QStringLiteral("Firma.fimboaccount")});
    EXPECT_EQ(m_dropbox->updated, QList<QUrl> {dropbox->URL()}) << "handed to the engine to upload";
    // To the delegate a move looks like a rename that keeps the name: the old place is reported as
    // removed, then the new one as found.
    EXPECT_EQ(m_delegate.events, (QStringList {QStringLiteral("removed:Firma"), QStringLiteral("found:Firma")}));

    // The engine's scan finding it in the mirror lists it no second time.
    m_manager->applicationSyncManagerDidFindNewDocuments(m_dropbox.get(), {dropbox->URL()});
    // The folder was already listed when it was moved in, so the engine's report must be matched
    // to that entry.
    ASSERT_EQ(m_manager->accountPromises(), QList<QKAccountPromisePtr> {dropbox});

    // Back out: into the folder of accounts; the server's copy is not the manager's business.
    const QKResult<QKAccountPromisePtr> back
        = m_manager->setSynchronizationType(QKAccountSynchronizationType::None, dropbox);
    ASSERT_TRUE(back.ok()) << back.error().debugDescription().toStdString();
    EXPECT_EQ((*back)->path(), folder(QStringLiteral("Firma")));
    EXPECT_EQ((*back)->synchronizationType(), QKAccountSynchronizationType::None);
    EXPECT_EQ((*back)->documentIdentifier(), identifier);
    EXPECT_EQ(contents((*back)->path()), before);
    EXPECT_EQ(mirrorEntries(), QStringList());
    // Still the one entry from moving in: moving out hands nothing to the engine.
    EXPECT_EQ(m_dropbox->updated.size(), 1);
    EXPECT_EQ(m_manager->accountPromises(), QList<QKAccountPromisePtr> {*back});

    // The next pass lists the server's folder again, without a store: the account can go back in.
    ASSERT_TRUE(QDir().mkpath(mirrored(QStringLiteral("Firma"))));
    m_manager->applicationSyncManagerDidFindNewDocuments(
        m_dropbox.get(), {QUrl::fromLocalFile(mirrored(QStringLiteral("Firma")))});
    EXPECT_EQ(m_manager->accountPromises().size(), 1) << "a folder without a store is no account";
    const QKResult<QKAccountPromisePtr> again
        = m_manager->setSynchronizationType(QKAccountSynchronizationType::Dropbox, *back);
    ASSERT_TRUE(again.ok()) << again.error().debugDescription().toStdString();
    EXPECT_EQ(contents((*again)->path()), before);
    EXPECT_EQ(mirrorEntries(), QStringList {QStringLiteral("Firma.fimboaccount")});
}

TEST_F(QKDocumentManagerMirrorTest, AMoveThatCannotBeMadeChangesNothing)
{
    // Each of the three is stopped by something else: the second by an account in the mirror, the
    // third by one whose store is still to come, the first by a link in its own folder.
    const QKAccountPromisePtr first = create(QStringLiteral("Firma"));
    const QKAccountPromisePtr second = create(QStringLiteral("Druhá"));
    const QKAccountPromisePtr third = create(QStringLiteral("Třetí"));
    ASSERT_TRUE(first && second && third);
    // Another computer's account of that name whose store has not arrived yet.
    ASSERT_TRUE(QDir().mkpath(mirrored(QStringLiteral("Třetí"))));
    // Metadata without a store is enough to claim the name. Treating this folder like an empty one
    // would wipe out an account that is still being downloaded.
    ASSERT_FALSE(
        QKAccountMetadata::makeNew(QKAccountSynchronizationType::Dropbox).write(mirrored(QStringLiteral("Třetí"))));

    // An account of the same name that came from Dropbox.
    ASSERT_TRUE(QDir().mkpath(mirrored(QStringLiteral("Druhá"))));
    // The opposite case: a store but no metadata file.
    ASSERT_TRUE(QFile::copy(QKDocumentManager::persistentStoreURLForDocumentURL(second->URL()).toLocalFile(),
        QKDocumentManager::persistentStoreURLForDocumentURL(QUrl::fromLocalFile(mirrored(QStringLiteral("Druhá"))))
            .toLocalFile()));
    // A link, which an account never holds: the copy stops at it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), first->path() + QStringLiteral("/link")));

    // Taken after all the obstacles are in place, so the comparisons in the loop show only what
    // the attempts themselves did.
    const QMap<QString, QByteArray> accounts = snapshot(m_base);
    const QMap<QString, QByteArray> mirror = snapshot(m_mirrorPath);
    struct Case
    {
        QKAccountPromisePtr promise;
        int code;
    };
    for (const Case &item : {Case {second, QKDocumentManager::NameExistsError},
             Case {third, QKDocumentManager::NameExistsError}, Case {first, QKDocumentManager::FileOperationError}}) {
        const QKResult<QKAccountPromisePtr> refused
            = m_manager->setSynchronizationType(QKAccountSynchronizationType::Dropbox, item.promise);
        EXPECT_EQ(refused.error().code(), item.code) << item.promise->name().toStdString();
        EXPECT_EQ(snapshot(m_base), accounts);
        EXPECT_EQ(snapshot(m_mirrorPath), mirror);
        // The promise in hand must not claim Dropbox while its folder is still the local one.
        EXPECT_EQ(item.promise->synchronizationType(), QKAccountSynchronizationType::None);
    }
    EXPECT_TRUE(m_dropbox->updated.isEmpty());

    // Without Dropbox authorised there is no mirror to move to.
    m_dropbox.reset();
    // With the link gone nothing about the account itself prevents the move, so the refusal comes
    // from Dropbox being unavailable.
    ASSERT_TRUE(QFile::remove(first->path() + QStringLiteral("/link")));
    EXPECT_EQ(m_manager->setSynchronizationType(QKAccountSynchronizationType::Dropbox, first).error().code(),
        QKDocumentManager::SynchronizationUnavailableError);
    // A new account of this type is refused as well and not quietly made in the local folder, as
    // the unchanged list of names shows.
    EXPECT_EQ(m_manager->createAccount(QStringLiteral("Nová"), QString(), QKAccountSynchronizationType::Dropbox)
                  .error()
                  .code(),
        QKDocumentManager::SynchronizationUnavailableError);
    EXPECT_EQ(snapshot(m_mirrorPath), mirror);
    EXPECT_EQ(names(), (QStringList {QStringLiteral("Druhá"), QStringLiteral("Firma"), QStringLiteral("Třetí")}));
}

TEST_F(QKDocumentManagerMirrorTest, ANewDropboxAccountIsMadeInTheMirrorAndHandedOver)
{
    const QKAccountPromisePtr created = create(QStringLiteral("Nová"), QKAccountSynchronizationType::Dropbox);
    ASSERT_TRUE(created);
    // The account is created straight in the mirror. The local accounts folder stays empty, so it
    // was not made there and then moved.
    EXPECT_EQ(created->path(), mirrored(QStringLiteral("Nová")));
    // useAccountStores() in SetUp() installed the initializer that makes this store.
    EXPECT_TRUE(QFileInfo(QKDocumentManager::persistentStoreURLForDocumentURL(created->URL()).toLocalFile()).isFile());
    EXPECT_EQ(mirrorEntries(), QStringList {QStringLiteral("Nová.fimboaccount")});
    // The engine hears of the account once, by its folder, and only one entry may be recorded.
    EXPECT_EQ(m_dropbox->updated, QList<QUrl> {created->URL()});
    EXPECT_EQ(baseEntries(), QStringList());
    // Names are one list: a local account cannot take a Dropbox account's name.
    EXPECT_EQ(
        m_manager->createAccount(QStringLiteral("nová"), QString(), QKAccountSynchronizationType::None).error().code(),
        QKDocumentManager::NameExistsError);
}

TEST_F(QKDocumentManagerMirrorTest, AMirrorFolderIsListedOnceItsStoreHasArrived)
{
    // Stands for a folder that the engine has created but not yet filled, which is how an account
    // made on another computer first appears.
    const QString path = mirrored(QStringLiteral("Odjinud"));
    ASSERT_TRUE(QDir().mkpath(path));
    m_manager->applicationSyncManagerDidFindNewDocuments(m_dropbox.get(), {QUrl::fromLocalFile(path)});
    EXPECT_TRUE(m_manager->accountPromises().isEmpty());
    // Metadata written now would give the folder an identity of its own, although the account's
    // real one may still be on its way.
    EXPECT_FALSE(QFileInfo::exists(QKAccountMetadata::filePathInFolder(path))) << "nothing written into it yet";

    const QKAccountPromisePtr source = create(QStringLiteral("Zdroj"));
    const QString store = QKDocumentManager::persistentStoreURLForDocumentURL(QUrl::fromLocalFile(path)).toLocalFile();
    // The bytes have to be those of a real account store, so they are copied from an account made
    // for the purpose.
    ASSERT_TRUE(QFile::copy(QKDocumentManager::persistentStoreURLForDocumentURL(source->URL()).toLocalFile(), store));
    // The engine reports the store file and not the folder around it. The manager has to work out
    // which account the file belongs to and list that folder now.
    m_dropbox->noteDidDownloadFile(QUrl::fromLocalFile(store));
    const QKAccountPromisePtr found = m_manager->accountPromiseForURL(QUrl::fromLocalFile(path));
    ASSERT_TRUE(found);
    // The type follows from where the folder lies. The store was copied from a local account, and
    // no metadata came with it that could have said so.
    EXPECT_EQ(found->synchronizationType(), QKAccountSynchronizationType::Dropbox);
}

#include "FimboCore/documents/QKAccountMetadata.h"
#include "FimboCore/documents/QKDocument.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/documents/QKDocumentManagerDelegate.h"
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"

#include "FimboTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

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

class PlainDocument : public QKDocument
{
protected:
    QKError readDocument() override { return QKError(); }
    QKError writeDocument() override { return QKError(); }
};

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class QKDocumentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_base = m_root.path() + QStringLiteral("/Accounts");
        m_controller.setDocumentClass([] { return new PlainDocument(); });
        m_manager = makeManager();
    }

    std::unique_ptr<QKDocumentManager> makeManager()
    {
        auto manager = std::make_unique<QKDocumentManager>(QUrl::fromLocalFile(m_base), &m_controller);
        manager->setDelegate(&m_delegate);
        return manager;
    }

    QKAccountPromisePtr create(const QString &name,
                               QKAccountSynchronizationType type = QKAccountSynchronizationType::None)
    {
        const QKResult<QKAccountPromisePtr> result = m_manager->createAccount(name, QString(), type);
        EXPECT_TRUE(result.ok()) << name.toStdString() << ": " << result.error().debugDescription().toStdString();
        return result.ok() ? *result : QKAccountPromisePtr();
    }

    QString folder(const QString &name) const
    {
        return m_base + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
    }

    // Everything in the accounts folder, hidden items included: leftovers show up here.
    QStringList baseEntries() const
    {
        return QDir(m_base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QStringList names()
    {
        QStringList result;
        for (const QKAccountPromisePtr &promise : m_manager->accountPromises())
            result.append(promise->name());
        return result;
    }

    QTemporaryDir m_root {FimboTest::temporaryRoot() + QStringLiteral("/manager-XXXXXX")};
    QString m_base;
    QKDocumentController m_controller;
    RecordingDelegate m_delegate;
    std::unique_ptr<QKDocumentManager> m_manager;
};

} // namespace

TEST(QKDocumentManagerPaths, AccountsLiveUnderTheDataFolder)
{
    const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Fimbo/Accounts");
    EXPECT_EQ(QKDocumentManager::defaultBaseURL().toLocalFile(), expected);
    EXPECT_EQ(QKDocumentManager::sharedManager()->baseURL().toLocalFile(), expected);
    EXPECT_EQ(
        QKDocumentManager::persistentStoreURLForDocumentURL(QUrl::fromLocalFile(QStringLiteral("/a/B.fimboaccount/"))),
        QUrl::fromLocalFile(QStringLiteral("/a/B.fimboaccount/Document.sqlite")));
}

TEST_F(QKDocumentManagerTest, CreateMakesAFolderWithLastingMetadata)
{
    const QKAccountPromisePtr promise = create(QStringLiteral("Firma s.r.o."), QKAccountSynchronizationType::Dropbox);
    ASSERT_TRUE(promise);
    EXPECT_EQ(promise->name(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(promise->path(), folder(QStringLiteral("Firma s.r.o.")));
    EXPECT_TRUE(QFileInfo(promise->path()).isDir());
    EXPECT_FALSE(QUuid::fromString(promise->documentIdentifier()).isNull());
    EXPECT_EQ(promise->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("found:Firma s.r.o.")});
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Firma s.r.o..fimboaccount")});

    // A later run reads the same identity back from the folder.
    auto later = makeManager();
    const QList<QKAccountPromisePtr> promises = later->accountPromises();
    ASSERT_EQ(promises.size(), 1);
    EXPECT_EQ(promises.first()->documentIdentifier(), promise->documentIdentifier());
    EXPECT_EQ(promises.first()->synchronizationType(), QKAccountSynchronizationType::Dropbox);
}

TEST_F(QKDocumentManagerTest, AccountNamesThatAreRefusedOrAccepted)
{
    create(QStringLiteral("Café"));
    m_delegate.events.clear();

    struct Case {
        QString name;
        int code; // 0: accepted
    };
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
        {QStringLiteral("Café"), QKDocumentManager::NameExistsError},
        // The same name spelt with a combining accent.
        {QStringLiteral("Cafe\u0301"), QKDocumentManager::NameExistsError},
        {QStringLiteral("café"), 0},
        {QStringLiteral("Účetnictví 2024"), 0},
        {QStringLiteral("-dash_under"), 0},
        {QStringLiteral("a.b"), 0},
        {QStringLiteral("trailing "), 0},
    };
    QStringList expectedEvents;
    for (const Case &c : cases) {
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
    EXPECT_EQ(m_delegate.events, expectedEvents);
}

TEST_F(QKDocumentManagerTest, NewAccountInitializerPreparesTheFolderBeforeItAppears)
{
    QString seenFolder;
    QString seenPassword;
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
    EXPECT_TRUE(QFileInfo(seenFolder).fileName().startsWith(QLatin1Char('.')));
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

    const QKError storeError(QStringLiteral("QKStoreErrorDomain"), 3,
                             QStringLiteral("The store could not be created."));
    m_manager->setNewAccountInitializer(
        [&](const QUrl &folderURL, const QString &, const QString &, QKAccountSynchronizationType) {
            writeFile(folderURL.toLocalFile() + QStringLiteral("/Document.sqlite"), "half a store");
            return storeError;
        });
    const QKResult<QKAccountPromisePtr> failed
        = m_manager->createAccount(QStringLiteral("A"), QStringLiteral("secret"), QKAccountSynchronizationType::None);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), QKDocumentManager::AccountInitializationError);
    EXPECT_EQ(failed.error().underlyingError(), storeError);

    // The final rename meets a folder that appeared meanwhile: the newcomer is left untouched.
    m_manager->setNewAccountInitializer(
        [&](const QUrl &, const QString &, const QString &, QKAccountSynchronizationType) {
            QDir().mkpath(folder(QStringLiteral("A")));
            writeFile(folder(QStringLiteral("A")) + QStringLiteral("/mine"), "other");
            return QKError();
        });
    const QKResult<QKAccountPromisePtr> clash
        = m_manager->createAccount(QStringLiteral("A"), QString(), QKAccountSynchronizationType::None);
    ASSERT_FALSE(clash.ok());
    EXPECT_EQ(clash.error().code(), QKDocumentManager::NameExistsError);
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("A.fimboaccount")});
    EXPECT_EQ(QDir(folder(QStringLiteral("A"))).entryList(QDir::Files | QDir::Hidden),
              QStringList {QStringLiteral("mine")});
    EXPECT_TRUE(m_delegate.events.isEmpty());
}

TEST_F(QKDocumentManagerTest, RenameMovesTheWholeFolder)
{
    const QKAccountPromisePtr old = create(QStringLiteral("Old"));
    create(QStringLiteral("Other"));
    writeFile(old->path() + QStringLiteral("/Document.sqlite"), "books");
    m_delegate.events.clear();

    const QKResult<QKAccountPromisePtr> renamed = m_manager->renameAccountPromise(old, QStringLiteral("New"));
    ASSERT_TRUE(renamed.ok()) << renamed.error().debugDescription().toStdString();
    EXPECT_EQ((*renamed)->name(), QStringLiteral("New"));
    EXPECT_EQ((*renamed)->documentIdentifier(), old->documentIdentifier());
    EXPECT_EQ(readFile(folder(QStringLiteral("New")) + QStringLiteral("/Document.sqlite")), QByteArray("books"));
    EXPECT_FALSE(QFileInfo::exists(old->path()));
    EXPECT_EQ(m_delegate.events, (QStringList {QStringLiteral("removed:Old"), QStringLiteral("found:New")}));
    EXPECT_EQ(names(), (QStringList {QStringLiteral("New"), QStringLiteral("Other")}));
}

TEST_F(QKDocumentManagerTest, RenameRefusalsChangeNothing)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Old"));
    create(QStringLiteral("Other"));
    m_delegate.events.clear();
    const QStringList before = baseEntries();

    const QList<std::pair<QString, int>> cases = {
        {QString(), QKDocumentManager::InvalidNameError},
        {QStringLiteral(".hidden"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("a/b"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("../Escape"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("bell\x07"), QKDocumentManager::InvalidNameError},
        {QStringLiteral("Other"), QKDocumentManager::NameExistsError},
        {QStringLiteral("Old"), QKDocumentManager::NameExistsError},
    };
    for (const auto &[name, code] : cases) {
        const QKResult<QKAccountPromisePtr> result = m_manager->renameAccountPromise(account, name);
        ASSERT_FALSE(result.ok()) << name.toStdString();
        EXPECT_EQ(result.error().code(), code) << name.toStdString();
    }
    EXPECT_EQ(baseEntries(), before);
    EXPECT_TRUE(m_delegate.events.isEmpty());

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

    EXPECT_FALSE(m_manager->removeAccountPromise(account));
    EXPECT_TRUE(baseEntries().isEmpty());
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("removed:Gone")});
    EXPECT_TRUE(m_manager->accountPromises().isEmpty());

    const QKError again = m_manager->removeAccountPromise(account);
    EXPECT_EQ(again.code(), QKDocumentManager::MissingAccountError);
}

TEST_F(QKDocumentManagerTest, ScanReportsAccountFoldersOnly)
{
    create(QStringLiteral("b"));
    create(QStringLiteral("A"));
    m_delegate.events.clear();

    QDir().mkpath(folder(QStringLiteral("External")));
    QDir().mkpath(folder(QStringLiteral(".hidden")));
    QDir().mkpath(m_base + QStringLiteral("/Not an account"));
    writeFile(m_base + QStringLiteral("/Plain file.fimboaccount"), "file");
    QFile::link(folder(QStringLiteral("A")), folder(QStringLiteral("Link")));

    m_manager->scanForAccounts();
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("found:External")});
    EXPECT_EQ(names(), (QStringList {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("External")}));
    // A folder made elsewhere gets an identity of its own, kept from now on.
    const QKAccountPromisePtr external
        = m_manager->accountPromiseForURL(QUrl::fromLocalFile(folder(QStringLiteral("External")) + QLatin1Char('/')));
    ASSERT_TRUE(external);
    EXPECT_FALSE(external->documentIdentifier().isEmpty());
    EXPECT_EQ(QKAccountMetadata::read(external->path())->documentIdentifier(), external->documentIdentifier());

    ASSERT_TRUE(QDir(folder(QStringLiteral("b"))).removeRecursively());
    m_manager->scanForAccounts();
    EXPECT_EQ(m_delegate.events.last(), QStringLiteral("removed:b"));

    // Changes in the folder are noticed without being asked.
    QDir().mkpath(folder(QStringLiteral("Dropped in")));
    QTRY_VERIFY(m_delegate.events.contains(QStringLiteral("found:Dropped in")));
}

TEST_F(QKDocumentManagerTest, FirstScanClearsLeftoversOfCutOffOperations)
{
    QDir().mkpath(m_base + QStringLiteral("/.fimbo-new-1234/inner"));
    writeFile(m_base + QStringLiteral("/.fimbo-trash-5678"), "x");
    writeFile(m_base + QStringLiteral("/.keep-me"), "not ours");
    auto manager = makeManager();
    EXPECT_TRUE(manager->accountPromises().isEmpty());
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral(".keep-me")});
}

TEST_F(QKDocumentManagerTest, DelegateThatIsGoneIsNotCalled)
{
    auto delegate = std::make_unique<RecordingDelegate>();
    m_manager->setDelegate(delegate.get());
    delegate.reset();
    EXPECT_EQ(m_manager->delegate(), nullptr);
    QSignalSpy found(m_manager.get(), &QKDocumentManager::accountFound);
    create(QStringLiteral("Still works"));
    EXPECT_EQ(found.count(), 1);
}

TEST_F(QKDocumentManagerTest, SynchronizationTypeIsKeptInTheFolder)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Synced"));
    QSignalSpy changed(m_manager.get(), &QKDocumentManager::synchronizationTypeChanged);
    const QString identifier = account->documentIdentifier();

    EXPECT_FALSE(m_manager->setSynchronizationType(QKAccountSynchronizationType::Dropbox, account));
    EXPECT_EQ(account->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    EXPECT_EQ(changed.count(), 1);
    auto later = makeManager();
    ASSERT_EQ(later->accountPromises().size(), 1);
    EXPECT_EQ(later->accountPromises().first()->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    EXPECT_EQ(later->accountPromises().first()->documentIdentifier(), identifier);

    const QByteArray stored = readFile(QKAccountMetadata::filePathInFolder(account->path()));
    const QKError invalid = m_manager->setSynchronizationType(QKAccountSynchronizationType(7), account);
    EXPECT_EQ(invalid.code(), QKDocumentManager::InvalidSynchronizationTypeError);
    EXPECT_EQ(readFile(QKAccountMetadata::filePathInFolder(account->path())), stored);

    // Damaged metadata is refused and left for a person to look at, never replaced with a new identity.
    writeFile(QKAccountMetadata::filePathInFolder(account->path()), "{ not json");
    const QKError damaged = m_manager->setSynchronizationType(QKAccountSynchronizationType::None, account);
    EXPECT_EQ(damaged.code(), QKDocumentManager::FileOperationError);
    EXPECT_EQ(readFile(QKAccountMetadata::filePathInFolder(account->path())), QByteArray("{ not json"));
}

TEST_F(QKDocumentManagerTest, BackupReplacesAnOlderBackupWhole)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    writeFile(account->path() + QStringLiteral("/Document.sqlite"), "current");
    const QString backup = m_root.path() + QStringLiteral("/Backups/Books.fimboaccount");
    QDir().mkpath(backup);
    writeFile(backup + QStringLiteral("/Document.sqlite"), "older");
    writeFile(backup + QStringLiteral("/stale"), "stale");

    EXPECT_FALSE(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)));
    EXPECT_EQ(readFile(backup + QStringLiteral("/Document.sqlite")), QByteArray("current"));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/stale")));
    EXPECT_EQ(QDir(m_root.path() + QStringLiteral("/Backups"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("Books.fimboaccount")});

    const QKError inside = m_manager->backupAccountPromise(
        account, QUrl::fromLocalFile(account->path() + QStringLiteral("/Copy.fimboaccount")));
    EXPECT_EQ(inside.code(), QKDocumentManager::FileOperationError);
    EXPECT_EQ(QDir(account->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList {QStringLiteral("Account.json"), QStringLiteral("Document.sqlite")}));
}

TEST_F(QKDocumentManagerTest, RestoreSwapsInACompleteCopy)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    writeFile(account->path() + QStringLiteral("/Document.sqlite"), "current");
    const QString backup = m_root.path() + QStringLiteral("/Books.fimboaccount");
    ASSERT_FALSE(m_manager->backupAccountPromise(account, QUrl::fromLocalFile(backup)));
    writeFile(account->path() + QStringLiteral("/Document.sqlite"), "damaged");
    m_delegate.events.clear();

    EXPECT_FALSE(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(backup)));
    EXPECT_EQ(readFile(account->path() + QStringLiteral("/Document.sqlite")), QByteArray("current"));
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
    EXPECT_TRUE(m_delegate.events.isEmpty());

    // Sources that are no account folder, or that contain the account, are refused untouched.
    writeFile(m_root.path() + QStringLiteral("/file.fimboaccount"), "not a folder");
    EXPECT_EQ(
        m_manager
            ->restoreAccountPromise(account, QUrl::fromLocalFile(m_root.path() + QStringLiteral("/file.fimboaccount")))
            .code(),
        QKDocumentManager::NotAnAccountError);
    EXPECT_EQ(m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(m_base)).code(),
              QKDocumentManager::FileOperationError);
    EXPECT_EQ(readFile(account->path() + QStringLiteral("/Document.sqlite")), QByteArray("current"));
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
}

TEST_F(QKDocumentManagerTest, ImportCopiesUnderTheFileName)
{
    const QKAccountPromisePtr existing = create(QStringLiteral("Books"));
    writeFile(existing->path() + QStringLiteral("/Document.sqlite"), "mine");
    const QString outside = m_root.path() + QStringLiteral("/Incoming");
    QDir().mkpath(outside);
    m_delegate.events.clear();

    // A copy of an account this manager already knows, under the same name: refused before copying.
    ASSERT_FALSE(m_manager->backupAccountPromise(existing,
                                                 QUrl::fromLocalFile(outside + QStringLiteral("/Books.fimboaccount"))));
    const QKResult<QKAccountPromisePtr> same
        = m_manager->importAccount(QUrl::fromLocalFile(outside + QStringLiteral("/Books.fimboaccount")));
    ASSERT_FALSE(same.ok());
    EXPECT_EQ(same.error().code(), QKDocumentManager::NameExistsError);
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});

    // Differing in letter case is another name; the copy gets its own identity.
    ASSERT_TRUE(QDir().rename(outside + QStringLiteral("/Books.fimboaccount"),
                              outside + QStringLiteral("/books.fimboaccount")));
    const QKResult<QKAccountPromisePtr> imported
        = m_manager->importAccount(QUrl::fromLocalFile(outside + QStringLiteral("/books.fimboaccount")));
    ASSERT_TRUE(imported.ok()) << imported.error().debugDescription().toStdString();
    EXPECT_EQ((*imported)->name(), QStringLiteral("books"));
    EXPECT_EQ(readFile((*imported)->path() + QStringLiteral("/Document.sqlite")), QByteArray("mine"));
    EXPECT_NE((*imported)->documentIdentifier(), existing->documentIdentifier());
    EXPECT_EQ(m_delegate.events, QStringList {QStringLiteral("found:books")});
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/books.fimboaccount")));

    QDir().mkpath(outside + QStringLiteral("/.sneaky.fimboaccount"));
    const QKResult<QKAccountPromisePtr> hidden
        = m_manager->importAccount(QUrl::fromLocalFile(outside + QStringLiteral("/.sneaky.fimboaccount")));
    ASSERT_FALSE(hidden.ok());
    EXPECT_EQ(hidden.error().code(), QKDocumentManager::InvalidNameError);
    EXPECT_EQ(baseEntries(),
              (QStringList {QStringLiteral("Books.fimboaccount"), QStringLiteral("books.fimboaccount")}));
}

TEST_F(QKDocumentManagerTest, OpenHandsTheFolderToTheDocumentController)
{
    const QKAccountPromisePtr account = create(QStringLiteral("Books"));
    const QKResult<QKDocument *> opened = m_manager->openAccountPromise(account);
    ASSERT_TRUE(opened.ok()) << opened.error().debugDescription().toStdString();
    EXPECT_EQ((*opened)->fileURL(), account->URL());
    EXPECT_EQ(m_manager->openAccountPromise(account).valueOr(nullptr), *opened);
    EXPECT_EQ(m_controller.documents().size(), 1);

    // The store is in use: the folder stays where it is, as it is.
    const QUrl elsewhere = QUrl::fromLocalFile(m_root.path() + QStringLiteral("/Copy.fimboaccount"));
    const QList<QKError> refusals = {
        m_manager->renameAccountPromise(account, QStringLiteral("Renamed")).error(),
        m_manager->removeAccountPromise(account),
        m_manager->backupAccountPromise(account, elsewhere),
        m_manager->restoreAccountPromise(account, QUrl::fromLocalFile(m_root.path())),
        m_manager->setSynchronizationType(QKAccountSynchronizationType::Dropbox, account),
    };
    for (const QKError &error : refusals)
        EXPECT_EQ(error.code(), QKDocumentManager::AccountOpenError) << error.debugDescription().toStdString();
    EXPECT_EQ(baseEntries(), QStringList {QStringLiteral("Books.fimboaccount")});
    EXPECT_EQ(account->synchronizationType(), QKAccountSynchronizationType::None);

    (*opened)->close();
    EXPECT_TRUE(m_manager->renameAccountPromise(account, QStringLiteral("Renamed")).ok());

    const QKAccountPromisePtr stale = QKAccountPromise::create(QUrl::fromLocalFile(folder(QStringLiteral("Missing"))));
    const QKResult<QKDocument *> missing = m_manager->openAccountPromise(stale);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), QKDocumentManager::MissingAccountError);
    EXPECT_FALSE(QFileInfo::exists(stale->path())) << "a promise of a missing folder creates nothing";
}

TEST(QKDocumentManagerSync, DropboxManagerComesFromTheRegisteredGetter)
{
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
    EXPECT_EQ(calls, 1);
    QKSetDropboxSyncManagerGetter({});
}

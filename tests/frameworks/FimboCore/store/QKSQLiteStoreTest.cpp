/*
 * Tests a SQLite-backed object store from outside: objects are created in a context, saved, and
 * read back through a second context or a plain sqlite3 connection. The base fixture gives each
 * test a temporary folder with one store path. The derived fixture first fills that store and sets
 * its recorded model version back, so that a write made before the checks would show in the file.
 * Failure tests compare the file's bytes or hash before and after, because a refused open or a
 * failed save must leave the file as it was. Others take locks, cut the room for writing or kill a
 * writing process. Contexts are often scoped or reset before the next step, since an open store
 * holds a lock and keeps objects in memory.
 */
#include "StoreTestEntities.h"

#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKSQLiteStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using QKStoreCheck = QKSQLiteStore::Check;

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and no store
// file. The first open() creates the file, and later calls in the same test read back what earlier
// contexts saved.
class QKSQLiteStoreTest : public ::testing::Test
{
protected:
    QString storePath() const { return m_folder.filePath(QStringLiteral("Document.sqlite")); }

    // Opens the shared path, creating the store on first use and migrating an older one. The
    // context is given the model's address, so a model passed in must outlive it. A failed open is
    // recorded with EXPECT, as ASSERT cannot be used in a function that returns a value, and the
    // context is handed back all the same. Tests that expect a refusal therefore build their
    // context directly.
    std::unique_ptr<QKManagedObjectContext> open(const QKManagedObjectModel &model = storeTestModel())
    {
        auto context = std::make_unique<QKManagedObjectContext>(&model);
        const QKError error = context->openStore(storePath());
        EXPECT_FALSE(error) << error.debugDescription().toStdString();
        return context;
    }

    // Fingerprint used to show that a file did not change. A file that cannot be read gives an
    // empty array, not a test failure, so callers hash paths they know to exist.
    QByteArray fileHash(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Answers of the raw file, read beside the store.
    QString queryText(const QString &sql) const
    {
        // Takes the first column of the first row as text. The result stays null when the
        // statement does not prepare, finds no row or yields SQL NULL, so a test expecting a value
        // also fails if the table or column is missing. The connection is read-only and cannot
        // alter the file it looks at.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(storePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        QString result;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // Removed with all it contains when the fixture is destroyed, which is why a test that takes
    // write permission from the folder has to give it back.
    QTemporaryDir m_folder;
};

TEST_F(QKSQLiteStoreTest, EveryAttributeTypeSurvivesSaveAndReopen)
{
    // A leap day with milliseconds and a fixed offset of one hour east of UTC, so the loss of the
    // fraction or a shift between zones would show. QDateTime compares moments, so the check below
    // does not depend on the zone the value comes back in.
    const QDateTime contacted(QDate(2024, 2, 29), QTime(23, 59, 58, 123), QTimeZone(3600));
    // The length is explicit because the data holds zero bytes: read as a C string it would end at
    // once. The 11 bytes are three raw ones, a space, the six letters and a final zero, which a
    // text column or a strlen would lose.
    const QByteArray photo("\x00\x01\xff binary\x00", 11);
    {
        auto context = open();
        auto *full = new TestContact(context.get());
        full->setName(QStringLiteral("Antonín Dvořák \"'; DROP TABLE x; --"));
        full->setNote(QString());
        full->setIsCompany(true);
        // The numbers sit at the ends of the 16, 32 and 64 bit ranges, so a narrower column or
        // conversion on the way would change them. The 64-bit minimum is written as a subtraction
        // because 9223372036854775808 does not fit a long long before the minus applies.
        full->setKind(-32768);
        full->setRating(2147483647);
        full->setBigNumber(-9223372036854775807LL - 1);
        // 34 significant digits, about twice what a double can hold, so a detour through floating
        // point would change the text compared after the reopen.
        full->setCreditLimit(QKDecimal::fromString(u"-123456789012345678901234.5678901234"));
        full->setBirthday(QDate(1841, 9, 8));
        full->setLastContacted(contacted);
        full->setPhoto(photo);

        // This object is left at its defaults but for an empty note. It checks that unset values
        // come back unset, that a default (rating 3) survives, and that an empty string stays
        // distinct from the null note of the first contact.
        auto *empty = new TestContact(context.get());
        empty->setNote(QStringLiteral(""));
        ASSERT_FALSE(context->save());
    }
    auto context = open();
    const QList<TestContact *> contacts = context->fetchObjects<TestContact>();
    ASSERT_EQ(contacts.size(), 2);
    // Index 0 is taken to be the contact created first, so the test also relies on the fetch
    // returning objects in the order they were made.
    const TestContact *full = contacts.at(0);
    EXPECT_EQ(full->name(), QStringLiteral("Antonín Dvořák \"'; DROP TABLE x; --"));
    EXPECT_TRUE(full->note().isNull());
    EXPECT_TRUE(full->isCompany());
    EXPECT_EQ(full->kind(), -32768);
    EXPECT_EQ(full->rating(), 2147483647);
    EXPECT_EQ(full->bigNumber(), -9223372036854775807LL - 1);
    EXPECT_EQ(full->creditLimit().toString(), QStringLiteral("-123456789012345678901234.5678901234"));
    EXPECT_EQ(full->birthday(), QDate(1841, 9, 8));
    EXPECT_EQ(full->lastContacted(), contacted);
    EXPECT_EQ(full->photo(), photo);

    const TestContact *empty = contacts.at(1);
    EXPECT_FALSE(empty->note().isNull()); // "" is not "nothing"
    EXPECT_TRUE(empty->note().isEmpty());
    EXPECT_EQ(empty->rating(), 3);
    EXPECT_FALSE(empty->birthday().isValid());
    EXPECT_TRUE(empty->photo().isNull());
    // Loading fills objects from rows, and that must not count as editing them. Otherwise each
    // store just opened would look as if it needed saving.
    EXPECT_FALSE(context->hasChanges());
    // Decimals are stored as text, never as floating point.
    EXPECT_EQ(queryText(QStringLiteral("SELECT typeof(creditLimit) FROM TestContact LIMIT 1")), QStringLiteral("text"));
}

TEST_F(QKSQLiteStoreTest, RelationshipsAndListOrderSurviveReopen)
{
    {
        auto context = open();
        auto *contact = new TestContact(context.get());
        contact->setName(QStringLiteral("Buyer"));
        auto *group = new TestGroup(context.get());
        group->addMember(contact);
        auto *currency = new TestCurrency(context.get());
        currency->setCode(QStringLiteral("EUR"));
        auto *sent = new TestSentInvoice(context.get());
        sent->setItemID(QStringLiteral("00001"));
        sent->setContact(contact);
        sent->setCurrency(currency);
        auto *sale = new TestSale(context.get());
        sale->setPercentage(QKDecimal(10));
        sent->setSale(sale);
        for (const char *text : {"a", "b", "c", "d"}) {
            auto *line = new TestLine(context.get());
            line->setText(QString::fromLatin1(text));
            sent->addLine(line);
        }
        auto *received = new TestReceivedInvoice(context.get());
        received->setSupplierNumber(QStringLiteral("R-7"));
        received->setContact(contact);
        ASSERT_FALSE(context->save());

        // Reorder after the first save so stored positions must be rewritten.
        sent->moveLine(3, 0); // d a b c
        sent->removeLine(sent->lines().at(2)); // d a c
        auto *e = new TestLine(context.get());
        e->setText(QStringLiteral("e"));
        sent->addLine(e, 1); // d e a c
        received->addLine(sent->lines().at(3)); // c moves to the other invoice
        // A sale belongs to one invoice, so giving it to the received invoice must take it from
        // the sent one. After the reopen sent->sale() is null and the sale's own invoice is the
        // received one.
        received->setSale(sent->sale());
        ASSERT_FALSE(context->save());
    }
    auto context = open();
    // Fetching the base class returns both kinds of invoice. The casts below then check that each
    // row came back as its own subclass and not as a plain TestInvoice.
    const QList<TestInvoice *> invoices = context->fetchObjects<TestInvoice>();
    ASSERT_EQ(invoices.size(), 2);
    auto *sent = qobject_cast<TestSentInvoice *>(invoices.at(0));
    auto *received = qobject_cast<TestReceivedInvoice *>(invoices.at(1));
    ASSERT_TRUE(sent && received);
    QStringList texts;
    for (const TestLine *line : sent->lines()) {
        texts.append(line->text());
        EXPECT_EQ(line->invoice(), sent);
    }
    EXPECT_EQ(texts, (QStringList {"d", "e", "a"}));
    ASSERT_EQ(received->lines().size(), 1);
    EXPECT_EQ(received->lines().first()->text(), QStringLiteral("c"));
    EXPECT_EQ(received->lines().first()->invoice(), received);
    // The removed line is still in the store, belonging to nobody.
    EXPECT_EQ(context->fetchObjects<TestLine>().size(), 5);
    ASSERT_TRUE(sent->contact());
    EXPECT_EQ(sent->contact()->name(), QStringLiteral("Buyer"));
    // Only setContact was called, so the list of invoices on the contact is the other side of that
    // relationship, rebuilt on load. It must hold both invoices in order.
    EXPECT_EQ(sent->contact()->invoices(), (QList<TestInvoice *> {sent, received}));
    EXPECT_EQ(sent->contact()->group()->members(), (QList<TestContact *> {sent->contact()}));
    EXPECT_EQ(sent->currency()->code(), QStringLiteral("EUR"));
    EXPECT_EQ(sent->sale(), nullptr);
    ASSERT_TRUE(received->sale());
    EXPECT_EQ(received->sale()->invoice(), received);
    EXPECT_EQ(received->sale()->percentage(), QKDecimal(10));
    EXPECT_EQ(received->supplierNumber(), QStringLiteral("R-7"));
    EXPECT_EQ(context->fetchObjects<TestSentInvoice>().size(), 1);
}

TEST_F(QKSQLiteStoreTest, SaveWritesOnlyWhatChanged)
{
    auto context = open();
    auto *invoice = new TestSentInvoice(context.get());
    // The fifty contacts and fifty lines make a needless rewrite visible: a save that wrote
    // everything would leave a hundred traces or more where the checks below expect one, two or
    // none.
    for (int i = 0; i < 50; ++i) {
        auto *contact = new TestContact(context.get());
        contact->setName(QStringLiteral("Contact %1").arg(i));
        auto *line = new TestLine(context.get());
        line->setText(QString::number(i));
        invoice->addLine(line);
    }
    ASSERT_FALSE(context->save());

    // Every row the store writes from now on leaves a trace.
    {
        // The triggers are put into the store file by a separate connection while the context
        // stays open, so they fire on the store's own updates. They watch UPDATE only: rows
        // inserted or deleted would leave no trace.
        sqlite3 *db = nullptr;
        sqlite3_open(storePath().toUtf8().constData(), &db);
        const char *sql = "CREATE TABLE written (what TEXT);"
                          "CREATE TRIGGER contactUpdated AFTER UPDATE ON TestContact BEGIN "
                          "INSERT INTO written VALUES ('contact ' || NEW.id); END;"
                          "CREATE TRIGGER lineUpdated AFTER UPDATE ON TestLine BEGIN "
                          "INSERT INTO written VALUES ('line ' || NEW.text || ' at ' || NEW.invoice_index); END;"
                          "CREATE TRIGGER invoiceUpdated AFTER UPDATE ON TestInvoice BEGIN "
                          "INSERT INTO written VALUES ('invoice'); END;";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Returns the traces in the order they were written and then deletes them, so each call
    // reports only what was saved since the one before. Calling it twice after one save would give
    // an empty list the second time.
    auto written = [this] {
        QStringList rows;
        sqlite3 *db = nullptr;
        sqlite3_open(storePath().toUtf8().constData(), &db);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT what FROM written ORDER BY rowid", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        sqlite3_exec(db, "DELETE FROM written", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rows;
    };

    // One contact among fifty gets a rating other than its default of 3. The single expected trace
    // shows that neither the other contacts nor the lines and the invoice are written along with
    // it.
    TestContact *edited = context->fetchObjects<TestContact>().at(20);
    edited->setRating(9);
    ASSERT_FALSE(context->save());
    EXPECT_EQ(written(), QStringList {QStringLiteral("contact %1").arg(edited->objectID())});

    // Swapping the last two lines rewrites their positions and nothing else.
    invoice->moveLine(49, 48);
    ASSERT_FALSE(context->save());
    // The line with text 49 moved from index 49 to 48 and pushed text 48 to 49. The traces are
    // sorted because the order of the two updates does not matter, and no 'invoice' trace may
    // appear although the list belongs to the invoice.
    QStringList rows = written();
    rows.sort();
    EXPECT_EQ(rows, (QStringList {"line 48 at 49", "line 49 at 48"}));

    ASSERT_FALSE(context->save());
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(QKSQLiteStoreTest, OlderStoreIsMigratedWithItsDataIntact)
{
    {
        // Written with the older model and closed at the end of the block, so the file on disk
        // truly has the old tables before the current model opens it.
        auto old = open(storeTestModelV1());
        auto *contact = new TestContactV1(old.get());
        contact->setName(QStringLiteral("Kept"));
        contact->setIsCompany(true);
        contact->setNote(QStringLiteral("old note"));
        ASSERT_FALSE(old->save());
    }
    {
        auto context = open();
        const QList<TestContact *> contacts = context->fetchObjects<TestContact>();
        ASSERT_EQ(contacts.size(), 1);
        TestContact *contact = contacts.first();
        EXPECT_EQ(contact->name(), QStringLiteral("Kept"));
        EXPECT_TRUE(contact->isCompany());
        EXPECT_EQ(contact->note(), QStringLiteral("old note"));
        // New columns carry their declared defaults.
        EXPECT_EQ(contact->rating(), 3);
        EXPECT_EQ(contact->creditLimit(), QKDecimal(5000));
        // The migration, with the defaults it fills in, happens in the file as part of the open.
        // It must not leave the loaded objects marked as edited.
        EXPECT_FALSE(context->hasChanges());
        // New tables work at once.
        auto *invoice = new TestSentInvoice(context.get());
        invoice->setContact(contact);
        contact->setKind(4);
        ASSERT_FALSE(context->save());
    }
    // The version is read from the raw file, so this shows that the migration recorded itself
    // there and not only in memory. The same value is what lets the older model recognise a newer
    // store further down.
    EXPECT_EQ(
        queryText(QStringLiteral("SELECT value FROM QKStoreMetadata WHERE key = 'modelVersion'")), QStringLiteral("2"));
    auto context = open();
    ASSERT_EQ(context->fetchObjects<TestInvoice>().size(), 1);
    EXPECT_EQ(context->fetchObjects<TestContact>().first()->kind(), 4);

    // The old program now meets a newer store: it refuses it and leaves it alone.
    context.reset();
    // Hashed after the last context is gone, so nothing but the refused open can touch the file
    // between the two hashes.
    const QByteArray before = fileHash(storePath());
    QKManagedObjectContext old(&storeTestModelV1());
    const QKError error = old.openStore(storePath());
    EXPECT_EQ(error.code(), QKManagedObjectContext::NewerStoreError);
    EXPECT_EQ(fileHash(storePath()), before);
}

TEST_F(QKSQLiteStoreTest, BadFilesAreRefusedAndLeftUntouched)
{
    {
        auto context = open();
        for (int i = 0; i < 300; ++i) {
            auto *contact = new TestContact(context.get());
            contact->setName(QStringLiteral("Contact %1 with a longer name to fill pages").arg(i));
        }
        ASSERT_FALSE(context->save());
    }
    QFile good(storePath());
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray store = good.readAll();
    good.close();
    // More than two 4096-byte blocks, so the damage below, which starts at offset 4096, has
    // something to hit and half the file is still a sizeable piece of a store.
    ASSERT_GT(store.size(), 8192);

    // Three bytes in each kilobyte are overwritten from offset 4096 on. The first 4096 bytes stay
    // whole with the SQLite header in them, so the file still looks like a database and must be
    // refused as damaged, not as something else.
    QByteArray corrupted = store;
    for (qsizetype i = 4096; i < corrupted.size(); i += 1024)
        corrupted[i] = char(0xff), corrupted[i + 1] = char(0x7f), corrupted[i + 5] = char(0x13);

    // A sound SQLite database without any of the store's tables. It passes as SQLite, so the open
    // has to notice that the contents are not its own.
    QByteArray foreign;
    {
        const QString path = m_folder.filePath(QStringLiteral("foreign.sqlite"));
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        foreign = file.readAll();
    }

    // Separates two refusals: a file that never was a store gives NotAStoreError, while one that
    // begins like a store and is broken further on gives DamagedStoreError. The truncated case
    // belongs to the second kind because its first half, header included, is intact.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"text file", QByteArray("This is not a database at all.\n").repeated(10),
            QKManagedObjectContext::NotAStoreError},
        {"empty file", QByteArray(), QKManagedObjectContext::NotAStoreError},
        {"truncated store", store.left(store.size() / 2), QKManagedObjectContext::DamagedStoreError},
        {"corrupted pages", corrupted, QKManagedObjectContext::DamagedStoreError},
        {"someone else's database", foreign, QKManagedObjectContext::NotAStoreError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".sqlite"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QByteArray before = fileHash(path);

        // After a refusal the context must be usable but empty: no store attached, a fetch that
        // returns nothing instead of failing, and no journal left beside the refused file.
        QKManagedObjectContext context(&storeTestModel());
        const QKError error = context.openStore(path);
        EXPECT_EQ(error.domain(), QKManagedObjectContext::ErrorDomain);
        EXPECT_EQ(error.code(), c.code) << error.debugDescription().toStdString();
        EXPECT_FALSE(error.localizedDescription().isEmpty());
        EXPECT_FALSE(context.hasStore());
        EXPECT_TRUE(context.fetchObjects<TestContact>().isEmpty());
        EXPECT_EQ(fileHash(path), before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    }
}

// A store open for writing is locked against other processes, so two cannot autosave over one
// another. Another process's lock is taken here through a descriptor of the test's own.
TEST_F(QKSQLiteStoreTest, AStoreOpenForWritingIsLockedAgainstOtherProcesses)
{
    // Creates the store file and closes it at once, so there is a file to read below and the
    // folder's lock is free again.
    open().reset();
    // Tries to lock the store's folder and returns the descriptor that holds the lock, which the
    // caller must close, or -1 when it is taken. An flock lock belongs to the open file
    // description, so a second descriptor conflicts even within one process and can play another
    // program. LOCK_NB makes it fail at once instead of waiting. The leading :: is needed because
    // the fixture has an open() of its own.
    const auto lockFolder = [this] {
        const int descriptor = ::open(QFile::encodeName(m_folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        EXPECT_GE(descriptor, 0);
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return descriptor;
        ::close(descriptor);
        return -1;
    };

    const int other = lockFolder();
    ASSERT_GE(other, 0);
    {
        QKManagedObjectContext context(&storeTestModel());
        const QKError error = context.openStore(storePath());
        ASSERT_TRUE(error);
        EXPECT_EQ(
            error.localizedFailureReason(), QStringLiteral("The account is open in another Fimbo that is running."));
        EXPECT_TRUE(QKSQLiteStore::open(storePath(), &storeTestModel(), QKSQLiteStore::Access::ReadOnly).ok())
            << "reading it, as a backup does, is not refused";
    }
    ::close(other);

    std::unique_ptr<QKManagedObjectContext> context = open();
    EXPECT_EQ(lockFolder(), -1) << "another process cannot open it while it is open here";
    // A second store of this process must open beside the first, although both need the same lock.
    // The lock is therefore shared inside the process and may go only with the last store, which
    // the two resets check in turn.
    std::unique_ptr<QKManagedObjectContext> again = open();
    EXPECT_EQ(lockFolder(), -1);
    context.reset();
    EXPECT_EQ(lockFolder(), -1) << "held while any store of this process has it open";
    again.reset();
    const int free = lockFolder();
    EXPECT_GE(free, 0) << "released when closed";
    ::close(free);
}

TEST_F(QKSQLiteStoreTest, FailedSaveKeepsChangesAndTheFileAsItWas)
{
    auto context = open();
    auto *kept = new TestContact(context.get());
    kept->setName(QStringLiteral("Saved before"));
    ASSERT_FALSE(context->save());
    const QByteArray before = fileHash(storePath());
    const qint64 sizeBefore = QFileInfo(storePath()).size();

    // The save has to carry both an update and inserts, so the test can see that each kind of
    // change is still pending after the failure. 2000 names of 200 characters need some 400,000
    // bytes, far more than the 4096 allowed below.
    kept->setName(QStringLiteral("Edited"));
    for (int i = 0; i < 2000; ++i) {
        auto *contact = new TestContact(context.get());
        contact->setName(QString(200, QChar(u'x')));
    }

    // No room to grow the file: what a full disk does to a save.
    struct rlimit original
    { };
    getrlimit(RLIMIT_FSIZE, &original);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and SQLite can report it.
    auto *previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = original;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    limited.rlim_cur = rlim_t(sizeBefore + 4096);
    setrlimit(RLIMIT_FSIZE, &limited);
    const QKError error = context->save();
    // Limit and handler are restored before the first assertion. An ASSERT that returned earlier
    // would leave the whole test process unable to write larger files.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(error);
    EXPECT_EQ(error.code(), QKManagedObjectContext::SaveFailedError);
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(context->insertedObjects().size(), 2000);
    EXPECT_EQ(context->updatedObjects(), (QList<QKObject *> {kept}));
    EXPECT_EQ(fileHash(storePath()), before);
    {
        // A second context reads the file while the first still holds its unsaved edits, so it
        // sees what is on disk: one contact under its old name and none of the 2000 new ones.
        QKManagedObjectContext other(&storeTestModel());
        ASSERT_FALSE(other.openStore(storePath()));
        ASSERT_EQ(other.fetchObjects<TestContact>().size(), 1);
        EXPECT_EQ(other.fetchObjects<TestContact>().first()->name(), QStringLiteral("Saved before"));
    }

    // With room again the same changes save.
    ASSERT_FALSE(context->save());
    auto reopened = open();
    EXPECT_EQ(reopened->fetchObjects<TestContact>().size(), 2001);
    EXPECT_EQ(reopened->fetchObjects<TestContact>().first()->name(), QStringLiteral("Edited"));
}

TEST_F(QKSQLiteStoreTest, SaveFailsWhenTheFolderTakesNoNewFile)
{
    auto context = open();
    auto *contact = new TestContact(context.get());
    contact->setName(QStringLiteral("x"));
    ASSERT_FALSE(context->save());
    const QByteArray before = fileHash(storePath());
    contact->setName(QStringLiteral("y"));

    // A save needs its rollback journal beside the store. Permissions do not bind root, so
    // there a directory in the journal's place stands in for a read-only folder.
    const bool root = geteuid() == 0;
    const QString journal = storePath() + QStringLiteral("-journal");
    if (root)
        ASSERT_TRUE(QDir().mkdir(journal));
    else
        ASSERT_TRUE(QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The obstacle is removed directly after the save and before any check, so a failing assertion
    // cannot leave a folder that the fixture is unable to clean up.
    const QKError error = context->save();
    if (root)
        QDir().rmdir(journal);
    else
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(error.code(), QKManagedObjectContext::SaveFailedError) << error.debugDescription().toStdString();
    EXPECT_EQ(context->updatedObjects(), (QList<QKObject *> {contact}));
    EXPECT_EQ(fileHash(storePath()), before);
    // The same context saves again without a new edit, which works only if the failed save kept
    // the change pending.
    ASSERT_FALSE(context->save());
    EXPECT_EQ(open()->fetchObjects<TestContact>().first()->name(), QStringLiteral("y"));
}

// Runs SQL on a store file beside the program, with nothing of ours in between.
void execute(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *message = nullptr;
    // sqlite3_exec runs the statements of the string in turn and stops at the first that fails, so
    // one call can carry several. The message stays null on success, and sqlite3_free accepts
    // that.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The whole contents, or an empty array for a file that is missing or unreadable. expectRefused
// relies on that to treat an absent journal as one without bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed, and its buffer flushed, when the QFile goes out of scope, so the bytes are
// in place for whoever opens the path after the call.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A store of every kind of row that an open of this version would migrate (its recorded model
// version is older), so any write before the checks would show in the file.
class QKSQLiteStoreCheckTest : public QKSQLiteStoreTest
{
protected:
    // Leaves one group, contact and currency, two invoices, and three lines on the sent one; later
    // tests count on these numbers. The context is closed before the version is set to 1 by hand.
    // The tables already have their current shape, so only the recorded number makes the store
    // look older.
    void SetUp() override
    {
        auto context = open();
        auto *group = new TestGroup(context.get());
        auto *contact = new TestContact(context.get());
        contact->setName(QStringLiteral("Buyer"));
        group->addMember(contact);
        auto *currency = new TestCurrency(context.get());
        auto *invoice = new TestSentInvoice(context.get());
        invoice->setContact(contact);
        invoice->setCurrency(currency);
        for (int i = 0; i < 3; ++i)
            invoice->addLine(new TestLine(context.get()));
        auto *received = new TestReceivedInvoice(context.get());
        received->setContact(contact);
        ASSERT_FALSE(context->save());
        context.reset();
        execute(storePath(), "UPDATE QKStoreMetadata SET value = '1' WHERE key = 'modelVersion'");
    }

    // Opens the store at `path` as the program does, and then checks it read-only as a folder
    // operation does: both must refuse it with `code` and leave it as it was.
    void expectRefused(const QString &path, int code, const QKStoreCheck &check = {})
    {
        const QByteArray before = fileBytes(path);
        // A journal may already lie beside the store, as after a crash. The refusal must then keep
        // it byte for byte, and where there was none it must not create one.
        const QByteArray journalBefore = fileBytes(path + QStringLiteral("-journal"));
        QKManagedObjectContext context(&storeTestModel());
        const QKError error = context.openStore(path, check);
        EXPECT_EQ(error.code(), code) << error.debugDescription().toStdString();
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
        EXPECT_FALSE(context.hasStore());
        EXPECT_TRUE(context.fetchObjects<TestContact>().isEmpty());
        const QKError verified = QKSQLiteStore::verify(path, &storeTestModel(), check);
        EXPECT_EQ(verified.code(), code) << verified.debugDescription().toStdString();
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
        // database files.
        EXPECT_TRUE(fileBytes(path) == before) << "the refused store was changed";
        EXPECT_EQ(fileBytes(path + QStringLiteral("-journal")), journalBefore);
        EXPECT_EQ(QFile::exists(path + QStringLiteral("-journal")), !journalBefore.isEmpty());
    }
};

TEST_F(QKSQLiteStoreCheckTest, DamagedRowsAndReferencesRefuseTheStoreUntouched)
{
    // Each statement breaks one rule of a loadable store: a reference is a number that names an
    // existing object of the right kind, an entity name is text that names a concrete entity of
    // that table, and an object ID is unique across tables. The last case shows that reach, since
    // the repeated ID belongs to a contact and a currency.
    const struct
    {
        const char *name;
        const char *sql;
    } cases[] = {
        {"reference to a missing object",
            "UPDATE TestLine SET invoice_id = 999999 WHERE id = (SELECT min(id) FROM TestLine)"},
        {"reference to an object of another kind",
            "UPDATE TestInvoice SET contact_id = (SELECT min(id) FROM TestLine) WHERE entity = 'TestSentInvoice'"},
        {"reference that is not a number", "UPDATE TestContact SET group_id = 'x1'"},
        {"entity name with one byte changed",
            "UPDATE TestInvoice SET entity = 'TestSentInvoicd' WHERE entity = 'TestSentInvoice'"},
        {"entity name with one bit flipped",
            "UPDATE TestInvoice SET entity = 'TestReceivedInvoIce' WHERE entity = 'TestReceivedInvoice'"},
        {"entity name cut short", "UPDATE TestInvoice SET entity = 'TestSentInv' WHERE entity = 'TestSentInvoice'"},
        {"entity name that is no name",
            "UPDATE TestLine SET entity = 'TestL' || char(0) || 'ne' WHERE id = (SELECT max(id) FROM TestLine)"},
        {"entity name that is a blob", "UPDATE TestLine SET entity = CAST('TestLine' AS BLOB)"},
        {"entity of another table",
            "UPDATE TestLine SET entity = 'TestContact' WHERE id = (SELECT max(id) FROM TestLine)"},
        {"abstract entity", "UPDATE TestInvoice SET entity = 'TestInvoice' WHERE entity = 'TestReceivedInvoice'"},
        {"object ID used twice", "UPDATE TestCurrency SET id = (SELECT id FROM TestContact)"},
    };
    // Each case starts again from these bytes, so one kind of damage is tested at a time and a
    // refusal cannot be owed to the case before.
    const QByteArray good = fileBytes(storePath());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_folder.filePath(QStringLiteral("damaged.sqlite"));
        QFile::remove(path);
        writeBytes(path, good);
        // Without the foreign key check a plain connection writes what a damaged disk would.
        execute(path, c.sql);
        expectRefused(path, QKManagedObjectContext::DamagedStoreError);
    }
}

TEST_F(QKSQLiteStoreCheckTest, QuickCheckFailureRefusesTheStoreUntouched)
{
    // An index page the load never reads: only SQLite's own check sees it is gone.
    const int rootPage
        = queryText(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'TestLine_invoice_id'")).toInt();
    const int pageSize = queryText(QStringLiteral("PRAGMA page_size")).toInt();
    // Zero would mean that the index was not found, and page 1 holds the file header, whose loss
    // would be noticed for another reason.
    ASSERT_GT(rootPage, 1);
    QByteArray bytes = fileBytes(storePath());
    // SQLite numbers pages from 1, so page n begins at (n - 1) * pageSize: with pages of 4096
    // bytes, page 12 begins at 45056. Sixteen bytes replace sixteen, so the file keeps its size
    // and only the start of that page is lost.
    bytes.replace(qsizetype(rootPage - 1) * pageSize, 16, QByteArray(16, '\x5a'));
    writeBytes(storePath(), bytes);
    expectRefused(storePath(), QKManagedObjectContext::DamagedStoreError);
}

TEST_F(QKSQLiteStoreCheckTest, BitFlipsThatFailTheQuickCheckAreRefused)
{
    const QByteArray good = fileBytes(storePath());
    const QString path = m_folder.filePath(QStringLiteral("flipped.sqlite"));
    // The fixed seed gives the same flips on each run, so a round named in a failure can be
    // repeated.
    QRandomGenerator random(20240229);
    int failing = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        // Past the 100-byte file header, which the open reads itself.
        const qsizetype offset = 100 + qsizetype(random.bounded(quint32(bytes.size() - 100)));
        // Flips one bit of one byte: 0x41 with bit 3 chosen becomes 0x49. bounded() excludes its
        // upper end, so the offset runs from 100 to the last byte and the bit from 0 to 7.
        bytes[offset] = char(bytes[offset] ^ (1 << random.bounded(8)));
        QFile::remove(path);
        writeBytes(path, bytes);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        // SQLite's own verdict, taken read-only before the store touches the file. Only a first
        // row of "ok" passes; a statement that cannot be prepared or stepped counts as a failure
        // too.
        bool passes = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") == 0;
        sqlite3_finalize(statement);
        sqlite3_close(db);

        QKManagedObjectContext context(&storeTestModel());
        const QKError error = context.openStore(path);
        // The rule runs one way. What fails the quick check must be refused, but a file that
        // passes may still be refused, since a flip inside a row can break a reference or an
        // entity name that SQLite knows nothing about.
        if (!passes) {
            ++failing;
            EXPECT_TRUE(error) << "round " << round << ": flipped byte " << offset << " opened";
        }
        // Checked only after a refusal: a store that opens is migrated from version 1, so its
        // bytes may rightly change.
        if (error) {
            EXPECT_TRUE(fileBytes(path) == bytes) << "round " << round << ": a refused store was changed";
        }
    }
    // Guards against a loop that proves nothing because no flip ever failed the check.
    EXPECT_GT(failing, 0);
}

TEST_F(QKSQLiteStoreCheckTest, RefusalOfTheCallerComesBeforeMigration)
{
    // The groups' table gone, as an account store without its account table: the caller's
    // check refuses it, and the open must not have added the table back first.
    execute(storePath(), "UPDATE TestContact SET group_id = NULL; DROP TABLE TestGroup");
    // The caller's check receives the loaded context and refuses by returning an error, which must
    // come out of both open and verify unchanged, here with code 7. group_id was cleared with the
    // drop above; a contact still pointing to a lost group would be refused as damage before this
    // question arose.
    const QKStoreCheck needsGroup = [](QKManagedObjectContext *context) {
        return context->fetchObjects<TestGroup>().isEmpty()
            ? QKError(QStringLiteral("Test"), 7, QStringLiteral("No group"), QStringLiteral("No group"))
            : QKError();
    };
    expectRefused(storePath(), 7, needsGroup);
    EXPECT_TRUE(queryText(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'TestGroup'")).isEmpty());

    // Without that demand the same store opens and is migrated.
    auto context = open();
    EXPECT_EQ(context->fetchObjects<TestContact>().size(), 1);
    EXPECT_EQ(
        queryText(QStringLiteral("SELECT value FROM QKStoreMetadata WHERE key = 'modelVersion'")), QStringLiteral("2"));
}

TEST_F(QKSQLiteStoreCheckTest, VerifyingAGoodOlderStoreWritesNothing)
{
    const QByteArray before = fileBytes(storePath());
    // Counts the calls, so the expectations inside the callback cannot pass merely because it was
    // never run. The rows must be loaded and linked by the time it is called.
    int checked = 0;
    const QKError error = QKSQLiteStore::verify(storePath(), &storeTestModel(), [&](QKManagedObjectContext *context) {
        ++checked;
        EXPECT_EQ(context->fetchObjects<TestLine>().size(), 3);
        EXPECT_EQ(context->fetchObjects<TestSentInvoice>().first()->lines().size(), 3);
        return QKError();
    });
    EXPECT_FALSE(error) << error.debugDescription().toStdString();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(fileBytes(storePath()) == before);
    EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral("-journal")));

    // Read-only means read-only: a store in a folder that takes no files passes too.
    ASSERT_TRUE(QFile::setPermissions(storePath(), QFile::ReadOwner));
    EXPECT_FALSE(QKSQLiteStore::verify(storePath(), &storeTestModel()));
    QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner);

    // A missing store is an error of its own, and checking must not create the file, which a plain
    // sqlite3_open with its default flags would do.
    const QKError missing = QKSQLiteStore::verify(m_folder.filePath(QStringLiteral("none.sqlite")), &storeTestModel());
    EXPECT_EQ(missing.code(), QKManagedObjectContext::CannotOpenStoreError);
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("none.sqlite"))));
}

// Copies the store and its journal in the middle of a save that makes the given edit (and
// enough pages for SQLite to write them before the commit): what a crash at that moment leaves.
void copyDuringSave(const QString &store, const char *edit, const QString &copy)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
    // A cache of one page makes SQLite write changed pages to the file before any commit. The 3000
    // filler rows of 100 bytes, about 300,000 bytes, overflow it for certain, so the file already
    // holds parts of the edit while the journal holds the old pages.
    const QByteArray sql = QByteArray("PRAGMA cache_size = 1; BEGIN; ") + edit
        + "; CREATE TABLE filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
          "WHERE i < 3000) INSERT INTO filler SELECT randomblob(100) FROM n;";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    // Both copies are taken while the transaction is still open, as exec has run the BEGIN but no
    // COMMIT. The ROLLBACK afterwards returns the source store to its earlier state, ready for
    // another use.
    ASSERT_TRUE(QFile::copy(store, copy));
    ASSERT_TRUE(QFile::copy(store + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(QKSQLiteStoreCheckTest, InterruptedSaveIsCheckedAsTheOpenWouldSeeIt)
{
    // A copy of the file and its journal taken in the middle of a save is what a crash leaves.
    // The save being rolled back mends a dangling reference, so what remains is damaged.
    execute(storePath(), "UPDATE TestLine SET invoice_id = 999999 WHERE id = (SELECT min(id) FROM TestLine)");
    const QString crashed = m_folder.filePath(QStringLiteral("crashed.sqlite"));
    // An ASSERT inside the helper only leaves the helper, so the wrapper is what stops the test.
    // In the copy, the new pages no longer hold the dangling 999999 but the journal does, so a
    // check that ignored the journal could pass a store that is damaged once rolled back.
    ASSERT_NO_FATAL_FAILURE(copyDuringSave(storePath(), "UPDATE TestLine SET invoice_id = NULL", crashed));
    ASSERT_TRUE(QKSQLiteStore::hasHotJournal(crashed));
    expectRefused(crashed, QKManagedObjectContext::DamagedStoreError);

    // With the reference whole, the same crash opens: the copy shows the state before the save.
    execute(storePath(), "UPDATE TestLine SET invoice_id = NULL WHERE invoice_id = 999999");
    // QFile::copy does not overwrite, so both files of the first crash must go before the second
    // is made.
    QFile::remove(crashed);
    QFile::remove(crashed + QStringLiteral("-journal"));
    ASSERT_NO_FATAL_FAILURE(copyDuringSave(storePath(), "UPDATE TestContact SET name = 'Half saved'", crashed));
    const QByteArray before = fileBytes(crashed);
    // Verifying has to see the state before the save without rolling the files back: the bytes and
    // the hot journal are the same afterwards. The real open below does roll back, so the name is
    // Buyer again and the journal is gone.
    EXPECT_FALSE(QKSQLiteStore::verify(crashed, &storeTestModel()));
    EXPECT_TRUE(fileBytes(crashed) == before);
    EXPECT_TRUE(QKSQLiteStore::hasHotJournal(crashed));
    QKManagedObjectContext context(&storeTestModel());
    ASSERT_FALSE(context.openStore(crashed));
    EXPECT_EQ(context.fetchObjects<TestContact>().first()->name(), QStringLiteral("Buyer"));
    EXPECT_FALSE(QKSQLiteStore::hasHotJournal(crashed));
}

// An entity name unlike any known one is tolerated, whereas the near misses in the damage test,
// such as TestSentInv, are refused. A change to how names are judged has to keep both results.
TEST_F(QKSQLiteStoreCheckTest, RowsOfAnUnknownEntityStayInTheFileUnloaded)
{
    // A kind of invoice this version does not know, owning a line.
    execute(storePath(),
        "INSERT INTO TestInvoice (id, entity, itemID) VALUES (500, 'TestCreditNote', 'D-1');"
        "UPDATE TestLine SET invoice_id = 500 WHERE id = (SELECT max(id) FROM TestLine);");
    {
        auto context = open();
        EXPECT_EQ(context->fetchObjects<TestInvoice>().size(), 2);
        const QList<TestLine *> lines = context->fetchObjects<TestLine>();
        ASSERT_EQ(lines.size(), 3);
        // The owner, row 500, is not loaded, so the line appears to have no invoice. Editing its
        // text and saving must still leave invoice_id at 500 in the file, which the last query
        // confirms; writing the null back would cut the unknown invoice from its line.
        EXPECT_EQ(lines.last()->invoice(), nullptr);
        EXPECT_EQ(context->fetchObjects<TestSentInvoice>().first()->lines().size(), 2);
        lines.last()->setText(QStringLiteral("edited"));
        auto *added = new TestContact(context.get());
        ASSERT_FALSE(context->save());
        // New IDs must pass the highest one in the file, including that of a row that was not
        // loaded. Counting only loaded objects could hand out 500 a second time.
        EXPECT_GT(added->objectID(), 500);
    }
    EXPECT_EQ(queryText(QStringLiteral("SELECT itemID FROM TestInvoice WHERE entity = 'TestCreditNote'")),
        QStringLiteral("D-1"));
    EXPECT_EQ(
        queryText(QStringLiteral("SELECT invoice_id FROM TestLine WHERE text = 'edited'")), QStringLiteral("500"));
}

// Waits for the writer's next byte: false when it ended or stayed silent for a minute.
bool awaitSignal(int fd)
{
    // When the writer has ended, the pipe reports ready but read returns 0 bytes, so the result is
    // false without waiting out the 60000 milliseconds. That needs the parent to have closed its
    // own copy of the writing end.
    pollfd ready {fd, POLLIN, 0};
    char byte = 0;
    return poll(&ready, 1, 60000) == 1 && read(fd, &byte, 1) == 1;
}

// A save interrupted by the death of the process leaves the old or the new state.
TEST_F(QKSQLiteStoreTest, KilledDuringSaveLeavesOldOrNewState)
{
    // Large enough that SQLite writes pages to the file before the commit.
    constexpr int batch = 20000;
    {
        // Creates the store and closes it before the first fork, so the child inherits no open
        // connection or lock and opens the store for itself.
        auto context = open();
    }
    const QString journal = storePath() + QStringLiteral("-journal");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int writerPipe[2];
        ASSERT_EQ(pipe(writerPipe), 0);
        // The watch is set before the fork, so the creation of a journal cannot slip by unseen. It
        // must be non-blocking for the loop below that empties it.
        const int journalWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(journalWatch, 0);
        ASSERT_GE(inotify_add_watch(
                      journalWatch, QFile::encodeName(QFileInfo(journal).absolutePath()).constData(), IN_CREATE),
            0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // From here on the child runs alone. It leaves only by _exit or the kill, so it never
            // returns into the test framework or destroys the fixture, which would delete the
            // parent's folder.
            close(writerPipe[0]);
            QKManagedObjectContext context(&storeTestModel());
            if (context.openStore(storePath()))
                _exit(2);
            for (;;) {
                for (int i = 0; i < batch; ++i) {
                    auto *contact = new TestContact(&context);
                    contact->setName(QStringLiteral("Contact %1 ").arg(i).repeated(8));
                    contact->setCreditLimit(QKDecimal(i, 2));
                }
                // Raising every seventh rating makes a save change rows as well as add them, so an
                // interrupted one also has old pages to restore.
                const QList<TestContact *> existing = context.fetchObjects<TestContact>();
                for (int i = 0; i < existing.size(); i += 7)
                    existing.at(i)->setRating(existing.at(i)->rating() + 1);
                // A save begins.
                if (write(writerPipe[1], "s", 1) != 1 || context.save())
                    _exit(3);
            }
        }
        // With this copy open, the pipe would never report its end, and a writer that stopped
        // early would only be noticed after the full minute.
        close(writerPipe[1]);
        // Odd rounds let one save finish first, so some kills find committed work to keep.
        // Half the kills wait for the save's journal, landing while pages are written.
        const int saves = 1 + round % 2;
        // A byte is sent just before each save, so the second byte proves that the first save
        // returned without an error. Rounds 0, 2 and 4 wait for one byte, rounds 1, 3 and 5 for
        // two.
        bool begun = true;
        for (int i = 0; i < saves && begun; ++i)
            begun = awaitSignal(writerPipe[0]);
        // True for rounds 2 and 3 of the six; the others kill as soon as the last byte arrives.
        if (begun && round % 4 >= 2) {
            // Events of earlier saves are dropped first.
            char events[4096];
            while (read(journalWatch, events, sizeof events) > 0) { }
        }
        // The journal may have appeared before the events were dropped, so the file itself is
        // looked for first. Waiting for an event already thrown away would waste the whole second.
        if (begun && round % 4 >= 2 && !QFile::exists(journal)) {
            // The journal appears when the save writes its first pages; a second at most.
            pollfd created {journalWatch, POLLIN, 0};
            (void)poll(&created, 1, 1000);
        }
        // SIGKILL cannot be caught, so the writer gets no chance to roll back or tidy up. Waiting
        // for it afterwards ensures that it is gone, and its locks with it, before the store is
        // opened here.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(writerPipe[0]);
        close(journalWatch);
        // The assertions come after the kill and the closing of the descriptors, so a failing
        // round leaves no writer running.
        ASSERT_TRUE(begun) << "the writer never began its save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);

        auto context = open();
        ASSERT_TRUE(context->hasStore());
        const int count = int(context->fetchObjects<TestContact>().size());
        // Each save adds its 20000 contacts in one go, so a whole state is a multiple of that:
        // 40000 leaves 0, while a half-written 53000 would leave 13000. The store is kept between
        // rounds, so the count can only stay or grow.
        EXPECT_EQ(count % batch, 0) << count;
        if (saves > 1) {
            EXPECT_GT(count, 0);
        }
        EXPECT_EQ(queryText(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    auto context = open();
    EXPECT_GT(context->fetchObjects<TestContact>().size(), 0);
}

} // namespace

TEST_F(QKSQLiteStoreTest, ALargeFirstSaveLeavesEveryIndexInPlaceAndTrue)
{
    // A small store gives the indexes every store has.
    {
        open();
    }
    // Lists the indexes made by a CREATE INDEX statement; those SQLite adds by itself have no sql
    // text and are left out. The names are sorted inside the subquery so that two stores give the
    // same string whatever order their indexes were created in.
    const QString indexes = QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                           "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
    const QString expected = queryText(indexes);
    ASSERT_FALSE(expected.isEmpty());
    // The next open must start from no file, so that the large save below is the first one of a
    // new store.
    QFile::remove(storePath());

    constexpr int invoices = 700;
    {
        auto context = open();
        auto *contact = new TestContact(context.get());
        // 700 invoices with four lines each make 2800 lines in a single save, each invoice
        // pointing to the same contact.
        for (int i = 0; i < invoices; ++i) {
            auto *invoice = new TestSentInvoice(context.get());
            invoice->setItemID(QString::number(i));
            invoice->setContact(contact);
            for (int l = 0; l < 4; ++l) {
                auto *line = new TestLine(context.get());
                line->setText(QStringLiteral("%1/%2").arg(i).arg(l));
                invoice->addLine(line);
            }
        }
        const QKError error = context->save();
        ASSERT_FALSE(error) << error.debugDescription().toStdString();
    }
    EXPECT_EQ(queryText(indexes), expected);
    // Each index holds exactly the rows of its table.
    EXPECT_EQ(queryText(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // INDEXED BY makes SQLite refuse the statement if that index is missing or cannot serve it,
    // and queryText would then give null. So the 4 shows that the index itself finds the lines of
    // the last invoice, not that a table scan did.
    EXPECT_EQ(queryText(QStringLiteral("SELECT count(*) FROM TestLine INDEXED BY TestLine_invoice_id WHERE invoice_id "
                                       "= (SELECT id FROM TestInvoice WHERE itemID = '699')")),
        QStringLiteral("4"));

    // A last look through the store itself, fetching by entity name instead of by class, to see
    // that all 2800 lines load again.
    auto reopened = open();
    const QList<QKObject *> lines = reopened->fetchObjects(QStringLiteral("TestLine"));
    EXPECT_EQ(lines.size(), invoices * 4);
}

#include "StoreTestEntities.h"

#include "FimboCore/store/QKManagedObjectContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class QKSQLiteStoreTest : public ::testing::Test
{
protected:
    QString storePath() const { return m_folder.filePath(QStringLiteral("Document.sqlite")); }

    std::unique_ptr<QKManagedObjectContext> open(const QKManagedObjectModel &model = storeTestModel())
    {
        auto context = std::make_unique<QKManagedObjectContext>(&model);
        const QKError error = context->openStore(storePath());
        EXPECT_FALSE(error) << error.debugDescription().toStdString();
        return context;
    }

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

    QTemporaryDir m_folder;
};

TEST_F(QKSQLiteStoreTest, EveryAttributeTypeSurvivesSaveAndReopen)
{
    const QDateTime contacted(QDate(2024, 2, 29), QTime(23, 59, 58, 123), QTimeZone(3600));
    const QByteArray photo("\x00\x01\xff binary\x00", 11);
    {
        auto context = open();
        auto *full = new TestContact(context.get());
        full->setName(QStringLiteral("Antonín Dvořák \"'; DROP TABLE x; --"));
        full->setNote(QString());
        full->setIsCompany(true);
        full->setKind(-32768);
        full->setRating(2147483647);
        full->setBigNumber(-9223372036854775807LL - 1);
        full->setCreditLimit(QKDecimal::fromString(u"-123456789012345678901234.5678901234"));
        full->setBirthday(QDate(1841, 9, 8));
        full->setLastContacted(contacted);
        full->setPhoto(photo);

        auto *empty = new TestContact(context.get());
        empty->setNote(QStringLiteral(""));
        ASSERT_FALSE(context->save());
    }
    auto context = open();
    const QList<TestContact *> contacts = context->fetchObjects<TestContact>();
    ASSERT_EQ(contacts.size(), 2);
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
        sent->moveLine(3, 0);                 // d a b c
        sent->removeLine(sent->lines().at(2)); // d a c
        auto *e = new TestLine(context.get());
        e->setText(QStringLiteral("e"));
        sent->addLine(e, 1); // d e a c
        received->addLine(sent->lines().at(3)); // c moves to the other invoice
        received->setSale(sent->sale());
        ASSERT_FALSE(context->save());
    }
    auto context = open();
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
    EXPECT_EQ(texts, (QStringList{"d", "e", "a"}));
    ASSERT_EQ(received->lines().size(), 1);
    EXPECT_EQ(received->lines().first()->text(), QStringLiteral("c"));
    EXPECT_EQ(received->lines().first()->invoice(), received);
    // The removed line is still in the store, belonging to nobody.
    EXPECT_EQ(context->fetchObjects<TestLine>().size(), 5);
    ASSERT_TRUE(sent->contact());
    EXPECT_EQ(sent->contact()->name(), QStringLiteral("Buyer"));
    EXPECT_EQ(sent->contact()->invoices(), (QList<TestInvoice *>{sent, received}));
    EXPECT_EQ(sent->contact()->group()->members(), (QList<TestContact *>{sent->contact()}));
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

    TestContact *edited = context->fetchObjects<TestContact>().at(20);
    edited->setRating(9);
    ASSERT_FALSE(context->save());
    EXPECT_EQ(written(), QStringList{QStringLiteral("contact %1").arg(edited->objectID())});

    // Swapping the last two lines rewrites their positions and nothing else.
    invoice->moveLine(49, 48);
    ASSERT_FALSE(context->save());
    QStringList rows = written();
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"line 48 at 49", "line 49 at 48"}));

    ASSERT_FALSE(context->save());
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(QKSQLiteStoreTest, OlderStoreIsMigratedWithItsDataIntact)
{
    {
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
        EXPECT_FALSE(context->hasChanges());
        // New tables work at once.
        auto *invoice = new TestSentInvoice(context.get());
        invoice->setContact(contact);
        contact->setKind(4);
        ASSERT_FALSE(context->save());
    }
    EXPECT_EQ(queryText(QStringLiteral("SELECT value FROM QKStoreMetadata WHERE key = 'modelVersion'")),
              QStringLiteral("2"));
    auto context = open();
    ASSERT_EQ(context->fetchObjects<TestInvoice>().size(), 1);
    EXPECT_EQ(context->fetchObjects<TestContact>().first()->kind(), 4);

    // The old program now meets a newer store: it refuses it and leaves it alone.
    context.reset();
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
    ASSERT_GT(store.size(), 8192);

    QByteArray corrupted = store;
    for (qsizetype i = 4096; i < corrupted.size(); i += 1024)
        corrupted[i] = char(0xff), corrupted[i + 1] = char(0x7f), corrupted[i + 5] = char(0x13);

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

    const struct {
        const char *name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"text file", QByteArray("This is not a database at all.\n").repeated(10), QKManagedObjectContext::NotAStoreError},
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

TEST_F(QKSQLiteStoreTest, FailedSaveKeepsChangesAndTheFileAsItWas)
{
    auto context = open();
    auto *kept = new TestContact(context.get());
    kept->setName(QStringLiteral("Saved before"));
    ASSERT_FALSE(context->save());
    const QByteArray before = fileHash(storePath());
    const qint64 sizeBefore = QFileInfo(storePath()).size();

    kept->setName(QStringLiteral("Edited"));
    for (int i = 0; i < 2000; ++i) {
        auto *contact = new TestContact(context.get());
        contact->setName(QString(200, QChar(u'x')));
    }

    // No room to grow the file: what a full disk does to a save.
    struct rlimit original {};
    getrlimit(RLIMIT_FSIZE, &original);
    auto *previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = original;
    limited.rlim_cur = rlim_t(sizeBefore + 4096);
    setrlimit(RLIMIT_FSIZE, &limited);
    const QKError error = context->save();
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(error);
    EXPECT_EQ(error.code(), QKManagedObjectContext::SaveFailedError);
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(context->insertedObjects().size(), 2000);
    EXPECT_EQ(context->updatedObjects(), (QList<QKObject *>{kept}));
    EXPECT_EQ(fileHash(storePath()), before);
    {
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
    const QKError error = context->save();
    if (root)
        QDir().rmdir(journal);
    else
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(error.code(), QKManagedObjectContext::SaveFailedError) << error.debugDescription().toStdString();
    EXPECT_EQ(context->updatedObjects(), (QList<QKObject *>{contact}));
    EXPECT_EQ(fileHash(storePath()), before);
    ASSERT_FALSE(context->save());
    EXPECT_EQ(open()->fetchObjects<TestContact>().first()->name(), QStringLiteral("y"));
}

// A save interrupted by the death of the process leaves the old or the new state.
TEST_F(QKSQLiteStoreTest, KilledDuringSaveLeavesOldOrNewState)
{
    // Large enough that SQLite writes pages to the file before the commit.
    constexpr int batch = 20000;
    { auto context = open(); }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QKManagedObjectContext context(&storeTestModel());
            if (context.openStore(storePath()))
                _exit(2);
            for (;;) {
                for (int i = 0; i < batch; ++i) {
                    auto *contact = new TestContact(&context);
                    contact->setName(QStringLiteral("Contact %1 ").arg(i).repeated(8));
                    contact->setCreditLimit(QKDecimal(i, 2));
                }
                const QList<TestContact *> existing = context.fetchObjects<TestContact>();
                for (int i = 0; i < existing.size(); i += 7)
                    existing.at(i)->setRating(existing.at(i)->rating() + 1);
                if (context.save())
                    _exit(3);
            }
        }
        usleep(useconds_t(200000 + round * 90000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);

        auto context = open();
        ASSERT_TRUE(context->hasStore());
        const int count = int(context->fetchObjects<TestContact>().size());
        EXPECT_EQ(count % batch, 0) << count;
        EXPECT_EQ(queryText(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    auto context = open();
    EXPECT_GT(context->fetchObjects<TestContact>().size(), 0);
}

} // namespace

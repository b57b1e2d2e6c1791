/*
 * Checks that a store can be copied to a separate file while another connection is using it. The
 * helpers talk to SQLite directly, so the tests set up locks and read results without going
 * through the code under test. The fixture makes a small committed database, and the tests then
 * hold different locks on it, take snapshots and look at what is left in the target folder. A last
 * test covers telling store files and their side files from other files.
 */
#include "FimboCore/store/QKStoreSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Creates the file when it is missing. The caller owns the connection and has to close it.
sqlite3 *openDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    return db;
}

// Takes several statements separated by semicolons. SQLite allocates the error text, so it is
// released with sqlite3_free, which accepts the null left by a success.
void run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
}

// The names in the table, in order; "<unreadable>" when the file is no sound database.
QStringList names(const QString &path)
{
    sqlite3 *db = nullptr;
    QStringList result;
    // Read-only without the create flag, so looking at a missing path makes no file there; such a
    // path gives an empty list. SQLite reads the content lazily, which is why a file that is no
    // database is noticed at the prepare step.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM books ORDER BY id", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                result << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        } else {
            result << QStringLiteral("<unreadable>");
        }
        // The statement goes before the connection, as sqlite3_close refuses to close while one is
        // still open. Both calls accept null.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

class QKStoreSnapshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sqlite3 *db = openDatabase(store());
        // DELETE mode gives the rollback journal whose "-journal" file the first test looks for,
        // and the locking in which an exclusive writer shuts readers out.
        run(db,
            "PRAGMA journal_mode=DELETE; CREATE TABLE books(id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO books(name) VALUES ('Faktura 1'), ('Příjemka 2');");
        sqlite3_close(db);
    }

    QString store() const { return dir.filePath(QStringLiteral("Document.sqlite")); }
    // Not created by the fixture, so the snapshot has to cope with a folder that does not exist
    // yet.
    QString folder() const { return dir.filePath(QStringLiteral("Uploads")); }
    QStringList folderEntries() const
    {
        // Hidden entries count too, so a leftover with a dot name would be seen. A missing folder
        // gives an empty list.
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(QKStoreSnapshotTest, CopyHoldsTheLastCommitWhileAnotherConnectionWrites)
{
    sqlite3 *writer = openDatabase(store());
    // IMMEDIATE reserves the right to write but still lets others read. The update touches the
    // committed rows as well, so a copy of uncommitted pages would show 'x' in place of the two
    // names.
    run(writer, "BEGIN IMMEDIATE; INSERT INTO books(name) VALUES ('not committed'); UPDATE books SET name = 'x';");
    ASSERT_TRUE(QFileInfo::exists(store() + QStringLiteral("-journal"))) << "the writer's journal is there";

    QKResult<std::shared_ptr<QKStoreSnapshot>> snapshot = QKStoreSnapshot::create(store(), folder());
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().debugDescription().toStdString();
    const QString path = snapshot.value()->path();
    EXPECT_TRUE(path.startsWith(folder() + QLatin1Char('/')));
    EXPECT_TRUE(QKStoreSnapshot::isStoreFile(path));
    EXPECT_EQ(names(path), (QStringList {QStringLiteral("Faktura 1"), QStringLiteral("Příjemka 2")}));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(folderEntries(), QStringList {QFileInfo(path).fileName()}) << "no journal beside the copy";

    // The writer's transaction is untouched and still commits.
    run(writer, "COMMIT;");
    sqlite3_close(writer);
    EXPECT_EQ(names(store()).size(), 3);

    // The new copy is made before the assignment drops the old one, so for a moment both are in
    // the folder and need different names.
    snapshot = QKStoreSnapshot::create(store(), folder());
    ASSERT_TRUE(snapshot.ok());
    EXPECT_EQ(names(snapshot.value()->path()).size(), 3);
    snapshot = QKStoreSnapshot::create(store(), folder());
    EXPECT_EQ(folderEntries().size(), 1) << "a snapshot removes its copy when it goes";
}

TEST_F(QKStoreSnapshotTest, FailuresLeaveNothingBehind)
{
    // A missing store has to be reported as an error and not created as an empty database.
    EXPECT_EQ(QKStoreSnapshot::create(dir.filePath(QStringLiteral("Missing.sqlite")), folder()).error().code(),
        QKStoreSnapshot::CannotReadStoreError);

    // A writer in the middle of its commit holds the store longer than the snapshot waits.
    sqlite3 *writer = openDatabase(store());
    run(writer, "BEGIN EXCLUSIVE; INSERT INTO books(name) VALUES ('held');");
    // The last argument shortens the wait for the lock, so the test does not sit through the
    // default one.
    const QKResult<std::shared_ptr<QKStoreSnapshot>> busy = QKStoreSnapshot::create(store(), folder(), 100);
    EXPECT_EQ(busy.error().code(), QKStoreSnapshot::CannotReadStoreError);
    run(writer, "ROLLBACK;");
    sqlite3_close(writer);

    QFile plain(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // Begins almost like the real header, "SQLite format 3", so a check of the first word alone
    // would take it for a store.
    plain.write("SQLite format 2 is not a store");
    plain.close();
    EXPECT_FALSE(QKStoreSnapshot::create(plain.fileName(), folder()).ok());
    // Looks back over the three failed attempts at once; a folder that was never made passes as
    // well.
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST(QKStoreSnapshotFiles, StoresAndTheirSideFilesAreToldApart)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Document.sqlite"));
    sqlite3 *db = openDatabase(store);
    // SQLite writes the header with the first change; without a table the file would stay empty
    // and could not be recognised.
    run(db, "CREATE TABLE t(x);");
    sqlite3_close(db);
    QFile text(dir.filePath(QStringLiteral("Account.json")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{}");
    text.close();

    EXPECT_TRUE(QKStoreSnapshot::isStoreFile(store));
    EXPECT_FALSE(QKStoreSnapshot::isStoreFile(text.fileName()));
    EXPECT_FALSE(QKStoreSnapshot::isStoreFile(dir.filePath(QStringLiteral("missing"))));
    // Side files are judged by name alone: these are bare names and none of the files exists. The
    // ending decides, so "journal.pdf" below does not count.
    for (const char *name : {"Document.sqlite-journal", "Document.sqlite-wal", "Document.sqlite-shm"})
        EXPECT_TRUE(QKStoreSnapshot::isStoreSideFile(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(QKStoreSnapshot::isStoreSideFile(QStringLiteral("Document.sqlite")));
    EXPECT_FALSE(QKStoreSnapshot::isStoreSideFile(QStringLiteral("journal.pdf")));
}

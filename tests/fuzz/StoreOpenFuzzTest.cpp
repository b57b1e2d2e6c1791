/*
 * Opens mutated copies of a freshly created store and expects an account or an error with a
 * description. The valid store is read into memory as a seed, and FuzzInputs::run then hands back
 * mutants that are each written to a folder of their own and opened from there.
 */
#include "FuzzInputs.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Opening a damaged store file ends in a clear error or in a store with its account, never in
// a crash. Each mutant is a fresh copy, so what one open changes cannot reach the next.
TEST(StoreOpenFuzz, MutatedStoresOpenOrFailCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = dir.filePath(QStringLiteral("original.sqlite"));
    // createStore returns something that tests true on failure, so false means the store was made.
    ASSERT_FALSE(QKAccountStore::createStore(original, QString(), QStringLiteral("cs")));
    QFile file(original);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArrayList corpus = FuzzInputs::filesIn(QStringLiteral("corpus"), QStringLiteral("store"));
    corpus.append(file.readAll());
    file.close();

    FuzzInputs::Options options;
    options.target = QStringLiteral("store");
    options.iterations = 1000;
    options.tokens
        = {"SQLite format 3", "CREATE TABLE", "NULL", "id", "entity", QByteArray(4, '\0'), QByteArray(4, '\xFF')};
    options.maximumSize = 4 << 20;
    int round = 0;
    FuzzInputs::run(options, corpus, [&](const QByteArray &input) {
        // The counter also rises for regression and corpus inputs, so the folder number is not the
        // iteration number.
        const QString folder = dir.filePath(QStringLiteral("round-%1").arg(round++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Document.sqlite");
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(input);
        copy.close();
        {
            // The inner scope destroys the context before its folder is removed, so no file is
            // deleted while the store is still held open.
            QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(path);
            if (opened) {
                ASSERT_NE(opened.value(), nullptr);
                EXPECT_NE(QKAccount::accountInManagedObjectContext(opened.value().get()), nullptr);
            } else {
                EXPECT_FALSE(opened.error().localizedDescription().isEmpty());
            }
        }
        // Removing the folder also takes any files the open left beside the store. After a fatal
        // assertion this line is skipped, and the temporary directory clears the rest at the end.
        QDir(folder).removeRecursively();
    });
}

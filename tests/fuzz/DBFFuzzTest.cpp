/*
 * Reads mutated dBase tables and checks that whatever is accepted agrees with itself. checkDBF
 * takes each input from FuzzInputs::run, looks at the error or walks the entries, and asks
 * fitsColumn whether each value has a type its column allows. The seeds come from files alone,
 * both the fuzz corpus and the real test data.
 */
#include "FuzzInputs.h"

#include "FimboTest.h"
#include "QKCore/QKDecimal.h"
#include "importers/dbf_reader/QKDBFFile.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// What a value of each column type must be.
bool fitsColumn(const QVariant &value, const QKDBFColumn &column)
{
    switch (column.columnType()) {
    case QKDBFColumnType::String:
    case QKDBFColumnType::Boolean:
    case QKDBFColumnType::Unknown:
        // An empty string does not fit, so the reader has to leave an empty field out of the entry
        // rather than store "".
        return value.metaType() == QMetaType::fromType<QString>() && !value.toString().isEmpty();
    case QKDBFColumnType::Integer:
        // An integer column may hold either type, but a decimal that is NaN fits no column.
        return value.metaType() == QMetaType::fromType<qlonglong>()
            || (value.metaType() == QMetaType::fromType<QKDecimal>() && !value.value<QKDecimal>().isNaN());
    case QKDBFColumnType::Double:
        return value.metaType() == QMetaType::fromType<QKDecimal>() && !value.value<QKDecimal>().isNaN();
    case QKDBFColumnType::Date:
        return value.metaType() == QMetaType::fromType<QDate>() && value.toDate().isValid();
    }
    // Reached only by a column type outside the cases above, whose values then count as unfit.
    return false;
}

// A damaged table reads as a table whose values fit their columns, or as a table error.
void checkDBF(const QByteArray &input)
{
    const QKResult<QKDBFFile> table
        = QKDBFFile::readData(input, QStringLiteral("fuzz.dbf"), QKDBFStringEncoding::DOSLatin2);
    if (!table) {
        EXPECT_EQ(table.error().domain(), QKDBFFile::ErrorDomain);
        // The name given to readData has to come back in the reason, so that the message says
        // which file was refused.
        EXPECT_TRUE(table.error().localizedFailureReason().contains(QStringLiteral("fuzz.dbf")))
            << table.error().debugDescription().toStdString();
        return;
    }
    ASSERT_LE(table->availableColumns().size(), 255);
    ASSERT_LE(table->entries().size(), input.size());
    // Record numbers start at 1 or higher and rise strictly, but may leave gaps: 1, 3, 4 passes,
    // while 1, 1 or 0, 1 fails.
    int previousRecord = 0;
    for (qsizetype i = 0; i < table->entries().size(); ++i) {
        const int record = table->recordNumberOfEntry(i);
        ASSERT_GT(record, previousRecord);
        previousRecord = record;
        const QVariantMap &entry = table->entries().at(i);
        // A name may belong to several columns, so the value needs to fit just one of them.
        for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
            // Of columns sharing a name, the last one holding a value gave it.
            bool fits = false;
            for (const QKDBFColumn &column : table->availableColumns())
                fits = fits || (column.columnName() == it.key() && fitsColumn(it.value(), column));
            EXPECT_TRUE(fits) << it.key().toStdString();
        }
    }
}

} // namespace

TEST(DBFFuzz, MutatedTablesReadCleanly)
{
    QByteArrayList corpus = FuzzInputs::filesIn(QStringLiteral("corpus"), QStringLiteral("dbf"));
    corpus += FuzzInputs::filesOf(FimboTest::realDataDirectory() + QStringLiteral("/dbf"), {QStringLiteral(".dbf")});
    // Without any seed file the test fails here, before the loop starts.
    ASSERT_FALSE(corpus.isEmpty());

    FuzzInputs::Options options;
    options.target = QStringLiteral("dbf");
    options.iterations = 50000;
    options.tokens = {"\x0D", "\x1A", "*", "********", "00000000", "20150312", "19050312", "?", " ", "C", "N", "F", "D",
        "L", "M", QByteArray(1, '\0'), QByteArray(4, '\xFF'), "\x03", "\x30", "\x64", "\xC8", "\xC9", "12.75", "-",
        "1e9", "\xA5\xD8\xFD"};
    options.maximumSize = 128 << 10;
    FuzzInputs::run(options, corpus, checkDBF);
}

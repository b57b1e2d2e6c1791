/*
 * Checks the DBF reader from outside, through readFile for tables on disk and readData for bytes
 * in memory. Real tables show that whole files come out right, while small tables written by
 * DBFTableWriter into a temporary folder pin down single values, deleted records and code pages.
 * Damaged files are made by patching or cutting the bytes of a good table. A refusal is judged by
 * its error code and the text of its reason; a successful read by its columns, its entries, which
 * map column names to values, and the record numbers those entries had in the table.
 */
#include "importers/dbf_reader/QKDBFFile.h"

#include "DBFTableWriter.h"
#include "FimboTest.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString realData(const char *name)
{
    return FimboTest::realDataDirectory() + QStringLiteral("/dbf/") + QLatin1String(name);
}

// A file that does not open fails the test through EXPECT, because ASSERT cannot be used in a
// function that returns a value. The caller then goes on with an empty array.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Takes the number as text, so that an expected value such as 5.51 does not pass through a binary
// double on its way.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// googletest builds a new fixture for each test, so no test sees the tables of another;
// QTemporaryDir removes the folder when the fixture goes.
class QKDBFFileTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // A table of one field holding `value` in its one record.
    QKResult<QKDBFFile> readOneValue(const DBFField &field, const QString &value)
    {
        // Callers that loop over cases reuse this one name, so each table replaces the one before
        // it. The name also appears in the error texts expected further down, so change both
        // together.
        const QString table = path("one.dbf");
        EXPECT_TRUE(DBFTableWriter::write(table, {field}, {{value}}));
        return QKDBFFile::readFile(table, QKDBFStringEncoding::DOSLatin2);
    }

    QTemporaryDir folder;
};

TEST_F(QKDBFFileTest, ReadsTheColumnsAndRecordsOfARealDBaseIIITable)
{
    const QKResult<QKDBFFile> table = QKDBFFile::readFile(realData("dbase_03.dbf"), QKDBFStringEncoding::DOSLatin2);
    ASSERT_TRUE(table.ok()) << table.error().debugDescription().toStdString();
    ASSERT_EQ(table->availableColumns().size(), 31);
    ASSERT_EQ(table->entries().size(), 14);
    // Indexes start at 0, so this is the eleventh column. Its type is Double with one decimal
    // place, yet its values are read as QKDecimal, as the checks on the first record show.
    const QKDBFColumn &pdop = table->availableColumns().at(10);
    EXPECT_EQ(pdop.columnName(), QStringLiteral("Max_PDOP"));
    EXPECT_EQ(pdop.columnType(), QKDBFColumnType::Double);
    EXPECT_EQ(pdop.decimalCount(), 1);
    EXPECT_EQ(table->availableColumns().at(19).columnType(), QKDBFColumnType::Integer);
    EXPECT_EQ(table->availableColumns().at(8).columnType(), QKDBFColumnType::Date);

    const QVariantMap &first = table->entries().first();
    EXPECT_EQ(first.value(QStringLiteral("Type")).toString(), QStringLiteral("CMP"));
    EXPECT_EQ(first.value(QStringLiteral("Shape")).toString(), QStringLiteral("circular"));
    EXPECT_EQ(first.value(QStringLiteral("Time")).toString(), QStringLiteral("10:56:30am"));
    EXPECT_EQ(first.value(QStringLiteral("Date_Visit")).toDate(), QDate(2005, 7, 12));
    EXPECT_EQ(first.value(QStringLiteral("Max_PDOP")).value<QKDecimal>(), dec("5.2"));
    EXPECT_EQ(first.value(QStringLiteral("Max_HDOP")).value<QKDecimal>(), dec("2.0"));
    // Entries count from 0 and records from 1: the last of 14 entries, at index 13, is record 14
    // because no record before it was left out.
    EXPECT_EQ(table->recordNumberOfEntry(13), 14);
}

TEST_F(QKDBFFileTest, ReadsMemoAndLogicalFieldsOfARealTableWithMemo)
{
    const QKResult<QKDBFFile> table = QKDBFFile::readFile(realData("dbase_83.dbf"), QKDBFStringEncoding::DOSLatin2);
    ASSERT_TRUE(table.ok()) << table.error().debugDescription().toStdString();
    ASSERT_EQ(table->entries().size(), 67);
    const QVariantMap &first = table->entries().first();
    EXPECT_EQ(first.value(QStringLiteral("ID")).toLongLong(), 87);
    EXPECT_EQ(first.value(QStringLiteral("CODE")).toString(), QStringLiteral("1"));
    EXPECT_EQ(first.value(QStringLiteral("NAME")).toString(), QStringLiteral("Assorted Petits Fours"));
    EXPECT_EQ(first.value(QStringLiteral("PRICE")).value<QKDecimal>(), QKDecimal());
    EXPECT_EQ(first.value(QStringLiteral("WEIGHT")).value<QKDecimal>(), dec("5.51"));
    // The reader gives this fixed text for a memo field, not the memo itself. The 'M' case of the
    // raw text test expects the same for a stored 12.
    EXPECT_EQ(first.value(QStringLiteral("DESC")).toString(), QStringLiteral("UNKNOWN TYPE DATA"));
    // A logical field comes back as the stored letter in a string, not as a bool.
    EXPECT_EQ(first.value(QStringLiteral("TAXABLE")).toString(), QStringLiteral("T"));

    const QKResult<QKDBFFile> dBaseIV = QKDBFFile::readFile(realData("dbase_8b.dbf"), QKDBFStringEncoding::DOSLatin2);
    ASSERT_TRUE(dBaseIV.ok()) << dBaseIV.error().debugDescription().toStdString();
    EXPECT_EQ(dBaseIV->entries().size(), 10);
    // A float column gets the same type as the number with decimals in the first table, so callers
    // need not tell the two apart.
    EXPECT_EQ(dBaseIV->columnNamed(u"float")->columnType(), QKDBFColumnType::Double);
}

// Tables marked with a code page we do not read are refused where their text is not ASCII,
// naming the record and column, rather than read as the wrong letters.
TEST_F(QKDBFFileTest, RefusesTextInACodePageItCannotRead)
{
    struct Case
    {
        const char *file;
        const char *expected;
    };
    // The reason has to name the record that holds the text, not just the table: mazovia.dbf is
    // refused at record 2, so its first record was passed.
    for (const Case &c : {Case {"cp1251.dbf", "record 1, column NAME"}, Case {"mazovia.dbf", "record 2, column A2"}}) {
        const QKResult<QKDBFFile> table = QKDBFFile::readFile(realData(c.file), QKDBFStringEncoding::DOSLatin2);
        ASSERT_FALSE(table.ok()) << c.file;
        EXPECT_EQ(table.error().code(), QKDBFFile::TextError) << c.file;
        EXPECT_TRUE(table.error().localizedFailureReason().contains(QLatin1String(c.file)));
        EXPECT_TRUE(table.error().localizedFailureReason().contains(QLatin1String(c.expected)))
            << table.error().localizedFailureReason().toStdString();
    }
}

TEST_F(QKDBFFileTest, ReadsEachFieldTypeFromItsRawText)
{
    struct Case
    {
        DBFField field;
        QString stored;
        QVariant expected; // invalid: the key is absent
    };
    // The field is given as name, type letter, width and decimal places. The places decide how an
    // 'N' field is read: without them 42 becomes a qlonglong, with two of them 1234.56 becomes a
    // QKDecimal.
    const DBFField text {QStringLiteral("NAZEV"), 'C', 30};
    const DBFField integer {QStringLiteral("POCET"), 'N', 6};
    const DBFField money {QStringLiteral("CENA"), 'N', 12, 2};
    const DBFField floating {QStringLiteral("KURZ"), 'F', 12, 3};
    const DBFField date {QStringLiteral("DATUM"), 'D', 8};
    const DBFField logical {QStringLiteral("STORNO"), 'L', 1};
    const DBFField memo {QStringLiteral("POZN"), 'M', 10};
    // Blanks around text are dropped and those inside it kept. A value that says nothing leaves
    // its key out: blanks, a number field filled with asterisks, a date of zeros or a logical “?”.
    // Dates early in the 1900s are taken as the 2000s: 1905 becomes 2005, while 1920 stays. The
    // turning point lies between those two years and is not pinned down here.
    const QList<Case> cases {
        {text, QStringLiteral("  Příliš žluťoučký kůň  "), QStringLiteral("Příliš žluťoučký kůň")},
        {text, QStringLiteral("   "), QVariant()},
        {integer, QStringLiteral("    42"), qlonglong(42)},
        {integer, QStringLiteral("   -7"), qlonglong(-7)},
        {integer, QStringLiteral("      "), QVariant()},
        {integer, QStringLiteral("******"), QVariant()},
        {money, QStringLiteral("     1234.56"), QVariant::fromValue(dec("1234.56"))},
        {money, QStringLiteral("       12.75"), QVariant::fromValue(dec("12.75"))},
        {money, QStringLiteral("********"), QVariant()},
        {floating, QStringLiteral("      25.125"), QVariant::fromValue(dec("25.125"))},
        {date, QStringLiteral("20150312"), QDate(2015, 3, 12)},
        {date, QStringLiteral("19050312"), QDate(2005, 3, 12)},
        {date, QStringLiteral("19200312"), QDate(1920, 3, 12)},
        {date, QStringLiteral("00000000"), QVariant()},
        {date, QStringLiteral("        "), QVariant()},
        {logical, QStringLiteral("T"), QStringLiteral("T")},
        {logical, QStringLiteral("?"), QVariant()},
        {memo, QStringLiteral("        12"), QStringLiteral("UNKNOWN TYPE DATA")},
    };
    for (const Case &c : cases) {
        // Adds the field and the stored text to the message of a failure inside the loop, which
        // would otherwise not tell which case it was.
        SCOPED_TRACE(c.field.name.toStdString() + " \"" + c.stored.toStdString() + "\"");
        const QKResult<QKDBFFile> table = readOneValue(c.field, c.stored);
        ASSERT_TRUE(table.ok()) << table.error().debugDescription().toStdString();
        ASSERT_EQ(table->entries().size(), 1);
        const QVariantMap &entry = table->entries().first();
        // Looks for the key itself, since value() returns an invalid QVariant both for a missing
        // key and for a key stored with an invalid value.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(entry.contains(c.field.name));
            continue;
        }
        const QVariant value = entry.value(c.field.name);
        // The types are compared first because QVariant's own comparison converts between number
        // types: a double 42 would pass for the qlonglong 42 that is expected.
        ASSERT_EQ(value.metaType(), c.expected.metaType()) << value.metaType().name();
        // Decimals are compared as text, so a failing case prints both numbers in readable form.
        if (c.expected.metaType() == QMetaType::fromType<QKDecimal>())
            EXPECT_EQ(value.value<QKDecimal>().toString().toStdString(),
                c.expected.value<QKDecimal>().toString().toStdString());
        else
            EXPECT_EQ(value, c.expected);
    }
}

TEST_F(QKDBFFileTest, NamesTheRecordAndColumnOfAValueItCannotRead)
{
    struct Case
    {
        DBFField field;
        QString stored;
        const char *expected;
    };
    // The first case covers the whole start of the message, with file and record; the others begin
    // at the column. They refuse a decimal comma, a second point, a month 13 (2015-13-12), a date
    // of seven digits and one with dashes that still fills all eight characters. The value is
    // quoted without the padding of its field: “12,50” takes five of ten characters.
    const QList<Case> cases {
        {{QStringLiteral("CENA"), 'N', 10, 2}, QStringLiteral("12,50"),
            "one.dbf, record 1, column CENA: “12,50” is not a number."},
        {{QStringLiteral("CENA"), 'N', 10, 2}, QStringLiteral("1.2.3"), "column CENA: “1.2.3” is not a number."},
        {{QStringLiteral("DATUM"), 'D', 8}, QStringLiteral("20151312"), "column DATUM: “20151312” is not a date."},
        {{QStringLiteral("DATUM"), 'D', 8}, QStringLiteral("2015031"), "column DATUM: “2015031” is not a date."},
        {{QStringLiteral("DATUM"), 'D', 8}, QStringLiteral("2015-3-1"), "column DATUM: “2015-3-1” is not a date."},
    };
    for (const Case &c : cases) {
        const QKResult<QKDBFFile> table = readOneValue(c.field, c.stored);
        ASSERT_FALSE(table.ok()) << c.stored.toStdString();
        EXPECT_EQ(table.error().code(), QKDBFFile::BadValueError);
        EXPECT_TRUE(table.error().localizedFailureReason().contains(QString::fromUtf8(c.expected)))
            << table.error().localizedFailureReason().toStdString();
    }
}

TEST_F(QKDBFFileTest, LeavesOutDeletedRecordsAndCountsThemInRecordNumbers)
{
    const QString table = path("deleted.dbf");
    // The last list holds the indexes of the records to mark as deleted, counted from 0, so {1}
    // deletes “b”.
    ASSERT_TRUE(DBFTableWriter::write(table, {{QStringLiteral("NAZEV"), 'C', 10}},
        {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}}, {0x64, {1}}));
    const QKResult<QKDBFFile> read = QKDBFFile::readFile(table, QKDBFStringEncoding::DOSLatin2);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->entries().size(), 2);
    EXPECT_EQ(read->entries().at(1).value(QStringLiteral("NAZEV")).toString(), QStringLiteral("c"));
    // “c” is now the second entry but keeps number 3, its place in the table. Error messages and
    // callers can thus point at the record a user would find in the file.
    EXPECT_EQ(read->recordNumberOfEntry(1), 3);
}

TEST_F(QKDBFFileTest, ReadsTextInTheCodePageTheTableNames)
{
    const QString table = path("marked.dbf");
    // "ěščř" in code page 1250, written as the code-852 letters with the same bytes.
    ASSERT_TRUE(
        DBFTableWriter::write(table, {{QStringLiteral("NAZEV"), 'C', 10}}, {{QStringLiteral("ýÜŔ°")}}, {0xC8, {}}));
    // The encoding passed in gives way to the one the table names. The first letter shows it: byte
    // 0xEC is “ý” in code page 852 and “ě” in 1250, and “ě” is what must come out.
    const QKResult<QKDBFFile> read = QKDBFFile::readFile(table, QKDBFStringEncoding::DOSLatin2);
    ASSERT_TRUE(read.ok()) << read.error().debugDescription().toStdString();
    EXPECT_EQ(read->stringEncoding(), QKDBFStringEncoding::WindowsLatin2);
    EXPECT_EQ(read->entries().first().value(QStringLiteral("NAZEV")).toString(), QStringLiteral("ěščř"));
}

TEST_F(QKDBFFileTest, RefusesTextHoldingNUL)
{
    const QString table = path("nul.dbf");
    // The text fills all six characters of the field, so the NUL put in below stands between
    // letters and cannot be taken for padding at the end.
    ASSERT_TRUE(DBFTableWriter::write(table, {{QStringLiteral("NAZEV"), 'C', 6}}, {{QStringLiteral("abcdef")}}));
    QByteArray bytes = bytesOf(table);
    const qsizetype at = bytes.indexOf("abcdef");
    // indexOf gives -1 when the text is not found, and the write below would then land on the
    // wrong byte. The header comes first, so a real match is never at 0.
    ASSERT_GT(at, 0);
    bytes[at + 2] = '\0';
    // Bytes in memory have no path, so the caller supplies the name that error messages use.
    const QKResult<QKDBFFile> read
        = QKDBFFile::readData(bytes, QStringLiteral("nul.dbf"), QKDBFStringEncoding::DOSLatin2);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code(), QKDBFFile::TextError);
    EXPECT_TRUE(read.error().localizedFailureReason().contains(QStringLiteral("record 1, column NAZEV")));
}

// A header that lists no fields still makes a table, and reading it succeeds with two empty lists.
// A file of no bytes at all is a different matter and is refused in the next test.
TEST_F(QKDBFFileTest, ATableWithoutFieldsHasNoColumnsAndNoRecords)
{
    const QString table = path("empty.dbf");
    ASSERT_TRUE(DBFTableWriter::write(table, {}, {}));
    const QKResult<QKDBFFile> read = QKDBFFile::readFile(table, QKDBFStringEncoding::DOSLatin2);
    ASSERT_TRUE(read.ok()) << read.error().debugDescription().toStdString();
    EXPECT_TRUE(read->availableColumns().isEmpty());
    EXPECT_TRUE(read->entries().isEmpty());
}

// Damaged, foreign and hostile files: a clear error, never a crash or a huge allocation.
TEST_F(QKDBFFileTest, RefusesFilesThatAreNotWholeTables)
{
    const QByteArray real = bytesOf(realData("dbase_03.dbf"));
    // Bytes 4 to 7 of a DBF header hold the number of records, lowest byte first. FF FF FF 7F
    // makes 2,147,483,647, far more than the bytes that follow can hold.
    QByteArray manyRecords = real;
    manyRecords[4] = char(0xFF);
    manyRecords[5] = char(0xFF);
    manyRecords[6] = char(0xFF);
    manyRecords[7] = char(0x7F);
    // Bytes 8 and 9 give the length of the header, here raised to 65,535.
    QByteArray longHeader = real;
    longHeader[8] = char(0xFF);
    longHeader[9] = char(0xFF);
    // Bytes 10 and 11 give the length of one record, here 16. The table has 31 fields of at least
    // one byte each, plus the deletion mark, so they cannot fit.
    QByteArray wideFields = real;
    wideFields[10] = char(0x10); // records shorter than their fields
    wideFields[11] = char(0x00);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int code;
    };
    // TruncatedError is for a sound header with too few records behind it; anything wrong in the
    // header itself gives NotATableError. The cut at 300 falls in the header: 32 bytes at the
    // start and 32 for each of 31 fields come to 1,024. The first 20 bytes do not even fill that
    // opening block.
    const QList<Case> cases {
        {"empty", QByteArray(), QKDBFFile::NotATableError},
        {"a few bytes", real.left(20), QKDBFFile::NotATableError},
        {"text", bytesOf(realData("SOURCES.md")), QKDBFFile::NotATableError},
        {"cut in the records", real.left(real.size() / 2), QKDBFFile::TruncatedError},
        {"cut in the header", real.left(300), QKDBFFile::NotATableError},
        {"two billion records announced", manyRecords, QKDBFFile::TruncatedError},
        {"header longer than the file", longHeader, QKDBFFile::NotATableError},
        {"records shorter than their fields", wideFields, QKDBFFile::NotATableError},
    };
    for (const Case &c : cases) {
        const QKResult<QKDBFFile> read
            = QKDBFFile::readData(c.bytes, QStringLiteral("x.dbf"), QKDBFStringEncoding::DOSLatin2);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code(), c.code) << c.what << ": " << read.error().debugDescription().toStdString();
        EXPECT_TRUE(read.error().localizedFailureReason().contains(QStringLiteral("x.dbf"))) << c.what;
    }
}

TEST_F(QKDBFFileTest, RefusesMissingAndHugeFilesBeforeReadingThem)
{
    // A path with no file behind it has to come back as an error result, with a general
    // description that can be shown to the user.
    const QKResult<QKDBFFile> missing = QKDBFFile::readFile(path("none.dbf"), QKDBFStringEncoding::DOSLatin2);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), QKDBFFile::CannotOpenError);
    EXPECT_EQ(missing.error().localizedDescription(), QStringLiteral("Failed to open file."));

    // A sparse file: large to the reader, nothing on the disk.
    QFile huge(path("huge.dbf"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that has to be refused, so this also notices a
    // limit that has slipped upwards.
    ASSERT_TRUE(huge.resize(QKDBFFile::MaximumFileSize + 1));
    huge.close();
    const QKResult<QKDBFFile> read = QKDBFFile::readFile(huge.fileName(), QKDBFStringEncoding::DOSLatin2);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code(), QKDBFFile::TooLargeError);
    EXPECT_TRUE(read.error().localizedFailureReason().contains(QStringLiteral("huge.dbf")));
}

TEST_F(QKDBFFileTest, DescribesAColumnByNameTypeLetterAndIndex)
{
    // The arguments after the type letter are width, decimal places and index. The description
    // shows type 'C' as S and ends with index 3. What follows “0x” differs from run to run, so
    // just the start and the end are compared.
    const QKDBFColumn column(QStringLiteral("NAZEV"), 'C', 30, 0, 3);
    EXPECT_TRUE(column.description().startsWith(QStringLiteral("QKDBFColumn(0x")));
    EXPECT_TRUE(column.description().endsWith(QStringLiteral(") NAZEV [S:3]"))) << column.description().toStdString();
}

} // namespace

/*
 * Checks CSV writing and reading: records become a title line and rows, and text or bytes become
 * rows keyed by title or, without a title line, by column index. Many tests write a document, read
 * the result back and compare rows, so quoting and parsing have to agree. Others feed raw bytes to
 * cover encodings, ragged rows and input that must be refused with an error. Reading gives a
 * result object, so a test asserts ok() before it goes on to the document.
 */
#include "QKCore/QKCSVDocument.h"
#include "QKCore/QKDecimal.h"

#include "FimboTest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using Row = QMap<QString, QString>;

QString fixture(const char *name)
{
    return FimboTest::testDataDirectory() + QStringLiteral("/csv/") + QString::fromLatin1(name);
}

} // namespace

TEST(QKCSVDocument, WritesATitleLineAndQuotesWhatNeedsIt)
{
    // Titles are gathered in order of first appearance. The first record gives Document, Price and
    // Text in its map's sorted order; the second adds Date at the end. Cells without a value are
    // written empty, as in "00002,,,2024-01-31".
    QKCSVDocument document(QList<QVariantMap> {
        {{QStringLiteral("Document"), QStringLiteral("00001")},
            {QStringLiteral("Price"), QVariant::fromValue(QKDecimal(12950, 2))},
            {QStringLiteral("Text"), QStringLiteral("Say \"hi\", then\nleave")}},
        {{QStringLiteral("Document"), QStringLiteral("00002")}, {QStringLiteral("Date"), QDate(2024, 1, 31)}},
    });
    EXPECT_EQ(document.columnTitles(),
        (QStringList {
            QStringLiteral("Document"), QStringLiteral("Price"), QStringLiteral("Text"), QStringLiteral("Date")}));
    // The price 129.50 is written as 129.5, since decimals drop trailing zeros. A quote inside a
    // cell is doubled, and a cell holding a quote, separator or line break is enclosed in quotes.
    EXPECT_EQ(document.stringRepresentation(),
        QStringLiteral("Document,Price,Text,Date\n"
                       "00001,129.5,\"Say \"\"hi\"\", then\nleave\",\n"
                       "00002,,,2024-01-31\n"));

    document.setColumnSeparator(u';');
    document.setColumnSeparator(u'"'); // refused: it would make the text unreadable
    EXPECT_EQ(document.columnSeparator(), u';');
    // Setting titles both selects and orders the columns: Price and Date disappear from the text.
    // The second record has no Text, so its line begins with the separator.
    document.setColumnTitles({QStringLiteral("Text"), QStringLiteral("Document")});
    EXPECT_EQ(document.stringRepresentation(),
        QStringLiteral("Text;Document\n\"Say \"\"hi\"\", then\nleave\";00001\n;00002\n"));
}

TEST(QKCSVDocument, RoundTripsSeparatorsQuotesLineBreaksAndCzech)
{
    const QList<QVariantMap> records {
        {{QStringLiteral("Název"), QStringLiteral("Ěščřžýáíé; a, b")},
            {QStringLiteral("Cena"), QVariant::fromValue(QKDecimal::fromString(u"-1234.50"))},
            {QStringLiteral("Pozn\"ámka"), QStringLiteral("\"quoted\"\r\nnext line\rmac")}},
        {{QStringLiteral("Název"), QString()}, {QStringLiteral("Cena"), QStringLiteral(" spaces kept ")}},
    };
    // The first cell holds both a semicolon and a comma, so two of the three separators force it
    // into quotes. The line breaks in another cell need quotes under all three.
    for (const QChar separator : {u',', u';', u'\t'}) {
        QKCSVDocument written(records);
        written.setColumnSeparator(separator);
        // The flag false says that the first line holds titles. The separator must match the one
        // used for writing, as it is passed in here and not detected.
        const auto read = QKCSVDocument::fromData(written.stringRepresentation().toUtf8(), false, separator);
        ASSERT_TRUE(read.ok()) << read.error().debugDescription().toStdString();
        EXPECT_EQ(read->columnTitles(), written.columnTitles());
        // A failed size check has to end the test here, because the next lines index into the
        // rows.
        ASSERT_EQ(read->rows().size(), 2);
        EXPECT_EQ(read->rows()[0], written.rows()[0]) << QString(separator).toStdString();
        EXPECT_EQ(read->rows()[0].value(QStringLiteral("Cena")), QStringLiteral("-1234.5"));
        // Every title is present in a written row, empty when the record had no value.
        EXPECT_EQ(read->rows()[1].value(QStringLiteral("Pozn\"ámka"), QStringLiteral("absent")), QString());
        // Spaces at either end of a cell are data and survive without quotes.
        EXPECT_EQ(read->rows()[1].value(QStringLiteral("Cena")), QStringLiteral(" spaces kept "));
    }
}

TEST(QKCSVDocument, ReadsWindows1250AndUtf8WithBom)
{
    // No encoding is passed, so the reader must recognise by itself that these bytes are not
    // UTF-8.
    const auto document = QKCSVDocument::fromFile(fixture("storage-windows1250.csv"), false, u';');
    ASSERT_TRUE(document.ok()) << document.error().debugDescription().toStdString();
    EXPECT_EQ(document->columnTitles(),
        (QStringList {QStringLiteral("Doklad"), QStringLiteral("Text"), QStringLiteral("Prodejní cena"),
            QStringLiteral("Poznámka")}));
    const auto &rows = document->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(QStringLiteral("Text")), QStringLiteral("Šroubovák křížový"));
    // The CRLF inside the quoted cell stays as it is; it neither ends the row nor shrinks to a
    // single LF.
    EXPECT_EQ(rows[0].value(QStringLiteral("Poznámka")), QStringLiteral("řádek 1\r\nřádek 2"));
    // A separator inside quotes belongs to the cell, so the text after the semicolon does not move
    // into the next column.
    EXPECT_EQ(rows[1].value(QStringLiteral("Text")), QStringLiteral("Žluťoučký kůň; úpěl"));
    EXPECT_EQ(rows[1].value(QStringLiteral("Poznámka")), QStringLiteral("říká \"ďábelské ódy\""));
    // A ragged row lacks the titles it has no cells for.
    EXPECT_EQ(rows[2],
        (Row {{QStringLiteral("Doklad"), QStringLiteral("00003")},
            {QStringLiteral("Text"), QStringLiteral("Ěščřžýáíé")}}));

    const QByteArray utf8 = QByteArrayLiteral("\xEF\xBB\xBF") + QStringLiteral("Kód,Název\n1,Čaj\n").toUtf8();
    const auto withBom = QKCSVDocument::fromData(utf8);
    ASSERT_TRUE(withBom.ok());
    EXPECT_EQ(withBom->columnTitles().first(), QStringLiteral("Kód")); // no BOM glued to the title
    EXPECT_EQ(withBom->rows().first().value(QStringLiteral("Název")), QStringLiteral("Čaj"));

    // The flag makes the encoder put a byte order mark first, which tells the reader about the
    // encoding and the byte order.
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = toUtf16.encode(QStringLiteral("a;b\r\nž;ř\r\n"));
    const auto wide = QKCSVDocument::fromData(utf16, false, u';');
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide->rows(),
        (QList<Row> {{{QStringLiteral("a"), QStringLiteral("ž")}, {QStringLiteral("b"), QStringLiteral("ř")}}}));
}

TEST(QKCSVDocument, HeaderlessRowsAreKeyedByColumnIndex)
{
    // Blank lines are skipped, CRLF and LF may be mixed, and the last line needs no line end. The
    // five lines therefore give three rows, and the last has a value for column 0 alone.
    const auto document = QKCSVDocument::fromData(QByteArrayLiteral("a,b,c\r\n\r\n1,,\"x\"\"y\"\n\nlast"), true);
    ASSERT_TRUE(document.ok());
    // Column names are indexes written as text, counted from zero, as many as the first row has
    // cells.
    EXPECT_EQ(document->columnTitles(), (QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(document->rows(),
        (QList<Row> {
            {{QStringLiteral("0"), QStringLiteral("a")}, {QStringLiteral("1"), QStringLiteral("b")},
                {QStringLiteral("2"), QStringLiteral("c")}},
            {{QStringLiteral("0"), QStringLiteral("1")}, {QStringLiteral("1"), QString()},
                {QStringLiteral("2"), QStringLiteral("x\"y")}},
            {{QStringLiteral("0"), QStringLiteral("last")}},
        }));

    // With a title line, cells beyond the titles are dropped and a title-only file has no rows.
    const auto wide = QKCSVDocument::fromData(QByteArrayLiteral("a,b\n1,2,3,4\n"));
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide->rows(),
        (QList<Row> {{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}}));
    EXPECT_TRUE(QKCSVDocument::fromData(QByteArrayLiteral("a,b\n"))->rows().isEmpty());
    // Empty input is a valid document without titles, not an error.
    EXPECT_TRUE(QKCSVDocument::fromData(QByteArray())->columnTitles().isEmpty());
}

TEST(QKCSVDocument, UnreadableInputIsAnErrorWithFileAndLine)
{
    const QByteArray open = QByteArrayLiteral("a,b\n1,2\n3,\"never\nclosed,4\n");
    const auto unterminated = QKCSVDocument::fromData(open, false, u',', QStringLiteral("sklad.csv"));
    ASSERT_FALSE(unterminated.ok());
    EXPECT_EQ(unterminated.error().domain(), QStringLiteral("QKCSVDocumentErrorDomain"));
    EXPECT_TRUE(unterminated.error().localizedFailureReason().contains(QStringLiteral("sklad.csv")));
    EXPECT_TRUE(unterminated.error().localizedFailureReason().contains(QStringLiteral("line 3")))
        << unterminated.error().localizedFailureReason().toStdString();
    // The line is also kept as a value of its own, so a caller need not take it out of the
    // message.
    EXPECT_EQ(unterminated.error().userInfo().value(QStringLiteral("line")).toInt(), 3);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.csv"));
    const auto notThere = QKCSVDocument::fromFile(missing);
    ASSERT_FALSE(notThere.ok());
    EXPECT_TRUE(notThere.error().localizedDescription().contains(QStringLiteral("missing.csv")));

    const QString path = dir.filePath(QStringLiteral("broken.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(open);
    // Closing writes out the buffered bytes, which must be on disk before the document is read
    // through the path.
    file.close();
    const auto fromDisk = QKCSVDocument::fromFile(path);
    ASSERT_FALSE(fromDisk.ok());
    // No name is passed this time; the message takes it from the path.
    EXPECT_TRUE(fromDisk.error().localizedFailureReason().contains(QStringLiteral("broken.csv, line 3")));
}

TEST(QKCSVDocument, EmptyValuesOfOneColumnKeepTheirRows)
{
    QKCSVDocument document(QList<QVariantMap> {{{QStringLiteral("Note"), QString()}},
        {{QStringLiteral("Note"), QStringLiteral("x")}}, {{QStringLiteral("Note"), QVariant()}}});
    // With one column, an empty cell would be an empty line, which the reader skips. Writing it as
    // a pair of quotes keeps the row, so three records come back as three rows.
    EXPECT_EQ(document.stringRepresentation(), QStringLiteral("Note\n\"\"\nx\n\"\"\n"));
    const auto back = QKCSVDocument::fromData(document.stringRepresentation().toUtf8());
    ASSERT_TRUE(back.ok());
    // A null variant and an empty string are written alike, so both come back as an empty string.
    EXPECT_EQ(back->rows(),
        (QList<Row> {{{QStringLiteral("Note"), QString()}}, {{QStringLiteral("Note"), QStringLiteral("x")}},
            {{QStringLiteral("Note"), QString()}}}));

    // An empty title of the one column, too.
    QKCSVDocument untitled(QList<QVariantMap> {{{QString(), QStringLiteral("v")}}});
    const auto untitledBack = QKCSVDocument::fromData(untitled.stringRepresentation().toUtf8());
    ASSERT_TRUE(untitledBack.ok());
    // The empty title needs the same quotes, or the reader would skip that line and take "v" as
    // the title.
    EXPECT_EQ(untitledBack->columnTitles(), QStringList {QString()});
    EXPECT_EQ(untitledBack->rows(), (QList<Row> {{{QString(), QStringLiteral("v")}}}));
}

TEST(QKCSVDocument, RefusesBrokenWideTextAndNul)
{
    // These are the byte order marks for little-endian and big-endian UTF-16. They decide how the
    // bytes after them pair up.
    const QByteArray le = QByteArrayLiteral("\xFF\xFE");
    const QByteArray be = QByteArrayLiteral("\xFE\xFF");
    // Each input breaks one rule: a byte left over after the last pair, a surrogate without its
    // partner, or a zero character. The byte 9E cannot start a UTF-8 character, which sends its
    // case down the windows-1250 path. QByteArrayLiteral takes its length from the literal, so the
    // zero bytes inside stay part of the input.
    const struct
    {
        const char *what;
        QByteArray input;
    } cases[] = {
        {"UTF-16LE with an odd byte", le + QByteArrayLiteral("a\0,\0b\0\n\0x")},
        {"UTF-16BE with an unpaired high surrogate", be + QByteArrayLiteral("\0a\0\n\xD8\x3D\0b")},
        {"UTF-16LE ending in a high surrogate", le + QByteArrayLiteral("a\0\n\0\x3D\xD8")},
        {"UTF-16LE with an unpaired low surrogate", le + QByteArrayLiteral("a\0\n\0\x00\xDC")},
        {"UTF-8 holding NUL", QByteArrayLiteral("a,b\n1,\0\n")},
        {"windows-1250 holding NUL", QByteArrayLiteral("a,b\n\x9E\0,2\n")},
        {"UTF-16 holding NUL", le + QByteArrayLiteral("a\0\n\0\0\0")},
    };
    for (const auto &c : cases) {
        const auto read = QKCSVDocument::fromData(c.input, false, u',', QStringLiteral("sklad.csv"));
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().domain(), QStringLiteral("QKCSVDocumentErrorDomain")) << c.what;
    }
    // A surrogate pair is one character, not a fault.
    const auto pair = QKCSVDocument::fromData(le + QByteArrayLiteral("a\0\n\0\x3D\xD8\x00\xDE"));
    ASSERT_TRUE(pair.ok());
    // The units D83D and DE00 combine to 10000 + 3D * 400 + 200 = 1F600, all in hexadecimal.
    EXPECT_EQ(pair->rows().first().value(QStringLiteral("a")), QStringLiteral("\U0001F600"));
}

TEST(QKCSVDocument, FlattensNestedValuesIntoColumnsOfTheirOwnWhenAsked)
{
    // Eleven lines are the fewest that give an index of two digits, which the order check below
    // depends on.
    QVariantList items;
    for (int line = 0; line < 11; ++line)
        items.append(QVariantMap {{QStringLiteral("text"), QStringLiteral("Řádek %1").arg(line)}});
    const QList<QVariantMap> records {{{QStringLiteral("contact"), QVariantMap {{QStringLiteral("name"), u"Dřevo"_qs}}},
        {QStringLiteral("items"), items}}};
    QKCSVDocument::Options flat;
    flat.flattensNestedValues = true;
    const QKCSVDocument document(records, flat);
    const QStringList titles = document.columnTitles();
    // One column comes from the contact's name and eleven from the lines, one per line.
    ASSERT_EQ(titles.size(), 12);
    EXPECT_EQ(titles.at(0), QStringLiteral("contact.name"));
    // A record's keys in sorted order: the eleventh line sorts before the third.
    EXPECT_EQ(titles.at(2), QStringLiteral("items[10].text"));
    // In text order "[10]" precedes "[1]", because '0' sorts before ']'. The titles therefore run
    // contact.name, items[0], items[10], items[1], items[2], which puts items[2] at position 4.
    EXPECT_EQ(titles.at(4), QStringLiteral("items[2].text"));
    EXPECT_EQ(document.rows().at(0).value(QStringLiteral("items[10].text")), QStringLiteral("Řádek 10"));

    // The nested shape does not return on reading: the dotted and indexed names are ordinary
    // titles, and the rows are equal as flat text.
    const QKResult<QKCSVDocument> read = QKCSVDocument::fromData(document.dataRepresentation());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().rows(), document.rows());
    EXPECT_EQ(QKCSVDocument(records).columnTitles(), (QStringList {QStringLiteral("contact"), QStringLiteral("items")}))
        << "without the option a nested value is one cell";
}

TEST(QKCSVDocument, MakesTextThatASpreadsheetTakesForAFormulaInertWhenAsked)
{
    QKCSVDocument::Options guarded;
    guarded.makesFormulasInert = true;
    const struct
    {
        QVariant value;
        QString written;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("'=HYPERLINK(\"http://x\")")},
        {QStringLiteral("@sleva"), QStringLiteral("'@sleva")},
        {QStringLiteral("\t=1+1"), QStringLiteral("'\t=1+1")},
        {QStringLiteral("\uFF1D1+1"), QStringLiteral("'\uFF1D1+1")},
        {QStringLiteral("-5.50"), QStringLiteral("-5.50")},
        {QVariant::fromValue(QKDecimal::fromString(u"-5.5")), QStringLiteral("-5.5")},
        {QStringLiteral("Konzultace"), QStringLiteral("Konzultace")},
    };
    for (const auto &entry : cases) {
        const QList<QVariantMap> records {{{QStringLiteral("text"), entry.value}}};
        SCOPED_TRACE(entry.written.toStdString());
        EXPECT_EQ(QKCSVDocument(records, guarded).rows().at(0).value(QStringLiteral("text")), entry.written);
        // The same record without the option must keep its text unchanged, which shows that the
        // apostrophe comes from the option.
        EXPECT_EQ(QKCSVDocument(records).rows().at(0).value(QStringLiteral("text")), entry.value.toString())
            << "unguarded by default";
    }
}

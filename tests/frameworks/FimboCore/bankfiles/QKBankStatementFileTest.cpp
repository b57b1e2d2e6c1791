/*
 * Runs the bank statement readers over sample files and over bytes built in place, checking both
 * the values they give and the reasons they refuse with. Files go in through fromFile and altered
 * bytes through fromData; both hand back a result that must be checked for ok before its statement
 * or its error is used. The tests share no state, but they share the fixtures: editing one can
 * shift the values, counts and line numbers expected in several tests.
 */
#include "FimboCore/bankfiles/QKABOFile.h"
#include "FimboCore/bankfiles/QKCSCSVFile.h"
#include "FimboCore/bankfiles/QKCSOBTXTFile.h"
#include "FimboCore/bankfiles/QKGPCFile.h"
#include "FimboCore/bankfiles/QKMonetaXMLFile.h"

#include "FimboTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Reader = QKBankStatementFile::Reader;

// One movement as the reader must give it. The amount carries no sign; the direction stands in
// isExpense alone. Fields left out of a row fall back to "" and are still compared, so such a row
// demands that the reader found nothing there.
struct Movement
{
    const char *amount;
    bool isExpense;
    const char *variableSymbol;
    QDate date;
    const char *title;
    const char *counterAccount = "";
    const char *constantSymbol = "";
    const char *specificSymbol = "";
};

// One file, the reader to run on it and what is compared. A format without a statement header has
// account "", number 0, no date and empty balances, as the CSV row shows.
struct Expected
{
    const char *name;
    Reader reader;
    QString path;
    const char *account;
    long long number;
    std::optional<QDate> date;
    const char *opening; // "" when the file carries none
    const char *closing;
    std::vector<Movement> movements;
};

QString real(const char *name)
{
    return FimboTest::realDataDirectory() + QLatin1Char('/') + QLatin1String(name);
}

QString ours(const char *name)
{
    return FimboTest::testDataDirectory() + QStringLiteral("/bank/") + QLatin1String(name);
}

// An absent value becomes "", so a row can tell a missing balance from one of "0.00".
std::string text(const std::optional<QKDecimal> &value)
{
    return value ? value->toString(2).toStdString() : std::string();
}

// Joins both parts of the error, so a test can look for the file name and the cause without
// knowing which part holds them.
std::string reasonOf(const QKError &error)
{
    return (error.localizedDescription() + u' ' + error.localizedFailureReason()).toStdString();
}

// The failure is recorded but does not stop the caller, who gets null and has to assert on it
// before use.
std::shared_ptr<QKBankStatementFile> readOK(Reader reader, const QString &path)
{
    QKResult<std::shared_ptr<QKBankStatementFile>> read = reader(path);
    EXPECT_TRUE(read.ok()) << path.toStdString() << ": " << (read.ok() ? "" : reasonOf(read.error()));
    return read.ok() ? *read : nullptr;
}

// A fatal assertion leaves this function only, so after a file that cannot be read the loop over
// the table goes on with the next row.
void expectStatement(const Expected &expected)
{
    SCOPED_TRACE(expected.name);
    const std::shared_ptr<QKBankStatementFile> file = readOK(expected.reader, expected.path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->accountNumber().toStdString(), expected.account);
    EXPECT_EQ(file->statementNumber(), expected.number);
    EXPECT_EQ(file->date(), expected.date);
    EXPECT_EQ(text(file->openingBalance()), expected.opening);
    EXPECT_EQ(text(file->closingBalance()), expected.closing);
    // Fatal because the loop indexes the file's items by the expected count and would run past the
    // end of a shorter list.
    ASSERT_EQ(file->items().size(), qsizetype(expected.movements.size()));
    for (size_t i = 0; i < expected.movements.size(); ++i) {
        SCOPED_TRACE(i);
        const QKFileItem *item = file->items()[qsizetype(i)];
        const Movement &movement = expected.movements[i];
        EXPECT_EQ(item->amount().toString(2).toStdString(), movement.amount);
        EXPECT_EQ(item->isExpense(), movement.isExpense);
        EXPECT_EQ(item->variableSymbol().toStdString(), movement.variableSymbol);
        EXPECT_EQ(item->date(), movement.date);
        EXPECT_EQ(item->title().toStdString(), movement.title);
        EXPECT_EQ(item->counterAccount().toStdString(), movement.counterAccount);
        EXPECT_EQ(item->constantSymbol().toStdString(), movement.constantSymbol);
        EXPECT_EQ(item->specificSymbol().toStdString(), movement.specificSymbol);
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

TEST(QKBankStatementFile, ReadsRealStatementsAndOurFixturesToTheirValues)
{
    const QDate fioDate(2018, 9, 24);
    const QDate sampleDate(2023, 7, 20); // "200723", DDMMYY
    const std::vector<Movement> fioMovements
        = {{"1234.56", true, "1446556401", fioDate, "CEZ", "7770227/0100", "0308", "7815392681"}};
    const std::vector<Movement> sampleMovements = {
        {"123.00", true, "1234", sampleDate, "Objednávka č. 1234", "987654321"},
        {"123.00", true, "1235", sampleDate, "Objednávka 1235", "987654321"},
        {"123.00", true, "12", sampleDate, "Platba kartou", "987654321"},
        {"123.00", true, "1236", sampleDate, "Objednavka 1236", "987654321"},
        {"123.00", true, "12", sampleDate, "Platba kartou", "987654321"},
    };
    // The balances of fio.gpc fall by 2720.58 while its one movement is 1234.56, so the GPC and
    // ABO readers must not demand that movements explain the balances. The TXT row does add up:
    // 10000.00 + 2000.00 - 1200.00 + 500.00 - 400.00 = 10900.00. Leading zeros differ by format:
    // the ABO row keeps the constant symbol "0012", the CSV's "0308" becomes "308". A reversal is
    // listed as a movement the other way round, like the 600.00 received after the 600.00 paid.
    const std::vector<Expected> table = {
        {"fio.gpc as GPC", &QKGPCFile::fromFile, real("abo-gpc/fio.gpc"), "2600113745", 0, fioDate, "313174.77",
            "310454.19", fioMovements},
        {"fio.gpc as ABO", &QKABOFile::fromFile, real("abo-gpc/fio.gpc"), "2600113745", 0, fioDate, "313174.77",
            "310454.19", fioMovements},
        // A placeholder header: its summary fields do not read and stay absent, the statement does.
        {"sample.gpc", &QKGPCFile::fromFile, real("abo-gpc/sample.gpc"), "111-1111111111", 111, QDate(2011, 11, 11),
            "1111111111.11", "111111111.11", sampleMovements},
        {"our ABO with reversals and messages", &QKABOFile::fromFile, ours("storno.abo"), "12345", 2, QDate(2014, 2, 1),
            "1000.00", "1400.00",
            {{"400.00", false, "11", QDate(2014, 1, 5), "Tran 1", "156789/1000", "0012", "13"},
                {"600.00", true, "21", QDate(2014, 1, 7), "Tran 2", "256789/2000", "0022", "23"},
                {"600.00", false, "", QDate(2014, 1, 8), "", "256789/2000", "0022", ""}}},
        {"our ČS CSV", &QKCSCSVFile::fromFile, ours("cs.csv"), "", 0, std::nullopt, "", "",
            {{"1500.00", false, "20250002", QDate(2025, 2, 3), "Platba faktury", "19-2000145399/0800", "308"},
                {"250.50", true, "", QDate(2025, 2, 4), "Obchod U Lípy"},
                {"1500.00", true, "20250002", QDate(2025, 2, 5), "Storno platby", "19-2000145399/0800"},
                {"12000.00", false, "", QDate(2025, 2, 6), "Záloha", "2001234567/2010", "", "77"}}},
        {"our ČSOB TXT", &QKCSOBTXTFile::fromFile, ours("csob.txt"), "123456789/0300", 7, QDate(2025, 1, 31),
            "10000.00", "10900.00",
            {{"2000.00", false, "20250001", QDate(2025, 1, 5), "Faktura 20250001", "1234567890/0100", "308"},
                {"1200.00", true, "", QDate(2025, 1, 10), "Nájem leden", "2001234567/2010"},
                {"500.00", false, "", QDate(2025, 1, 12), "Storno platby kartou"},
                {"400.00", true, "20250001", QDate(2025, 1, 15), "Storno příchozí platby", "1234567890/0100"}}},
        {"our Moneta XML", &QKMonetaXMLFile::fromFile, ours("moneta.xml"), "123456789", 3, QDate(2025, 3, 31),
            "5000.00", "6794.90",
            {{"3000.00", false, "20250003", QDate(2025, 3, 3), "Faktura 20250003", "1234567890/0100", "308"},
                {"405.10", true, "", QDate(2025, 3, 10), "Potraviny", "PLATBA KARTOU V ČR"},
                {"1000.00", true, "20250003", QDate(2025, 3, 12), "Storno příchozí platby", "1234567890/0100"},
                {"200.00", false, "", QDate(2025, 3, 14), "", "PLATBA KARTOU V ČR"}}},
    };
    for (const Expected &expected : table)
        expectStatement(expected);
}

// The indexes below rest on the order and count of movements that the table test checks, so a
// movement added to a fixture has to go after these.
TEST(QKBankStatementFile, MessageRecordsAndTextsJoinTheirMovement)
{
    const std::shared_ptr<QKBankStatementFile> abo = readOK(&QKABOFile::fromFile, ours("storno.abo"));
    ASSERT_TRUE(abo);
    const QKFileItem *second = abo->items()[1];
    EXPECT_EQ(second->additionalInfo1(), QStringLiteral("256789/2000"));
    EXPECT_EQ(second->additionalInfo2(), QStringLiteral("Detail Tran 2"));
    EXPECT_EQ(second->additionalInfo3(), QStringLiteral("Faktura za sluzby leden 2014"));
    EXPECT_EQ(second->additionalInfo4(), QStringLiteral("Pekarna Novak Brno"));

    const std::shared_ptr<QKBankStatementFile> moneta = readOK(&QKMonetaXMLFile::fromFile, ours("moneta.xml"));
    ASSERT_TRUE(moneta);
    // A bare ampersand is not allowed in XML text, so this also checks that the reader hands the
    // text over unescaped.
    EXPECT_EQ(moneta->items()[0]->additionalInfo2(), QStringLiteral("Novák & syn"));
    const std::shared_ptr<QKBankStatementFile> txt = readOK(&QKCSOBTXTFile::fromFile, ours("csob.txt"));
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->items()[1]->additionalInfo2(), QStringLiteral("Pronajímatel"));
    EXPECT_EQ(txt->items()[1]->additionalInfo3(), QStringLiteral("Kancelář"));
}

// Each field of these records is found by its position alone, so one character added or dropped
// shifts the fields behind it.
TEST(QKBankStatementFile, PublishedVectorsOfTheABORecords)
{
    // The last two digits of an amount are its decimals and the sign stands behind:
    // 00000000100000+ is 1000.00. Keep the sum 1000.00 - 600.00 debit + 400.00 credit = 800.00
    // when changing a figure, as a GPC header that breaks it is refused.
    const QByteArray header = "0740000000000012345Test s.r.o.         01011400000000100000+00000000080000+"
                              "00000000060000+00000000040000+002010214              ";
    // Bytes 48 to 59, 000000040000, are the amount 400.00, and byte 60 is the posting code: 2 for
    // a credit here, 1 for a debit in the next record.
    const QByteArray first = "0750000000000012345000000000015678900000000020010000000400002000000001100100000120000000"
                             "013050114Tran 1              01102050114";
    const QByteArray second = "075000000000001234500000000002567890000000002002000000060000100000000210020000022000000"
                              "0023070114Tran 2              01101070114";

    // The 076 line must neither fail the read nor count as a movement, so two items come out.
    QKResult<std::shared_ptr<QKBankStatementFile>> plain
        = QKABOFile::fromData(header + "\r\n" + first + "\r\n076ignored\r\n" + second + "\r\n", "vector.abo");
    ASSERT_TRUE(plain.ok()) << reasonOf(plain.error());
    EXPECT_EQ(text((*plain)->debitTurnover()), "600.00");
    EXPECT_EQ(text((*plain)->creditTurnover()), "400.00");
    EXPECT_EQ(text((*plain)->closingBalance()), "800.00");
    ASSERT_EQ((*plain)->items().size(), 2);
    EXPECT_FALSE((*plain)->items()[0]->isExpense());
    EXPECT_TRUE((*plain)->items()[1]->isExpense());

    // Every sign of the header a minus, the movements reversals (5 and 4): the directions turn.
    QByteArray negativeHeader = header;
    // The negated header is still consistent: -1000.00 less a debit of -600.00 plus a credit of
    // -400.00 is -800.00.
    negativeHeader.replace('+', '-');
    QByteArray creditReversal = first;
    // Overwrites the posting code in place, so the record keeps its length; 2 becomes 5 here and 1
    // becomes 4 below.
    creditReversal[60] = '5';
    QByteArray debitReversal = second;
    debitReversal[60] = '4';
    QKResult<std::shared_ptr<QKBankStatementFile>> negative
        = QKABOFile::fromData(negativeHeader + "\n" + creditReversal + "\n" + debitReversal + "\n", "negative.abo");
    ASSERT_TRUE(negative.ok()) << reasonOf(negative.error());
    EXPECT_EQ(text((*negative)->openingBalance()), "-1000.00");
    EXPECT_EQ(text((*negative)->closingBalance()), "-800.00");
    EXPECT_EQ((*negative)->items()[0]->amount().toString(2), QStringLiteral("400.00"));
    EXPECT_TRUE((*negative)->items()[0]->isExpense());
    EXPECT_FALSE((*negative)->items()[1]->isExpense());

    // The counter-party's bank code and the constant symbol share a field; neither leaks into the other.
    const QByteArray bankCodes[]
        = {"0750000001234567899000000987654321100112233445560000000500002012345678900120005670000000000200723Example "
           "payment     00203200723",
            "0750000001234567899000000987654321100112233445560000000500002012345678900123405670000000000200723Example "
            "payment     00203200723"};
    // The records differ in one field: 0012000567 holds bank code 1200 and symbol 0567 behind two
    // zeros, 0012340567 bank code 1234 and the same symbol. Their two credits of 500.00 exceed the
    // header's credit turnover of 400.00, so this read also relies on the GPC reader not comparing
    // the two.
    QKResult<std::shared_ptr<QKBankStatementFile>> split
        = QKGPCFile::fromData(header + "\r\n" + bankCodes[0] + "\r\n" + bankCodes[1] + "\r\n", "split.gpc");
    ASSERT_TRUE(split.ok()) << reasonOf(split.error());
    EXPECT_EQ((*split)->items()[0]->counterAccount(), QStringLiteral("9876543211/1200"));
    EXPECT_EQ((*split)->items()[1]->counterAccount(), QStringLiteral("9876543211/1234"));
    EXPECT_EQ((*split)->items()[0]->constantSymbol(), QStringLiteral("0567"));
    EXPECT_EQ((*split)->items()[1]->constantSymbol(), QStringLiteral("0567"));
}

// A refusal alone would prove little, as bytes can fail for another cause than the one meant. Each
// case therefore pins a fragment of the message, with the line or element where the reader gives
// one.
TEST(QKBankStatementFile, RefusesWhatIsNotItsFormatNamingTheLineOrElement)
{
    const QByteArray fio = bytesOf(real("abo-gpc/fio.gpc"));
    const QByteArray csv = bytesOf(ours("cs.csv"));
    const QByteArray txt = bytesOf(ours("csob.txt"));
    const QByteArray xml = bytesOf(ours("moneta.xml"));
    // Works on its own copy, so the fixture bytes stay whole for the next case. Without the check
    // a reworded fixture would go in unaltered. Each occurrence is replaced, so `from` has to be
    // long enough to hit just the spot meant.
    const auto replaced = [](QByteArray data, const QByteArray &from, const QByteArray &to) {
        EXPECT_TRUE(data.contains(from)) << from.toStdString();
        return data.replace(from, to);
    };
    using DataReader = QKResult<std::shared_ptr<QKBankStatementFile>> (*)(const QByteArray &, const QString &);
    struct Case
    {
        const char *what;
        DataReader reader;
        QByteArray data;
        const char *reason;
    };
    // The movement on the second line: +2 steps over the CR and LF behind the header, and 128 is
    // the length its layout needs. Cases cut it to 100 or 122 characters and put the header back
    // in front.
    const QByteArray fioItem = fio.mid(fio.indexOf("\r\n") + 2, 128);
    const std::vector<Case> cases = {
        {"short GPC movement", &QKGPCFile::fromData, fio.left(fio.indexOf("\r\n") + 2) + fioItem.left(100),
            "Line 2: The record is 100 characters long, its layout needs 128."},
        {"long record", &QKGPCFile::fromData, bytesOf(real("abo-gpc/basic_format.abo")), "Line 1: The record is 130"},
        {"ABO cut inside its dates", &QKABOFile::fromData, fio.left(fio.indexOf("\r\n") + 2) + fioItem.left(122),
            "Line 2: The record is 122"},
        {"garbage records", &QKABOFile::fromData, bytesOf(real("abo-gpc/malformed.abo")), "Line 1:"},
        {"31 February", &QKGPCFile::fromData, replaced(fio, "240918CEZ", "310218CEZ"),
            "Line 2: The field “value date”"},
        {"letters in an amount", &QKGPCFile::fromData, replaced(fio, "000000123456", "0000001234A6"),
            "Line 2: The field “amount”"},
        {"unknown posting code", &QKGPCFile::fromData, replaced(fio, "1234561144", "1234569144"),
            "Line 2: The field “posting code”"},
        {"unknown record", &QKGPCFile::fromData, fio + "099 something\r\n", "Line 3: The record type “099”"},
        {"header and turnovers disagree", &QKGPCFile::fromData, replaced(fio, "00000031045419+", "00000031045418+"),
            "Line 1: The old balance"},
        {"movement before its header", &QKGPCFile::fromData, fioItem + "\r\n", "Line 1: A movement comes before"},
        {"no header", &QKABOFile::fromData, QByteArray(), "no statement header"},
        {"UTF-16", &QKGPCFile::fromData, QByteArray("\xFF\xFE\x30\x00\x37\x00", 6), "NUL byte"},
        {"undefined windows-1250 byte", &QKGPCFile::fromData, replaced(fio, "CEZ", "C\x81Z"), "byte 0x81"},
        {"control character", &QKGPCFile::fromData, replaced(fio, "CEZ", "C\x1BZ"), "Line 2: The text holds"},
        {"CSV without an amount column", &QKCSCSVFile::fromData, replaced(csv, "Částka", "Suma"),
            "Line 1: No column holds the amount"},
        {"CSV amount with letters", &QKCSCSVFile::fromData, replaced(csv, "-250,50", "-25O,50"),
            "Line 3: The column “Částka” is not an amount"},
        {"CSV 31 February", &QKCSCSVFile::fromData, replaced(csv, "04.02.2025", "31.02.2025"),
            "Line 3: The column “Datum zaúčtování” is not a date"},
        {"CSV symbol with letters", &QKCSCSVFile::fromData, replaced(csv, "0020250002\";\"0308", "00202X0002\";\"0308"),
            "Line 2: The column “Variabilní symbol”"},
        {"TXT turnovers", &QKCSOBTXTFile::fromData, replaced(txt, "10900,00", "10900,01"),
            "Line 1: The opening balance"},
        {"TXT movements against turnovers", &QKCSOBTXTFile::fromData, replaced(txt, "+;500,00", "+;501,00"),
            "do not add up"},
        {"TXT sign", &QKCSOBTXTFile::fromData, replaced(txt, "+;2000,00", "*;2000,00"), "Line 2: The column ZNAMENKO"},
        {"TXT short record", &QKCSOBTXTFile::fromData, txt + "UC_POLOZKA;01.01.2025;+\r\n",
            "Line 7: The record UC_POLOZKA has 2 columns"},
        {"TXT 31 February", &QKCSOBTXTFile::fromData, replaced(txt, "10.01.2025", "31.02.2025"),
            "Line 3: The column DATUM_ZAUCT"},
        {"XML with a DTD", &QKMonetaXMLFile::fromData,
            replaced(xml, "<statement>", "<!DOCTYPE statement [<!ENTITY a \"aaaa\">]>\n<statement>"), "document type"},
        {"XML entity of its own", &QKMonetaXMLFile::fromData, replaced(xml, "Potraviny", "&lol;"), "Line 20"},
        {"XML closing balance", &QKMonetaXMLFile::fromData, replaced(xml, "6794.90", "6794.91"), "opening balance"},
        {"XML count", &QKMonetaXMLFile::fromData, replaced(xml, "trn-cnt=\"4\"", "trn-cnt=\"5\""), "holds 5"},
        {"XML amount", &QKMonetaXMLFile::fromData, replaced(xml, "-405.10", "-4O5.10"), "“amount”"},
        {"XML date", &QKMonetaXMLFile::fromData, replaced(xml, "10.03.2025", "31.02.2025"), "Line 19"},
        {"XML encoding", &QKMonetaXMLFile::fromData, replaced(xml, "UTF-8", "KOI8-R"), "“koi8-r”"},
        {"XML truncated", &QKMonetaXMLFile::fromData, xml.left(xml.size() / 2), "Line"},
        {"ČSOB's XML", &QKMonetaXMLFile::fromData, bytesOf(real("bank-csv-txt-xml/example_csob.xml")), "“FINSTA”"},
        {"Fio's XML", &QKMonetaXMLFile::fromData, bytesOf(real("bank-csv-txt-xml/example_fio.xml")),
            "“AccountStatement”"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QKResult<std::shared_ptr<QKBankStatementFile>> read = c.reader(c.data, QStringLiteral("test-file"));
        // Fatal, as error() below needs a failed read; it leaves the whole test, so the cases
        // after it are not run.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().domain(), QKBankStatementFile::errorDomain());
        EXPECT_NE(reasonOf(read.error()).find("“test-file”"), std::string::npos) << reasonOf(read.error());
        EXPECT_NE(reasonOf(read.error()).find(c.reason), std::string::npos) << reasonOf(read.error());
    }
}

TEST(QKBankStatementFile, RefusesAHugeFileUnreadAndAFolder)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("huge.gpc"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 200 MB is well over the limit of 32 MB. The added bytes are zeros, which the GPC reader
    // would refuse as NUL bytes anyway, so the wording checked below is what shows that the size
    // was the cause.
    ASSERT_TRUE(huge.resize(200LL * 1024 * 1024)); // sparse: no time or disk spent
    huge.close();
    for (const Reader reader : {Reader(&QKGPCFile::fromFile), Reader(&QKABOFile::fromFile),
             Reader(&QKCSCSVFile::fromFile), Reader(&QKCSOBTXTFile::fromFile), Reader(&QKMonetaXMLFile::fromFile)}) {
        QKResult<std::shared_ptr<QKBankStatementFile>> read = reader(path);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(reasonOf(read.error()).find("larger than 32 MB"), std::string::npos) << reasonOf(read.error());
        // A folder and a missing path must come back as failed results too; their wording is not
        // checked.
        EXPECT_FALSE(reader(directory.path()).ok());
        EXPECT_FALSE(reader(directory.filePath(QStringLiteral("missing"))).ok());
    }
}

// One reader has to cope with English headings, commas and 2025-02-03 as well as with Czech
// headings, semicolons, 1.2.2025 and a decimal comma.
TEST(QKBankStatementFile, EnglishCSVHeadersAndWindows1250Text)
{
    const QByteArray english = "Booking date,Amount,Variable symbol,Partner name,Message\n"
                               "2025-02-03,-12.50,000123,Shop,Coffee\n"
                               "2025-02-04,\"1,000.00\",,Client,\n";
    QKResult<std::shared_ptr<QKBankStatementFile>> read = QKCSCSVFile::fromData(english, "english.csv");
    ASSERT_FALSE(read.ok()) << "a grouping comma is not a decimal one: \"1,000.00\" must not read as 1.000";

    // The same rows with 1000 in place of "1,000.00" do read, which shows that the amount alone
    // caused the refusal above.
    const QByteArray plain = "Booking date,Amount,Variable symbol,Partner name,Message\n"
                             "2025-02-03,-12.50,000123,Shop,Coffee\n"
                             "2025-02-04,1000,,Client,\n";
    read = QKCSCSVFile::fromData(plain, "english.csv");
    ASSERT_TRUE(read.ok()) << reasonOf(read.error());
    ASSERT_EQ((*read)->items().size(), 2);
    EXPECT_EQ((*read)->items()[0]->variableSymbol(), QStringLiteral("123"));
    EXPECT_TRUE((*read)->items()[0]->isExpense());
    // With an empty message the title falls back to the partner's name.
    EXPECT_EQ((*read)->items()[1]->title(), QStringLiteral("Client"));

    // Escapes spell out the bytes whatever the encoding of this source. A hex escape swallows any
    // hex digit behind it, so the character after one must not be 0 to 9 or a to f.
    const QByteArray czech = QByteArray("Datum;\xC8\xE1stka;Zpr\xE1va pro p\xF8\xEDjemce\n")
        + QByteArray("1.2.2025;10,00;\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\n");
    read = QKCSCSVFile::fromData(czech, "cp1250.csv");
    ASSERT_TRUE(read.ok()) << reasonOf(read.error());
    // The bytes 0x9E and 0x9D are ž and ť in windows-1250 but not in ISO 8859-2, so this text
    // tells the two encodings apart.
    EXPECT_EQ((*read)->items()[0]->title(), QStringLiteral("žluťoučký kůň"));
}

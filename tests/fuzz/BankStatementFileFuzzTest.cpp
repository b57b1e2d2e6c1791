/*
 * Feeds mutated bank statement files to five readers and checks what each one returns. Each test
 * names its reader, its starting files and tokens that suit the format; fuzz adds the stored
 * corpus and a set of common tokens, then hands FuzzInputs::run a callback that passes an input on
 * to checkStatement. A reader may refuse an input, so files of another format do no harm as a
 * start, but whatever it accepts must hold up as a statement.
 */
#include "FuzzInputs.h"

#include "FimboCore/bankfiles/QKABOFile.h"
#include "FimboCore/bankfiles/QKCSCSVFile.h"
#include "FimboCore/bankfiles/QKCSOBTXTFile.h"
#include "FimboCore/bankfiles/QKGPCFile.h"
#include "FimboCore/bankfiles/QKMonetaXMLFile.h"
#include "FimboTest.h"

#include <gtest/gtest.h>

namespace {

using DataReader = QKResult<std::shared_ptr<QKBankStatementFile>> (*)(const QByteArray &, const QString &);

// A read statement holds only what a statement can: exact, non-negative amounts, real dates and
// symbols of digits without leading zeros; a refusal is an error of the bank files that says why.
void checkStatement(DataReader reader, const QByteArray &input)
{
    const QKResult<std::shared_ptr<QKBankStatementFile>> read = reader(input, QStringLiteral("fuzz"));
    if (!read) {
        EXPECT_EQ(read.error().domain(), QKBankStatementFile::errorDomain());
        EXPECT_FALSE(read.error().localizedFailureReason().isEmpty());
        return;
    }
    // Refers to the object that read owns through its shared pointer, so it is valid until this
    // function returns.
    const QKBankStatementFile &file = **read;
    ASSERT_GE(file.statementNumber(), 0);
    // An item takes at least one byte of input, so more items than bytes would mean that the
    // reader made some up.
    ASSERT_LE(file.items().size(), input.size());
    if (file.date()) {
        ASSERT_TRUE(file.date()->isValid());
    }
    for (const QKFileItem *item : file.items()) {
        ASSERT_FALSE(item->amount().isNaN());
        ASSERT_FALSE(item->amount().isNegative());
        ASSERT_TRUE(item->date().isValid());
        // Leading zeros must be gone: 0000000123 has to arrive as 123, and a symbol of zeros alone
        // as empty. An empty symbol passes both this check and the loop below.
        ASSERT_FALSE(item->variableSymbol().startsWith(u'0'));
        for (const QChar c : item->variableSymbol())
            ASSERT_TRUE(c >= u'0' && c <= u'9');
    }
}

void fuzz(const char *target, DataReader reader, QByteArrayList corpus, QByteArrayList tokens)
{
    corpus += FuzzInputs::filesIn(QStringLiteral("corpus"), QLatin1String(target));
    // Without starting files there is nothing to mutate, so an empty corpus fails the test instead
    // of letting it pass untried.
    ASSERT_FALSE(corpus.isEmpty());
    FuzzInputs::Options options;
    options.target = QLatin1String(target);
    options.iterations = 20000;
    // The zero byte is built with an explicit length because a plain "\0" literal would be taken
    // as an empty C string. The date 31.02.2025 does not exist, so a reader that passed it on as a
    // date would fail the validity checks in checkStatement.
    options.tokens = tokens
        + QByteArrayList {"\r\n", "\n", "\r", QByteArray(1, '\0'), "\xEF\xBB\xBF", "\x81", "\x1A", "\xE8", "310299",
            "31.02.2025", "-", "+", "0"};
    options.maximumSize = 64 << 10;
    FuzzInputs::run(options, corpus, [reader](const QByteArray &input) { checkStatement(reader, input); });
}

QByteArrayList realFiles(const char *folder, const QStringList &suffixes)
{
    return FuzzInputs::filesOf(FimboTest::realDataDirectory() + u'/' + QLatin1String(folder), suffixes);
}

QByteArrayList ourFixture(const char *name)
{
    return FuzzInputs::filesOf(FimboTest::testDataDirectory() + QStringLiteral("/bank"), {QLatin1String(name)});
}

const QByteArrayList recordTokens = {"074", "075", "076", "078", "079", "000000000000", "1", "2", "4", "5", "0203"};

} // namespace

TEST(BankStatementFileFuzz, MutatedGPCFilesReadCleanly)
{
    fuzz("gpc", &QKGPCFile::fromData, realFiles("abo-gpc", {QStringLiteral(".gpc"), QStringLiteral(".abo")}),
        recordTokens);
}

TEST(BankStatementFileFuzz, MutatedABOFilesReadCleanly)
{
    // Starts from the same real files as the GPC test, with both suffixes, and adds one fixture of
    // its own.
    fuzz("abo", &QKABOFile::fromData,
        realFiles("abo-gpc", {QStringLiteral(".gpc"), QStringLiteral(".abo")}) + ourFixture("storno.abo"),
        recordTokens);
}

TEST(BankStatementFileFuzz, MutatedCSCSVFilesReadCleanly)
{
    fuzz("cs-csv", &QKCSCSVFile::fromData, ourFixture("cs.csv"),
        {"\"", ";", ",", "Částka", "Datum", "1 234,50", "-0,01", "=", "VS"});
}

TEST(BankStatementFileFuzz, MutatedCSOBTXTFilesReadCleanly)
{
    fuzz("csob-txt", &QKCSOBTXTFile::fromData, ourFixture("csob.txt"),
        {"HLAVA;", "UC_POLOZKA;", "NEUC_POLOZKA;", ";", "\"", "0,00", "999999999999,99"});
}

TEST(BankStatementFileFuzz, MutatedMonetaXMLFilesReadCleanly)
{
    // The DOCTYPE token declares the entity that the &lol; token refers to, so mutations can bring
    // the two together in one document.
    fuzz("moneta-xml", &QKMonetaXMLFile::fromData,
        ourFixture("moneta.xml") + realFiles("bank-csv-txt-xml", {QStringLiteral(".xml")}),
        {"<", ">", "</", "/>", "&amp;", "&lol;", "<!DOCTYPE a [<!ENTITY lol \"lol\">]>", "<![CDATA[", "]]>", "\"",
            "<transaction amount=\"1\" date-post=\"01.01.2025\">", "</transaction>", "trn-cnt=\"", "encoding=\"",
            "<statement>", "-.5", ".00"});
}

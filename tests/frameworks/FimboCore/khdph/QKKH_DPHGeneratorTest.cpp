/*
 * Fills an account with invoices, cash documents and bank items, has QKKH_DPHGenerator turn a
 * month or quarter into the VAT control statement, and checks the XML or the error. The fixture
 * prepares a valid taxpayer; tests add documents, make a generator, and write the file, which is
 * checked against the schema and parsed again. Errors come at two stages: a wrong period or
 * taxpayer identity already stops generator(), while a document that cannot be placed is reported
 * only by writeToFile().
 */
#include "AccountTestSupport.h"
#include "KHDPHTestSupport.h"

#include "FimboCore/khdph/QKKH_DPHGenerator.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/invoicing/QKCurrency.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace KHDPHTest;

namespace {

// Adds a complete taxpayer identity to the account from AccountTest. Without it generator()
// refuses the account, so tests of missing identity have to take parts away again.
class QKKH_DPHGeneratorTest : public AccountTest
{
protected:
    QKKH_DPHGeneratorTest() { fillTaxpayer(account); }

    // Makes a generator that is expected to succeed. The filing date is fixed so that the written
    // d_poddp does not change with the day the tests run. EXPECT is used because googletest's
    // ASSERT macros need a function returning void.
    QKKH_DPHGenerator generator(QKMonth months, int year)
    {
        QKResult<QKKH_DPHGenerator> result
            = QKKH_DPHGenerator::generator(account, QStringLiteral("jan@example.cz"), months, year);
        EXPECT_TRUE(result.ok()) << result.error().localizedDescription().toStdString();
        QKKH_DPHGenerator generator = *result;
        generator.setFilingDate(QDate(2026, 9, 20));
        return generator;
    }

    // Writes the statement, checks it against the official schema and reads it back.
    QDomDocument written(const QKKH_DPHGenerator &generator, const QString &name = QStringLiteral("kh.xml"))
    {
        const QString path = dir.filePath(name);
        const QKError error = generator.writeToFile(path);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        // An empty string means that the schema found nothing wrong; otherwise the errors
        // themselves appear in the test's output.
        EXPECT_EQ(schemaErrors(path), QString());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        EXPECT_TRUE(document.setContent(&file));
        return document;
    }

    // Gives name=value texts in the order asked for. A missing attribute reads as "-", which keeps
    // it apart from one written as empty or as 0.00.
    static QStringList attributes(const QDomElement &element, const QStringList &names)
    {
        QStringList values;
        for (const QString &name : names)
            values.append(name + QLatin1Char('=') + element.attribute(name, QStringLiteral("-")));
        return values;
    }

    // Copies the matching elements in document order into a list. Callers use value(0) on it,
    // which gives a null element when there is none; its attributes then read as "-" and the
    // comparison fails instead of crashing.
    static QList<QDomElement> elements(const QDomDocument &document, const QString &name)
    {
        QList<QDomElement> list;
        const QDomNodeList nodes = document.elementsByTagName(name);
        for (int i = 0; i < nodes.size(); ++i)
            list.append(nodes.at(i).toElement());
        return list;
    }

    // Each test gets a new fixture and therefore its own directory, removed with its files when
    // the fixture is destroyed.
    QTemporaryDir dir;
};

// Pairs of tax base and tax for three groups of rates. In the 2023 quarter they hold 21, 15 and 10
// %.
const QStringList amountNames {QStringLiteral("zakl_dane1"), QStringLiteral("dan1"), QStringLiteral("zakl_dane2"),
    QStringLiteral("dan2"), QStringLiteral("zakl_dane3"), QStringLiteral("dan3")};

// A quarter of 2023 (rates 21, 15 and 10 %) with every kind of document: the threshold on both
// sides of 10,000.00, payers and non-payers, all rates, a credit note, a foreign currency.
TEST_F(QKKH_DPHGeneratorTest, QuarterPlacesEveryDocumentInItsSection)
{
    // The space inside the number is deliberate input: the rows below must still show
    // dic_odb=27082440.
    QKContact *payer = contact(account, QStringLiteral("Odběratel s.r.o."), QStringLiteral("CZ 27082440"));
    QKContact *consumer = contact(account, QStringLiteral("Jana Malá"), QString());
    QKContact *supplier = contact(account, QStringLiteral("Dodavatel a.s."), QStringLiteral("CZ45274649"));

    // Tax is rounded to two decimals: 8264.47 × 0.21 = 1735.5387 gives 1735.54 and a total of
    // 10,000.01, which earns a row of its own. 8264.46 gives 1735.5366, also 1735.54, so the total
    // is exactly 10,000.00 and the invoice is only summed.
    sentInvoice(account, QStringLiteral("FV-1"), QDate(2023, 1, 10), payer, "8264.47"); // 10,000.01
    sentInvoice(account, QStringLiteral("FV-2"), QDate(2023, 1, 11), payer, "8264.46"); // 10,000.00
    sentInvoice(account, QStringLiteral("FV-3"), QDate(2023, 2, 1), consumer, "100000");
    QKSentInvoice *rates = sentInvoice(account, QStringLiteral("FV-4"), QDate(2023, 2, 2), payer, "10000");
    addLine(account, rates, "2000", "15");
    addLine(account, rates, "1000", "10");
    // The line at 0 % must appear in no amount: FV-4's row and the totals contain only its 10000,
    // 2000 and 1000.
    addLine(account, rates, "500", "0");
    // The total is -24,200.00. It gets its own row, so the threshold looks at the size of the
    // amount and not at its sign.
    sentInvoice(account, QStringLiteral("FV-5"), QDate(2023, 3, 3), payer, "-20000"); // credit note
    QKSentInvoice *euro = sentInvoice(account, QStringLiteral("FV-6"), QDate(2023, 3, 4), payer, "1000");
    auto *currency = new QKCurrency(account);
    currency->setAbbreviation(QStringLiteral("EUR"));
    // 1000 EUR at 24.50 for one unit is 24,500.00 in crowns, with tax of 5,145.00. The amounts are
    // converted before they are written.
    currency->setExchangeRate(dec("24.50"));
    currency->setAmount(QKDecimal(1));
    euro->setCurrency(currency);
    sentInvoice(account, QStringLiteral("FV-7"), QDate(2023, 4, 1), payer, "50000"); // next quarter

    QKReceivedInvoice *purchase
        = receivedInvoice(account, QStringLiteral("PF-1"), QDate(2023, 2, 5), supplier, "50000");
    // For a purchase the statement must quote the supplier's number, DOD-77, and not the account's
    // own PF-1.
    purchase->setDocumentNumber(QStringLiteral("DOD-77"));
    receivedInvoice(account, QStringLiteral("PF-2"), QDate(2023, 2, 6), supplier, "1000", "15");
    // Cash documents are entered with tax included: 605 splits into 500 and 105, and 242 into 200
    // and 42.
    cashDocument(account, QStringLiteral("P-1"), QDate(2023, 3, 10), false, "605");
    cashDocument(account, QStringLiteral("V-1"), QDate(2023, 3, 11), true, "242");

    const QKKH_DPHGenerator kh = generator(QKMonth::fromMonths({1, 2, 3}), 2023);
    EXPECT_TRUE(kh.isQuarterly());
    EXPECT_EQ(kh.periodNumber(), 1);
    const QDomDocument document = written(kh);

    const QDomElement d = document.elementsByTagName(QStringLiteral("VetaD")).at(0).toElement();
    // A quarterly statement fills ctvrt and leaves mesic out entirely.
    EXPECT_EQ(attributes(d, {"mesic", "ctvrt", "rok", "d_poddp", "khdph_forma"}),
        QStringList({"mesic=-", "ctvrt=1", "rok=2023", "d_poddp=20.09.2026", "khdph_forma=B"}));

    // Rows are numbered from 1 and follow the documents' order. FV-7 is missing because 1 April
    // lies outside the quarter.
    QStringList a4;
    for (const QDomElement &row : elements(document, QStringLiteral("VetaA4")))
        a4.append(attributes(row, QStringList {"c_radku", "dic_odb", "c_evid_dd", "dppd"} + amountNames).join(' '));
    EXPECT_EQ(a4,
        QStringList({
            "c_radku=1 dic_odb=27082440 c_evid_dd=FV-1 dppd=10.01.2023 zakl_dane1=8264.47 dan1=1735.54 zakl_dane2=- "
            "dan2=- zakl_dane3=- dan3=-",
            "c_radku=2 dic_odb=27082440 c_evid_dd=FV-4 dppd=02.02.2023 zakl_dane1=10000.00 dan1=2100.00 "
            "zakl_dane2=2000.00 dan2=300.00 zakl_dane3=1000.00 dan3=100.00",
            "c_radku=3 dic_odb=27082440 c_evid_dd=FV-5 dppd=03.03.2023 zakl_dane1=-20000.00 dan1=-4200.00 "
            "zakl_dane2=- dan2=- zakl_dane3=- dan3=-",
            "c_radku=4 dic_odb=27082440 c_evid_dd=FV-6 dppd=04.03.2023 zakl_dane1=24500.00 dan1=5145.00 "
            "zakl_dane2=- dan2=- zakl_dane3=- dan3=-",
        }));
    // FV-2 at exactly 10,000.00, the consumer's FV-3 and the cash receipt are summed.
    EXPECT_EQ(attributes(elements(document, QStringLiteral("VetaA5")).value(0), amountNames),
        QStringList({"zakl_dane1=108764.46", "dan1=22840.54", "zakl_dane2=-", "dan2=-", "zakl_dane3=-", "dan3=-"}));

    const QList<QDomElement> b2 = elements(document, QStringLiteral("VetaB2"));
    ASSERT_EQ(b2.size(), 1);
    EXPECT_EQ(attributes(b2[0], {"dic_dod", "c_evid_dd", "dppd", "zakl_dane1", "dan1", "pomer"}),
        QStringList({"dic_dod=45274649", "c_evid_dd=DOD-77", "dppd=05.02.2023", "zakl_dane1=50000.00", "dan1=10500.00",
            "pomer=N"}));
    // PF-2 gives the 15 % amounts and the cash expense V-1 the 21 % ones, since both lie below the
    // threshold.
    EXPECT_EQ(attributes(elements(document, QStringLiteral("VetaB3")).value(0), amountNames),
        QStringList(
            {"zakl_dane1=200.00", "dan1=42.00", "zakl_dane2=1000.00", "dan2=150.00", "zakl_dane3=-", "dan3=-"}));

    // Totals of the bases from the sections above. Sales at 21 %: 8264.47 + 10000 - 20000 + 24500
    // + 108764.46 = 131528.93. The two lower rates share one total, 2000 + 1000 = 3000. Purchases
    // give 50000 + 200 and 1000.
    EXPECT_EQ(attributes(elements(document, QStringLiteral("VetaC")).value(0), {"obrat23", "obrat5", "pln23", "pln5"}),
        QStringList({"obrat23=131528.93", "obrat5=3000.00", "pln23=50200.00", "pln5=1000.00"}));
}

// One month of 2026 written as the tax office's own sample shows it, compared line by line with
// our copy of the expected file; the e-mail address goes in escaped.
TEST_F(QKKH_DPHGeneratorTest, MonthMatchesTheExpectedFile)
{
    QKContact *payer = contact(account, QStringLiteral("Odběratel s.r.o."), QStringLiteral("CZ27082440"));
    sentInvoice(account, QStringLiteral("FV-A4"), QDate(2026, 8, 15), payer, "10000");
    sentInvoice(account, QStringLiteral("FV-A5"), QDate(2026, 8, 16), payer, "1000");
    // The last day before the month and the first day after it: neither invoice may reach the
    // file, whose amounts would otherwise differ from the expected ones.
    sentInvoice(account, QStringLiteral("FV-JUL"), QDate(2026, 7, 31), payer, "99999");
    sentInvoice(account, QStringLiteral("FV-SEP"), QDate(2026, 9, 1), payer, "99999");

    QKResult<QKKH_DPHGenerator> result = QKKH_DPHGenerator::generator(
        account, QStringLiteral("jan&<\"novak\">@example.cz"), QKMonth::fromMonths({8}), 2026);
    ASSERT_TRUE(result.ok());
    result->setFilingDate(QDate(2026, 9, 20));
    EXPECT_FALSE(result->isQuarterly());
    EXPECT_EQ(result->periodNumber(), 8);

    const QDomDocument document = written(*result);
    // The parser undoes the escaping, so the address must come back exactly as it was passed in.
    EXPECT_EQ(elements(document, QStringLiteral("VetaP")).value(0).attribute(QStringLiteral("email")),
        QStringLiteral("jan&<\"novak\">@example.cz"));

    QFile expected(QStringLiteral(FIMBO_TEST_DATA_DIR "/khdph/month.expected.xml"));
    QFile actual(dir.filePath(QStringLiteral("kh.xml")));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
    ASSERT_TRUE(actual.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expectedLines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    const QStringList actualLines = QString::fromUtf8(actual.readAll()).split(QLatin1Char('\n'));
    // Runs to the end of the longer file. Beyond the end of the shorter one value() gives an empty
    // string, so missing or surplus text is reported with its line number.
    for (qsizetype i = 0; i < std::max(expectedLines.size(), actualLines.size()); ++i)
        EXPECT_EQ(actualLines.value(i).toStdString(), expectedLines.value(i).toStdString()) << "line " << i + 1;
}

TEST_F(QKKH_DPHGeneratorTest, LegalPersonNamesTheCompany)
{
    // The Czech settings are a subclass of the general locale data, hence the cast. The name
    // contains an ampersand to cover escaping as well.
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData());
    czech->setKhIsLegalPerson(true);
    czech->setKhCompanyName(QStringLiteral("Novák & syn s.r.o."));
    const QDomDocument document = written(generator(QKMonth::fromMonths({4, 5, 6}), 2024));
    const QDomElement p = elements(document, QStringLiteral("VetaP")).value(0);
    // A legal person is written with typ_ds=P and the company's name, and the personal name jmeno
    // is left out.
    EXPECT_EQ(attributes(p, {"typ_ds", "zkrobchjm", "jmeno", "dic"}),
        QStringList({"typ_ds=P", "zkrobchjm=Novák & syn s.r.o.", "jmeno=-", "dic=9001010007"}));
    EXPECT_TRUE(elements(document, QStringLiteral("VetaC")).isEmpty()) << "nothing to total";
}

// Each document the statement cannot place is named, and no file is written.
TEST_F(QKKH_DPHGeneratorTest, DocumentThatCannotBePlacedIsNamedAndNothingIsWritten)
{
    const QDate day(2024, 5, 10);
    // Each case puts one unplaceable document into the account it is given and returns the object
    // that the error must point to.
    struct Case
    {
        const char *name;
        QKKH_DPHGenerator::ErrorCode code;
        std::function<QObject *(QKAccount *)> make;
    };
    const Case cases[] = {
        {"supplier without DIČ above the threshold", QKKH_DPHGenerator::MissingDICError,
            [&](QKAccount *a) -> QObject * {
                // 9000 plus 21 % is 10,890, above the threshold even though the base is below it.
                // A purchase of that size needs its own row, and the row needs the supplier's DIČ.
                return receivedInvoice(
                    a, QStringLiteral("PF-1"), day, contact(a, QStringLiteral("X"), QString()), "9000");
            }},
        {"cash expense without DIČ above the threshold", QKKH_DPHGenerator::MissingDICError,
            [&](QKAccount *a) -> QObject * { return cashDocument(a, QStringLiteral("V-1"), day, true, "12100"); }},
        {"malformed DIČ", QKKH_DPHGenerator::MalformedDICError,
            [&](QKAccount *a) -> QObject * {
                return sentInvoice(
                    a, QStringLiteral("FV-1"), day, contact(a, QStringLiteral("Y"), QStringLiteral("CZ12AB")), "20000");
            }},
        {"no date of taxable supply", QKKH_DPHGenerator::MissingDateOfTaxableSupplyError,
            [&](QKAccount *a) -> QObject * {
                QKSentInvoice *invoice = sentInvoice(a, QStringLiteral("FV-2"), day, nullptr, "100");
                // An invoice without this date cannot be assigned to a period. It has to be
                // reported, not quietly treated as lying outside the quarter.
                invoice->setDateOfTaxableSupply(QDate());
                return invoice;
            }},
        {"no exchange rate", QKKH_DPHGenerator::MissingExchangeRateError,
            [&](QKAccount *a) -> QObject * {
                QKSentInvoice *invoice = sentInvoice(a, QStringLiteral("FV-3"), day, nullptr, "100");
                auto *currency = new QKCurrency(a);
                currency->setAbbreviation(QStringLiteral("USD"));
                // A foreign currency with a default-constructed rate cannot be converted into
                // crowns, so even an invoice for 100 stops the statement.
                currency->setExchangeRate(QKDecimal());
                invoice->setCurrency(currency);
                return invoice;
            }},
        {"a rate not in force", QKKH_DPHGenerator::UnknownVATRateError,
            [&](QKAccount *a) -> QObject * {
                // 10 % is accepted in the 2023 test above but not in May 2024: the rate is judged
                // by the date of the document.
                return sentInvoice(a, QStringLiteral("FV-4"), day, nullptr, "100", "10");
            }},
        {"bank item above the threshold", QKKH_DPHGenerator::MissingDICError,
            [&](QKAccount *a) -> QObject * {
                // The item is reached from the account through bank, bank account and statement,
                // so the whole chain has to be linked. The statement is returned because the error
                // names it and not the single item.
                auto *bankAccount = new QKBankAccount(a);
                a->bank()->addBankAccount(bankAccount);
                auto *statement = new QKBankStatement(a);
                statement->setItemID(QStringLiteral("BV-5"));
                statement->setDate(day);
                bankAccount->addBankStatement(statement);
                auto *item = new QKBankStatementItem(a);
                item->setItemType(QKBankStatementItem::Expense);
                item->setPrice(dec("24200"));
                item->setVATPercentage(dec("21"));
                statement->addItem(item);
                return statement;
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new context and account for each case, so that an earlier case's faulty document
        // cannot cause the error. They live until the end of the iteration, and the failing object
        // is compared within it.
        auto freshContext = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        QKAccount *fresh = QKAccountStore::insertNewAccount(freshContext.get(), QStringLiteral("en"));
        fillTaxpayer(fresh);
        QObject *failing = c.make(fresh);

        // Content is put in place beforehand to show that a failed write neither truncates nor
        // replaces an existing file.
        const QString path = dir.filePath(QStringLiteral("kept.xml"));
        {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            earlier.write("earlier");
        }
        QKResult<QKKH_DPHGenerator> kh
            = QKKH_DPHGenerator::generator(fresh, QString(), QKMonth::fromMonths({4, 5, 6}), 2024);
        // The period and the taxpayer are valid, so making the generator succeeds; the document is
        // found faulty only when writing.
        ASSERT_TRUE(kh.ok());
        const QKError error = kh->writeToFile(path);
        EXPECT_EQ(error.domain(), QKKH_DPHGenerator::ErrorDomain);
        EXPECT_EQ(error.code(), c.code) << error.localizedDescription().toStdString();
        EXPECT_EQ(error.userInfo().value(QKKH_DPHGenerator::FailingObjectKey).value<QObject *>(), failing);
        // The title is read by property name because the failing objects are of different classes
        // known here only as QObject.
        EXPECT_TRUE(error.localizedDescription().contains(failing->property("title").toString()))
            << error.localizedDescription().toStdString();
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    }
}

TEST_F(QKKH_DPHGeneratorTest, RefusesPeriodsThatAreNeitherAMonthNorAQuarter)
{
    // Three months are not enough: 2 to 4 are consecutive but cross a quarter's boundary, and 1,
    // 3, 5 have gaps. An empty selection is refused as well.
    for (const QList<int> &months : QList<QList<int>> {{}, {1, 2}, {2, 3, 4}, {1, 3, 5}, {1, 2, 3, 4}}) {
        QKResult<QKKH_DPHGenerator> kh
            = QKKH_DPHGenerator::generator(account, QString(), QKMonth::fromMonths(months), 2024);
        ASSERT_FALSE(kh.ok()) << months.size();
        EXPECT_EQ(kh.error().code(), QKKH_DPHGenerator::InvalidPeriodError);
        EXPECT_EQ(kh.error().localizedDescription(),
            QStringLiteral("Kontrolní hlášení se podává za jeden měsíc nebo za jedno čtvrtletí."));
    }
    for (int quarter = 1; quarter <= 4; ++quarter) {
        // Quarter 2 starts at (2 - 1) * 3 + 1 = 4 and covers 4, 5 and 6. Its last day comes from 1
        // June plus a month less a day, 30 June, which needs no table of month lengths.
        const int first = (quarter - 1) * 3 + 1;
        QKResult<QKKH_DPHGenerator> kh = QKKH_DPHGenerator::generator(
            account, QString(), QKMonth::fromMonths({first, first + 1, first + 2}), 2024);
        ASSERT_TRUE(kh.ok());
        EXPECT_EQ(kh->periodNumber(), quarter);
        EXPECT_EQ(kh->lastDay(), QDate(2024, first + 2, 1).addMonths(1).addDays(-1));
    }
}

TEST_F(QKKH_DPHGeneratorTest, RefusesAnAccountWithoutTheTaxpayersIdentity)
{
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData());
    // The complete identity is kept as a starting point, so each case below lacks one thing only
    // and does not inherit the previous case's gap.
    const QKCzechLocaleSpecificPreferencesData::KHDPH filled = czech->khData();
    const std::pair<const char *, std::function<void(QKCzechLocaleSpecificPreferencesData::KHDPH &)>> cases[] = {
        {"no tax office", [](auto &kh) { kh.taxOfficeCode.clear(); }},
        {"no DIČ", [](auto &kh) { kh.taxpayerDIC.clear(); }},
        {"no surname", [](auto &kh) { kh.lastName.clear(); }},
        {"company without a name", [](auto &kh) { kh.isLegalPerson = true; }},
    };
    for (const auto &[name, change] : cases) {
        SCOPED_TRACE(name);
        QKCzechLocaleSpecificPreferencesData::KHDPH kh = filled;
        change(kh);
        czech->setKhData(kh);
        QKResult<QKKH_DPHGenerator> result
            = QKKH_DPHGenerator::generator(account, QString(), QKMonth::fromMonths({1}), 2024);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), QKKH_DPHGenerator::MissingTaxpayerIdentityError);
        EXPECT_TRUE(result.error().localizedDescription().startsWith(QStringLiteral("Účet nemá")));
    }
    QKCzechLocaleSpecificPreferencesData::KHDPH kh = filled;
    // A code that is present but contains a letter gives a different error from a missing one, so
    // the user can be told to correct it and not to fill it in.
    kh.taxOfficeCode = QStringLiteral("45a");
    czech->setKhData(kh);
    QKResult<QKKH_DPHGenerator> result
        = QKKH_DPHGenerator::generator(account, QString(), QKMonth::fromMonths({1}), 2024);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), QKKH_DPHGenerator::InvalidTaxpayerIdentityError);
}

TEST_F(QKKH_DPHGeneratorTest, IdentityIsKeptInTheStoredPreferences)
{
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData());
    // Goes through the stored representation and back. The unique_ptr owns the object read; copy
    // is only a view of it as the Czech class and is null if another class came back.
    std::unique_ptr<QKLocaleSpecificPreferencesData> read(
        QKLocaleSpecificPreferencesData::fromRepresentation(czech->representation(), nullptr));
    auto *copy = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(read.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->khData(), czech->khData());
    EXPECT_EQ(copy->khLastName(), QStringLiteral("Novák"));
}

TEST(QKKH_DPHGeneratorDIC, ReadsCzechDICDigits)
{
    // The prefix may be in lower case or missing, and spaces are ignored.
    EXPECT_EQ(QKKH_DPHGenerator::dicDigits(QStringLiteral("CZ27082440")), QStringLiteral("27082440"));
    EXPECT_EQ(QKKH_DPHGenerator::dicDigits(QStringLiteral(" cz 9001010007 ")), QStringLiteral("9001010007"));
    EXPECT_EQ(QKKH_DPHGenerator::dicDigits(QStringLiteral("27082440")), QStringLiteral("27082440"));
    // Seven and eleven digits fall outside the accepted length, SK is another country's prefix,
    // and a letter among the digits is refused. An empty result is the only sign of a refusal.
    for (const char *bad : {"CZ1234567", "CZ12345678901", "SK2020123456", "CZ12AB5678", ""})
        EXPECT_EQ(QKKH_DPHGenerator::dicDigits(QString::fromLatin1(bad)), QString()) << bad;
}

} // namespace

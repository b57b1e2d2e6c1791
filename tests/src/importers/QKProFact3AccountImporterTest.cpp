#include "importers/QKProFact3AccountImporter.h"

#include "FimboTest.h"
#include "ModalDriver.h"
#include "ProFact3Book.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKPropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

using Record = ProFact3Book::Record;

class QKProFact3AccountImporterTest : public ::testing::Test
{
protected:
    QKProFact3AccountImporterTest()
        : context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
        , account(QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs")))
    {
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setName(QStringLiteral("Běžný účet"));
        account->bank()->addBankAccount(bankAccount);
        account->preferences()->setCompanyName(QStringLiteral("Původní s.r.o."));
    }

    // A small book: the company, one contact, three invoices with lines.
    static ProFact3Book sampleBook()
    {
        ProFact3Book book;
        book.subject.records = {{{"JMENO", "Jan Novák"}, {"NAZEV", "Novák Trade s.r.o."}, {"ICO", "12345678"},
            {"DIC", "CZ12345678"}, {"ADRESA1", "Dlouhá 12"}, {"PSC", "110 00"}, {"MESTO", "Praha 1"},
            {"UCET", "123456789"}, {"BANKAKOD", "0800"}, {"IBAN", "CZ6508000000192000145399"}, {"SWIFT", "GIBACZPX"}}};
        book.contacts.records
            = {{{"NAZEV", "Dvořák a syn"}, {"JMENO", "Petr Dvořák"}, {"ADRESA1", "Krátká 3"}, {"ADRESA2", "Dvůr B"},
                   {"PSC", "602 00"}, {"MESTO", "Brno"}, {"STAT", "Česko"}, {"ICO", "87654321"},
                   {"TEL1", "+420 777 111 222"}, {"EMAIL", "petr@dvorak.cz"}, {"BANKSPOJ", "19-2000145399/0800"}},
                // A row without a name is no contact.
                {{"TEL1", "604 000 000"}}};
        book.invoices.records = {
            {{"CF", "2015001/2015"}, {"PC", "1"}, {"KS", "0308"}, {"VS", "2015001"}, {"DATUM", "20150312"},
                {"DV", "20150313"}, {"DUZP", "20150311"}, {"SPLATNOST", "14"}, {"DZ", "20150320"},
                {"DODANI", "osobní odběr"}, {"FU", "převodním příkazem"}, {"PFIRMA", "Dvořák a syn"}},
            {{"CF", "2015002"}, {"PC", "2"}, {"DATUM", "20150401"}, {"DZ", "        "}, {"DODANI", "PPL"},
                {"FU", "hotově"}, {"PFIRMA", "Zelený s.r.o."}, {"PJMENO", "Eva Zelená"}, {"PADRESA1", "Polní 7"},
                {"PPSC", "370 01"}, {"PMESTO", "České Budějovice"}, {"PIC", "11223344"}, {"MENA", "EUR"},
                {"KURZ", "27.025"}, {"ZAOKROUH", "*****"}},
            {{"CF", "2015003"}, {"PC", "3"}, {"DATUM", "20150405"}, {"DODANI", "PPL"}, {"FU", "prevodním príkazem"},
                {"PFIRMA", "Zelený s.r.o."}, {"STORNO", "T"}, {"MENA", "CZK"}},
            // Without a number: no invoice, and no customer for it.
            {{"DATUM", "20150406"}, {"PFIRMA", "Nikdo s.r.o."}},
        };
        book.items.records = {
            {{"CF", "2015001/2015"}, {"NAZEV", "Konzultace"}, {"MNOZSTVI", "1.5"}, {"CENA", "1234.56"}, {"DPH", "21"}},
            {{"CF", "2015001/2015"}, {"NAZEV", "Cestovné"}, {"MNOZSTVI", "1"}, {"CENA", "350"}, {"DPH", "15"}},
            {{"CF", "2015002"}, {"NAZEV", "Licence"}, {"MNOZSTVI", "2"}, {"CENA", "99.90"}, {"DPH", "0"}},
            {{"CF", "2099999"}, {"NAZEV", "Ztracená položka"}, {"MNOZSTVI", "1"}, {"CENA", "1"}, {"DPH", "21"}},
        };
        return book;
    }

    QKError import(const ProFact3Book &book)
    {
        EXPECT_TRUE(book.write(folder.path()));
        QKProFact3AccountImporter importer;
        return importer.importDataFromFolder(folder.path(), account);
    }

    QByteArray accountDictionary() const
    {
        const QKResult<QByteArray> bytes = QKPropertyList::write(account->exportDictionary());
        EXPECT_TRUE(bytes.ok());
        return bytes.valueOr({});
    }

    QList<int> objectCounts() const
    {
        return {int(context->fetchObjects<QKContact>().size()), int(context->fetchObjects<QKSentInvoice>().size()),
            int(context->fetchObjects<QKInvoiceItem>().size()), int(context->fetchObjects<QKShipping>().size()),
            int(context->fetchObjects<QKCurrency>().size())};
    }

    QKSentInvoice *invoice(int index) const { return account->invoices()->sentInvoices().value(index); }

    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account;
};

TEST_F(QKProFact3AccountImporterTest, OffersCabinetFiles)
{
    EXPECT_EQ(QKProFact3AccountImporter().requiredFileNameExtensions(), QStringList {QStringLiteral("cab")});
}

TEST_F(QKProFact3AccountImporterTest, ImportsTheCompanyAndItsFirstBankAccount)
{
    const QKError error = import(sampleBook());
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    const FimboCore::QKPreferences *preferences = account->preferences();
    EXPECT_EQ(preferences->name(), QStringLiteral("Jan Novák"));
    EXPECT_EQ(preferences->companyName(), QStringLiteral("Novák Trade s.r.o."));
    EXPECT_EQ(preferences->ico(), QStringLiteral("12345678"));
    EXPECT_EQ(preferences->dic(), QStringLiteral("CZ12345678"));
    EXPECT_EQ(preferences->address(), QStringLiteral("Dlouhá 12\n110 00 Praha 1"));
    const QKBankAccount *bankAccount = account->bank()->bankAccounts().first();
    EXPECT_EQ(bankAccount->accountNumber(), QStringLiteral("123456789"));
    EXPECT_EQ(bankAccount->bankID(), QStringLiteral("0800"));
    EXPECT_EQ(bankAccount->iban(), QStringLiteral("CZ6508000000192000145399"));
    EXPECT_EQ(bankAccount->bic(), QStringLiteral("GIBACZPX"));
}

TEST_F(QKProFact3AccountImporterTest, AnEmptyCompanyTableLeavesTheCompanyAsItWas)
{
    ProFact3Book book = sampleBook();
    book.subject.records.clear();
    ASSERT_FALSE(import(book));
    EXPECT_EQ(account->preferences()->companyName(), QStringLiteral("Původní s.r.o."));
}

TEST_F(QKProFact3AccountImporterTest, ImportsContactsAndOneCustomerPerCompanyName)
{
    const QKError error = import(sampleBook());
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    const QList<QKContact *> contacts = account->addressBook()->contacts();
    // The address book's named contact, and one new customer for the two invoices of Zelený
    // s.r.o.
    ASSERT_EQ(contacts.size(), 2);
    const QKContact *dvorak = contacts.at(0);
    EXPECT_EQ(dvorak->name(), QStringLiteral("Dvořák a syn"));
    EXPECT_EQ(dvorak->contactPerson(), QStringLiteral("Petr Dvořák"));
    EXPECT_EQ(dvorak->address(), QStringLiteral("Krátká 3\nDvůr B\n602 00 Brno\nČesko"));
    EXPECT_EQ(dvorak->phone(), QStringLiteral("+420 777 111 222"));
    EXPECT_EQ(dvorak->email(), QStringLiteral("petr@dvorak.cz"));
    EXPECT_EQ(dvorak->bankAccountNumber(), QStringLiteral("19-2000145399/0800"));
    const QKContact *zeleny = contacts.at(1);
    EXPECT_EQ(zeleny->name(), QStringLiteral("Zelený s.r.o."));
    EXPECT_EQ(zeleny->contactPerson(), QStringLiteral("Eva Zelená"));
    EXPECT_EQ(zeleny->address(), QStringLiteral("Polní 7\n370 01 České Budějovice"));
    EXPECT_EQ(zeleny->ico(), QStringLiteral("11223344"));

    EXPECT_EQ(invoice(0)->contact(), dvorak);
    EXPECT_EQ(invoice(1)->contact(), zeleny);
    EXPECT_EQ(invoice(2)->contact(), zeleny);
}

TEST_F(QKProFact3AccountImporterTest, ImportsInvoicesWithTheirDatesNumbersAndLines)
{
    const QKError error = import(sampleBook());
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    ASSERT_EQ(account->invoices()->sentInvoices().size(), 3);

    const QKSentInvoice *first = invoice(0);
    EXPECT_EQ(first->itemID(), QStringLiteral("2015001"));
    EXPECT_EQ(first->documentNumber(), QStringLiteral("2015001"));
    EXPECT_EQ(first->deliveryNoteNumber(), QStringLiteral("2015001"));
    EXPECT_EQ(first->constantSymbol(), QStringLiteral("0308"));
    EXPECT_EQ(first->variableSymbol(), QStringLiteral("2015001"));
    EXPECT_EQ(first->sentDate(), QDate(2015, 3, 12));
    EXPECT_EQ(first->year(), 2015);
    EXPECT_EQ(first->obligatoryInvoicingDate(), QDate(2015, 3, 13));
    EXPECT_EQ(first->dateOfTaxableSupply(), QDate(2015, 3, 11));
    EXPECT_EQ(first->payDueDate(), QDate(2015, 3, 26));
    EXPECT_EQ(first->paidDate(), QDate(2015, 3, 20));
    EXPECT_FALSE(first->cancelDate().isValid());
    EXPECT_EQ(first->text(), QStringLiteral("Konzultace"));
    ASSERT_EQ(first->items().size(), 2);
    EXPECT_EQ(first->items().at(0)->unitCount(), dec("1.5"));
    EXPECT_EQ(first->items().at(0)->unitPrice(), dec("1234.56"));
    EXPECT_EQ(first->items().at(0)->VATPercentage(), dec("21"));
    EXPECT_EQ(first->items().at(1)->text(), QStringLiteral("Cestovné"));
    EXPECT_EQ(first->currency(), nullptr);

    // A blank paid date leaves the invoice unpaid; "*" in the rounding is no value.
    const QKSentInvoice *second = invoice(1);
    EXPECT_EQ(second->itemID(), QStringLiteral("2015002"));
    EXPECT_FALSE(second->paidDate().isValid());
    EXPECT_EQ(second->payDueDate(), QDate(2015, 4, 1));
    ASSERT_NE(second->currency(), nullptr);
    EXPECT_EQ(second->currency()->abbreviation(), QStringLiteral("EUR"));
    EXPECT_EQ(second->currency()->exchangeRate(), dec("27.025"));
    EXPECT_EQ(second->roundedSum(), second->totals().roundedSum.value_or(QKDecimal::notANumber()));

    // Cancelled without a cancellation date; no lines, no text; "CZK" is no foreign currency.
    const QKSentInvoice *third = invoice(2);
    EXPECT_FALSE(third->cancelDate().isValid());
    EXPECT_EQ(third->cancelAmount(), QKDecimal());
    EXPECT_TRUE(third->items().isEmpty());
    EXPECT_TRUE(third->text().isEmpty());
    EXPECT_EQ(third->currency(), nullptr);

    // The line of an invoice that is not in the book is dropped.
    EXPECT_EQ(context->fetchObjects<QKInvoiceItem>().size(), 3);
}

// What the import brings in is an account the store takes: it saves and opens again whole.
TEST_F(QKProFact3AccountImporterTest, TheImportedBookSavesAndOpensAgain)
{
    QTemporaryDir storeFolder;
    const QString storePath = storeFolder.filePath(QStringLiteral("Document.sqlite"));
    ASSERT_FALSE(QKAccountStore::createStore(storePath, QString(), QStringLiteral("cs")));
    {
        QKResult<std::unique_ptr<QKManagedObjectContext>> store = QKAccountStore::openStore(storePath);
        ASSERT_TRUE(store.ok()) << store.error().debugDescription().toStdString();
        QKAccount *stored = QKAccount::accountInManagedObjectContext(store.value().get());
        ASSERT_TRUE(sampleBook().write(folder.path()));
        QKProFact3AccountImporter importer;
        const QKError error = importer.importDataFromFolder(folder.path(), stored);
        ASSERT_FALSE(error) << error.debugDescription().toStdString();
        const QKError saved = store.value()->save();
        ASSERT_FALSE(saved) << saved.debugDescription().toStdString();
    }
    QKResult<std::unique_ptr<QKManagedObjectContext>> reopened = QKAccountStore::openStore(storePath);
    ASSERT_TRUE(reopened.ok()) << reopened.error().debugDescription().toStdString();
    QKAccount *stored = QKAccount::accountInManagedObjectContext(reopened.value().get());
    ASSERT_EQ(stored->invoices()->sentInvoices().size(), 3);
    const QKSentInvoice *first = stored->invoices()->sentInvoices().first();
    EXPECT_EQ(first->items().size(), 2);
    EXPECT_EQ(first->items().first()->unitPrice(), dec("1234.56"));
    EXPECT_EQ(stored->invoices()->sentInvoices().at(1)->currency()->exchangeRate(), dec("27.025"));
}

TEST_F(QKProFact3AccountImporterTest, MapsPaymentAndShippingTexts)
{
    const QKError error = import(sampleBook());
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    EXPECT_EQ(invoice(0)->paymentType(), 0);
    EXPECT_EQ(invoice(1)->paymentType(), 1);
    EXPECT_EQ(invoice(2)->paymentType(), 0);

    FimboCore::QKPreferences *preferences = account->preferences();
    EXPECT_EQ(invoice(0)->shippingType(), preferences->builtInShippingOfType(QKShipping::PersonalCollection));
    QKShipping *ppl = preferences->shippingNamed(QStringLiteral("PPL"));
    ASSERT_NE(ppl, nullptr);
    EXPECT_FALSE(ppl->isBuiltIn());
    EXPECT_EQ(invoice(1)->shippingType(), ppl);
    EXPECT_EQ(invoice(2)->shippingType(), ppl);
}

TEST_F(QKProFact3AccountImporterTest, PaymentTextsInTheirMisencodedFormsAreBankTransfers)
{
    struct Case
    {
        const char *text;
        int paymentType;
    };
    ProFact3Book book = sampleBook();
    book.items.records.clear();
    book.invoices.records.clear();
    const QList<Case> cases {{"převodním příkazem", 0}, {"poevodním poíkazem", 0}, {"prevodním príkazem", 0},
        {"hotově", 1}, {"dobírkou", 0}, {nullptr, 0}};
    for (qsizetype i = 0; i < cases.size(); ++i) {
        Record record {{"CF", QString::number(i + 1)}, {"DATUM", "20150101"}};
        if (cases[i].text)
            record.insert(QStringLiteral("FU"), QString::fromUtf8(cases[i].text));
        book.invoices.records.append(record);
    }
    const QKError error = import(book);
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(invoice(int(i))->paymentType(), cases[i].paymentType) << (cases[i].text ? cases[i].text : "none");
}

TEST_F(QKProFact3AccountImporterTest, LinksLinesByTheInvoicesSequenceNumberWhenTheyNameIt)
{
    ProFact3Book book = sampleBook();
    for (Record &item : book.items.records)
        item[QStringLiteral("CF")]
            = item.value(QStringLiteral("CF")) == QStringLiteral("2015002") ? QStringLiteral("2") : QStringLiteral("1");
    const QKError error = import(book);
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    EXPECT_EQ(invoice(0)->items().size(), 3);
    EXPECT_EQ(invoice(1)->items().size(), 1);
}

// "ZAOKROUH" is kept once the lines are in: as the rounded sum where it rounds them, as the
// rounding difference where it is under a crown.
TEST_F(QKProFact3AccountImporterTest, KeepsTheBooksRounding)
{
    struct Case
    {
        const char *rounding;
        const char *expected; // none: the sum computed from the lines
    };
    const QList<Case> cases {{"1001.00", "1001.00"}, {"-0.40", "1000.00"}, {"5000.00", nullptr}};
    ProFact3Book book = sampleBook();
    book.invoices.records.clear();
    book.items.records.clear();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString number = QString::number(i + 1);
        book.invoices.records.append({{"CF", number}, {"DATUM", "20200101"}, {"ZAOKROUH", cases[i].rounding}});
        book.items.records.append(
            {{"CF", number}, {"NAZEV", "Práce"}, {"MNOZSTVI", "1"}, {"CENA", "1000.40"}, {"DPH", "0"}});
    }
    const QKError error = import(book);
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QKSentInvoice *imported = invoice(int(i));
        const QKDecimal expected = cases[i].expected ? dec(cases[i].expected) : *imported->totals().roundedSum;
        EXPECT_EQ(imported->roundedSum().toString(2), expected.toString(2)) << cases[i].rounding;
    }
}

TEST_F(QKProFact3AccountImporterTest, FindsTheTablesWhateverTheCaseOfTheirNames)
{
    ProFact3Book book = sampleBook();
    book.subject.fileName = QStringLiteral("SUBJEKT.DBF");
    book.contacts.fileName = QStringLiteral("Sf.dbf");
    book.invoices.fileName = QStringLiteral("faktury.dbf");
    book.items.fileName = QStringLiteral("POLOZKY.dbf");
    const QKError error = import(book);
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    EXPECT_EQ(account->invoices()->sentInvoices().size(), 3);
}

// A fault in the last table, met after the invoices went in, leaves the account exactly as it
// was.
TEST_F(QKProFact3AccountImporterTest, AFailureInTheLastTableLeavesTheAccountAsItWas)
{
    auto *existing = new QKContact(account);
    existing->setName(QStringLiteral("Stávající zákazník"));
    account->addressBook()->addContact(existing);
    const QByteArray before = accountDictionary();
    const QList<int> countsBefore = objectCounts();

    ProFact3Book book = sampleBook();
    book.items.records.append(
        {{"CF", "2015002"}, {"NAZEV", "Chybná sazba"}, {"MNOZSTVI", "1"}, {"CENA", "1"}, {"DPH", "121"}});
    const QKError error = import(book);
    ASSERT_TRUE(error);
    EXPECT_EQ(error.domain(), QStringLiteral("QKAccountImporterErrorDomain"));
    EXPECT_EQ(error.code(), 0);
    EXPECT_EQ(
        error.localizedFailureReason().toStdString(), "polozky.DBF, record 5, column DPH: 121 is not a VAT rate.");
    EXPECT_EQ(accountDictionary(), before);
    EXPECT_EQ(objectCounts(), countsBefore);
    EXPECT_EQ(account->preferences()->companyName(), QStringLiteral("Původní s.r.o."));
}

TEST_F(QKProFact3AccountImporterTest, RefusesDamagedBooksNamingWhatFailed)
{
    using BookDamage = std::function<void(ProFact3Book &)>;
    using FileDamage = std::function<void(const QString &folder)>;
    struct Case
    {
        const char *what;
        BookDamage damageBook;
        FileDamage damageFiles;
        const char *expected;
    };
    const QList<Case> cases {
        {"a missing table", {},
            [](const QString &folder) { QFile::remove(QDir(folder).filePath(QStringLiteral("polozky.DBF"))); },
            "The folder holds no table polozky.DBF."},
        {"a missing column", [](ProFact3Book &book) { ProFact3Book::removeField(book.invoices, QStringLiteral("CF")); },
            {}, "faktury.DBF lacks the column CF."},
        {"a column of the wrong type", [](ProFact3Book &book) { book.invoices.fields[4].type = 'C'; }, {},
            "faktury.DBF: the column DATUM has the dBase type C, which does not fit it."},
        {"a date that is no date",
            [](ProFact3Book &book) { book.invoices.records[1][QStringLiteral("DZ")] = QStringLiteral("20151340"); }, {},
            "faktury.DBF, record 2, column DZ: “20151340” is not a date."},
        {"a price that is no number",
            [](ProFact3Book &book) { book.items.records[2][QStringLiteral("CENA")] = QStringLiteral("99,90"); }, {},
            "polozky.DBF, record 3, column CENA: “99,90” is not a number."},
        {"an invoice without a date",
            [](ProFact3Book &book) { book.invoices.records[2].remove(QStringLiteral("DATUM")); }, {},
            "faktury.DBF, record 3, column DATUM: the invoice has no date."},
        {"a foreign currency without a rate",
            [](ProFact3Book &book) { book.invoices.records[1].remove(QStringLiteral("KURZ")); }, {},
            "faktury.DBF, record 2, column KURZ: the invoice in EUR has no exchange rate."},
        {"a table in another code page", [](ProFact3Book &book) { book.contacts.options.languageDriver = 0xC9; }, {},
            "sf.DBF is in a code page that cannot be read (language driver 0xC9): record 1, column NAZEV holds "
            "letters outside ASCII."},
        {"a truncated table", {},
            [](const QString &folder) {
                QFile file(QDir(folder).filePath(QStringLiteral("faktury.DBF")));
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.resize(file.size() - 200));
            },
            "faktury.DBF is truncated: its header announces 4 records, the file holds 3."},
        {"a foreign file", {},
            [](const QString &folder) {
                QFile file(QDir(folder).filePath(QStringLiteral("sf.DBF")));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("%PDF-1.4\n% not a table at all\n");
            },
            "sf.DBF is not a dBase table."},
        {"a named pipe as a table", {},
            [](const QString &folder) {
                const QString path = QDir(folder).filePath(QStringLiteral("sf.DBF"));
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            },
            "sf.DBF is not a regular file."},
    };
    const QByteArray before = accountDictionary();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir bookFolder;
        ProFact3Book book = sampleBook();
        if (c.damageBook)
            c.damageBook(book);
        ASSERT_TRUE(book.write(bookFolder.path()));
        if (c.damageFiles)
            c.damageFiles(bookFolder.path());
        QKProFact3AccountImporter importer;
        const QKError error = importer.importDataFromFolder(bookFolder.path(), account);
        ASSERT_TRUE(error);
        EXPECT_EQ(error.domain(), QStringLiteral("QKAccountImporterErrorDomain"));
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("The ProFact 3 data could not be imported."));
        EXPECT_EQ(error.localizedFailureReason().toStdString(), std::string(c.expected));
        EXPECT_EQ(accountDictionary(), before);
    }
}

} // namespace

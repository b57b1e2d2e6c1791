#include "importers/QKFimbo1AccountImporter.h"

#include "FimboTest.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKPropertyList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An account as the 1.x layout holds one: two contacts and two sent invoices with lines.
void fillSampleAccount(QKAccount *account)
{
    for (const char *name : {"Dvořák a syn", "Zelený s.r.o."}) {
        auto *contact = new QKContact(account);
        contact->setName(QString::fromUtf8(name));
        account->addressBook()->addContact(contact);
    }
    for (int number = 1; number <= 2; ++number) {
        auto *invoice = new QKSentInvoice(account);
        invoice->setDocumentNumber(QStringLiteral("2019%1").arg(number, 3, 10, QLatin1Char('0')));
        invoice->setText(QStringLiteral("Konzultace %1").arg(number));
        auto *item = new QKInvoiceItem(account);
        item->setText(QStringLiteral("Hodina práce"));
        item->setUnitCount(QKDecimal::fromString(u"1.5"));
        item->setUnitPrice(QKDecimal::fromString(u"800.10"));
        invoice->addInvoiceItem(item);
        account->invoices()->addSentInvoice(invoice);
    }
}

class QKFimbo1AccountImporterTest : public ::testing::Test
{
protected:
    QKFimbo1AccountImporterTest()
        : context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
        , account(QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs")))
    {
        auto *contact = new QKContact(account);
        contact->setName(QStringLiteral("Stávající kontakt"));
        account->addressBook()->addContact(contact);
    }

    // A 1.x file generated from an account filled by fillSampleAccount, with `version` under
    // the version key (none when invalid).
    static QVariantMap sampleDictionary(const QVariant &version = 59)
    {
        QKManagedObjectContext source(&QKAccountStore::model());
        QKAccount *sourceAccount = QKAccountStore::insertNewAccount(&source, QStringLiteral("cs"));
        fillSampleAccount(sourceAccount);
        QVariantMap dictionary = sourceAccount->exportDictionary();
        if (version.isValid())
            dictionary.insert(QKFimbo1AccountImporter::databaseVersionKey(), version);
        return dictionary;
    }

    QString writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("ucet.vnk"))
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QString writeDictionary(const QVariant &value, QKPropertyList::Format format = QKPropertyList::Format::XML)
    {
        const QKResult<QByteArray> bytes = QKPropertyList::write(value, format);
        EXPECT_TRUE(bytes.ok());
        return writeFile(bytes.valueOr({}));
    }

    QKError import(const QString &path)
    {
        QKFimbo1AccountImporter importer;
        return importer.importDataFromURL(QUrl::fromLocalFile(path), account);
    }

    // The whole account, to show that a refused import changed nothing.
    QByteArray snapshot() const
    {
        const QKResult<QByteArray> bytes = QKPropertyList::write(account->exportDictionary());
        EXPECT_TRUE(bytes.ok());
        return bytes.valueOr({});
    }

    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account;
};

TEST_F(QKFimbo1AccountImporterTest, OffersVnkFilesWhereTheBaseOffersAnyFile)
{
    EXPECT_EQ(QKFimbo1AccountImporter().requiredFileNameExtensions(), QStringList {QStringLiteral("vnk")});
    struct AnyFile : QKAccountImporter
    {
        QKError importDataFromURL(const QUrl &, QKAccount *) override { return {}; }
    };
    EXPECT_TRUE(AnyFile().requiredFileNameExtensions().isEmpty());
}

TEST_F(QKFimbo1AccountImporterTest, AGeneratedAccountImportsFromXMLAndBinaryPropertyLists)
{
    for (QKPropertyList::Format format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
        QKManagedObjectContext targetContext(&QKAccountStore::model());
        QKAccount *target = QKAccountStore::insertNewAccount(&targetContext, QStringLiteral("cs"));
        const QString path = writeDictionary(sampleDictionary(), format);
        QKFimbo1AccountImporter importer;
        const QKError error = importer.importDataFromURL(QUrl::fromLocalFile(path), target);
        ASSERT_FALSE(error) << error.debugDescription().toStdString();

        const QList<QKSentInvoice *> invoices = target->invoices()->sentInvoices();
        ASSERT_EQ(invoices.size(), 2);
        EXPECT_EQ(invoices.at(0)->documentNumber(), QStringLiteral("2019001"));
        EXPECT_EQ(invoices.at(1)->text(), QStringLiteral("Konzultace 2"));
        ASSERT_EQ(invoices.at(0)->items().size(), 1);
        EXPECT_EQ(invoices.at(0)->items().at(0)->unitPrice(), QKDecimal::fromString(u"800.10"));
        EXPECT_EQ(invoices.at(0)->items().at(0)->unitCount(), QKDecimal::fromString(u"1.5"));
        EXPECT_EQ(target->addressBook()->contacts().size(), 2);
    }
}

// Files kept in tests/data (made by make_fimbo1_fixtures.py) pin the layout: a change of
// the account's dictionary form that would refuse the files users hold shows here.
TEST_F(QKFimbo1AccountImporterTest, TheKeptFixturesImportInBothFormats)
{
    for (const char *name : {"Fimbo1Account.vnk", "Fimbo1AccountBinary.vnk"}) {
        SCOPED_TRACE(name);
        QKManagedObjectContext targetContext(&QKAccountStore::model());
        QKAccount *target = QKAccountStore::insertNewAccount(&targetContext, QStringLiteral("cs"));
        const QString path = FimboTest::testDataDirectory() + QStringLiteral("/importers/") + QString::fromLatin1(name);
        QKFimbo1AccountImporter importer;
        const QKError error = importer.importDataFromURL(QUrl::fromLocalFile(path), target);
        ASSERT_FALSE(error) << error.debugDescription().toStdString();

        EXPECT_EQ(target->addressBook()->contacts().size(), 2);
        const QList<QKSentInvoice *> invoices = target->invoices()->sentInvoices();
        ASSERT_EQ(invoices.size(), 2);
        const QKSentInvoice *first = invoices.at(0);
        EXPECT_EQ(first->documentNumber(), QStringLiteral("2019001"));
        // The number is the invoice's own, as the list shows it.
        EXPECT_EQ(first->itemID(), QStringLiteral("2019001"));
        EXPECT_EQ(invoices.at(1)->itemID(), QStringLiteral("2019002"));
        EXPECT_FALSE(first->title().trimmed().isEmpty());
        EXPECT_EQ(first->year(), 2019);
        EXPECT_EQ(first->sentDate(), QDate(2019, 3, 12));
        ASSERT_NE(first->contact(), nullptr);
        EXPECT_EQ(first->contact()->name(), QStringLiteral("Dvořák a syn"));
        ASSERT_EQ(first->items().size(), 2);
        EXPECT_EQ(first->items().at(0)->unitPrice(), QKDecimal::fromString(u"800.10"));
        EXPECT_EQ(first->items().at(1)->text(), QStringLiteral("Cestovné"));
        EXPECT_TRUE(invoices.at(1)->items().isEmpty());
    }
}

TEST_F(QKFimbo1AccountImporterTest, AnItemIDTheFileGivesIsKeptAndAnEmptyOneTakesTheDocumentNumber)
{
    QVariantMap dictionary = sampleDictionary();
    QVariantMap invoices = dictionary.value(QStringLiteral("invoices")).toMap();
    QVariantList sent = invoices.value(QStringLiteral("sentInvoices")).toList();
    ASSERT_EQ(sent.size(), 2);
    QVariantMap numbered = sent[0].toMap();
    numbered.insert(QStringLiteral("itemID"), QStringLiteral("F-7"));
    sent[0] = numbered;
    QVariantMap unnumbered = sent[1].toMap();
    unnumbered.remove(QStringLiteral("itemID"));
    sent[1] = unnumbered;
    invoices.insert(QStringLiteral("sentInvoices"), sent);
    dictionary.insert(QStringLiteral("invoices"), invoices);

    ASSERT_FALSE(import(writeDictionary(dictionary)));
    const QList<QKSentInvoice *> imported = account->invoices()->sentInvoices();
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported.at(0)->itemID(), QStringLiteral("F-7"));
    EXPECT_EQ(imported.at(0)->documentNumber(), QStringLiteral("2019001"));
    EXPECT_EQ(imported.at(1)->itemID(), QStringLiteral("2019002"));
}

TEST_F(QKFimbo1AccountImporterTest, OnlyVersion59GetsThroughTheGate)
{
    struct Case
    {
        const char *name;
        QVariant version;
        bool imports;
    };
    const Case cases[] = {
        {"the number 59", 59, true},
        {"the string 59", QStringLiteral("59"), true},
        {"58", 58, false},
        {"60", 60, false},
        {"the string 60", QStringLiteral("60"), false},
        {"no version", QVariant(), false},
        {"text", QStringLiteral("fifty-nine"), false},
        {"a list", QVariantList {59}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKManagedObjectContext targetContext(&QKAccountStore::model());
        QKAccount *target = QKAccountStore::insertNewAccount(&targetContext, QStringLiteral("cs"));
        const QString path = writeDictionary(sampleDictionary(c.version));
        QKFimbo1AccountImporter importer;
        const QKError error = importer.importDataFromURL(QUrl::fromLocalFile(path), target);
        if (c.imports) {
            EXPECT_FALSE(error) << error.debugDescription().toStdString();
            EXPECT_EQ(target->invoices()->sentInvoices().size(), 2);
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error.domain(), QStringLiteral("QKAccountImporterErrorDomain"));
        EXPECT_EQ(error.code(), 0);
        EXPECT_EQ(
            error.localizedDescription(), QStringLiteral("This account was not saved by the latest 1.x version."));
        EXPECT_TRUE(error.localizedFailureReason().contains(
            QStringLiteral("The account must be saved by the latest version of Fimbo 1.x - 1.9.5 or later.")));
        EXPECT_EQ(error.userInfo().value(QStringLiteral("NSLocalizedRecoverySuggestion")).toString(),
            QStringLiteral("The account must be saved by the latest version of Fimbo 1.x - 1.9.5 or later."));
        EXPECT_TRUE(target->invoices()->sentInvoices().isEmpty());
    }
}

TEST_F(QKFimbo1AccountImporterTest, UnreadableFilesAreRefusedByNameAndLeaveTheAccountExactlyAsItWas)
{
    // A binary list whose one array contains itself, and one whose offset table points past
    // the end of the file.
    QByteArray cycle("bplist00");
    cycle += QByteArray::fromHex("a100"); // object 0: an array holding object 0
    cycle += QByteArray::fromHex("08"); // offset table
    cycle += QByteArray::fromHex("000000000000"
                                 "01"
                                 "01"
                                 "0000000000000001"
                                 "0000000000000000"
                                 "000000000000000a");
    QByteArray badOffset = cycle;
    badOffset[10] = char(0x7f);
    QByteArray entity(
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">]>"
        "<plist version=\"1.0\"><dict><key>QKDatabaseVersionKey</key><string>&a;</string></dict></plist>");
    const QKResult<QByteArray> topArray = QKPropertyList::write(QVariantList {59});
    ASSERT_TRUE(topArray.ok());

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not a property list", "this is no account"},
        {"an empty file", QByteArray()},
        {"a reference cycle", cycle},
        {"an offset beyond the file", badOffset},
        {"an entity declaration", entity},
        {"an array at the top", topArray.value()},
    };
    const QByteArray before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QKError error = import(writeFile(c.bytes));
        ASSERT_TRUE(error);
        EXPECT_EQ(error.domain(), QStringLiteral("QKAccountImporterErrorDomain"));
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Could not open account."));
        EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("ucet.vnk")))
            << error.localizedFailureReason().toStdString();
        EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral(
            "The account mustn't have a password set. Please remove password from this account and try again.")));
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_TRUE(import(folder.filePath(QStringLiteral("missing.vnk"))));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(QKFimbo1AccountImporterTest, AFaultyItemImportsNothingAndNamesTheFault)
{
    QVariantMap dictionary = sampleDictionary();
    QVariantMap invoices = dictionary.value(QStringLiteral("invoices")).toMap();
    QVariantList sent = invoices.value(QStringLiteral("sentInvoices")).toList();
    ASSERT_EQ(sent.size(), 2);
    QVariantMap second = sent.at(1).toMap();
    QVariantList items = second.value(QStringLiteral("items")).toList();
    ASSERT_FALSE(items.isEmpty()) << QStringList(second.keys()).join(u',').toStdString();
    QVariantMap line = items.at(0).toMap();
    line.insert(QStringLiteral("unitCount"), QVariantList {1});
    items[0] = line;
    second.insert(QStringLiteral("items"), items);
    sent[1] = second;
    invoices.insert(QStringLiteral("sentInvoices"), sent);
    dictionary.insert(QStringLiteral("invoices"), invoices);

    const QByteArray before = snapshot();
    const QKError error = import(writeDictionary(dictionary));
    ASSERT_TRUE(error);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("The account could not be imported."));
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("unitCount")))
        << error.localizedFailureReason().toStdString();
    EXPECT_EQ(snapshot(), before) << "the first invoice, which was sound, did not go in either";
    EXPECT_EQ(account->addressBook()->contacts().size(), 1);
}

TEST_F(QKFimbo1AccountImporterTest, ACancelledImportLeavesTheAccountAlone)
{
    const QString path = writeDictionary(sampleDictionary());
    const QByteArray before = snapshot();
    QKFimbo1AccountImporter importer;
    QList<int> steps;
    importer.setProgressHandler([&](int done, int) {
        steps.append(done);
        return done < 2;
    });
    EXPECT_TRUE(importer.importDataFromURL(QUrl::fromLocalFile(path), account));
    EXPECT_EQ(steps, (QList<int> {0, 1, 2}));
    EXPECT_EQ(snapshot(), before);
}

} // namespace

/*
 * Checks how storage items travel through CSV text and how entries of an Ekonom XML export become
 * the same kind of list entry. The fixture opens a store in a temporary folder and inserts an
 * account; item() fills that account's storage, which the round trip writes out, parses again and
 * compares field by field. Tests of the readers hand them literal text or bytes. Two kinds of
 * failure are kept apart: a bad row or entry is only counted, while a bad file is refused whole
 * with an error.
 */
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/storagelists/QKEkonomSystemXMLReader.h"
#include "FimboCore/storagelists/QKStorageListCSV.h"
#include "FimboCore/storagelists/QKXMLPathReader.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class StorageList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        // openStore() hands back an error that tests true on failure, hence ASSERT_FALSE. A fatal
        // failure in SetUp() makes GoogleTest skip the test body, so no test runs without a store.
        ASSERT_FALSE(context->openStore(folder.filePath(QStringLiteral("Document.sqlite"))));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    }
    // The default locale belongs to the whole process. Resetting it here also covers a test that
    // an ASSERT ends early, so a Czech or US locale can't leak into the next one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Decimals are given as text so that a value such as 12.345 starts out exact. Items are read
    // back in the order of these calls, which the indexes into the entries rely on. The default
    // type 0 is expected to read back as Goods.
    QKStorageItem *item(const QString &id, const QString &text, const char *sell, const char *count, qint16 type = 0)
    {
        auto *item = new QKStorageItem(account);
        item->setItemID(id);
        item->setText(text);
        item->setSellPrice(QKDecimal::fromString(QString::fromLatin1(sell)));
        item->setNumberOfItems(QKDecimal::fromString(QString::fromLatin1(count)));
        item->setStorageItemType(type);
        account->storage()->addItem(item);
        return item;
    }

    // Declared before the context, because members are destroyed in reverse order: the context
    // goes first, and only then is the folder with its store file removed.
    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account = nullptr;
};

// A failed read is recorded with its reason, and an empty result is returned instead of
// dereferencing the error. The caller then goes on with zero entries.
QKEkonomSystemXMLReader::Result readEkonom(const QByteArray &xml)
{
    const auto result = QKEkonomSystemXMLReader::read(xml, QStringLiteral("sklad.xml"));
    EXPECT_TRUE(result.ok()) << result.error().localizedFailureReason().toStdString();
    return result.ok() ? *result : QKEkonomSystemXMLReader::Result();
}

QByteArray ekonomEntry(const QByteArray &children)
{
    return "<c_export>" + children + "</c_export>\n";
}

} // namespace

TEST_F(StorageList, RoundTripsKeepEveryItemInBothLocales)
{
    auto *supplier = new QKContact(account);
    supplier->setName(QStringLiteral("Dodavatel s.r.o."));
    account->addressBook()->addContact(supplier);
    // The semicolon is the Czech column separator and the line break would end a row, so this text
    // survives only if the field is quoted on writing and unquoted on reading.
    QKStorageItem *screw = item(QStringLiteral("0001"), QStringLiteral("Šroub; M6\nzinkovaný"), "12.345", "0.5");
    screw->setContact(supplier);
    screw->setPurchasePrice(QKDecimal::fromString(u"-1.125"));
    screw->setSellVATPercentage(QKDecimal(12));
    // The second argument is the number of decimal places: 125 with 1 place is 12.5.
    screw->setPurchaseVATPercentage(QKDecimal(125, 1));
    // The count of 7 is expected to be lost: a service is written with ∞ in place of its number of
    // items.
    item(QStringLiteral("0002"), QStringLiteral("Montáž"), "500", "7", QKStorageItem::Service);
    item(QStringLiteral("0003"), QStringLiteral("=SUM(A1)"), "1", "-1");

    for (const char *locale : {"cs_CZ", "en_US"}) {
        SCOPED_TRACE(locale);
        // Must come before columnSeparator(), which follows the default locale. The Czech locale
        // also has a decimal comma, so it is the one that shows whether numbers are written
        // independently of the locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const QChar separator = QKStorageListCSV::columnSeparator();
        EXPECT_EQ(separator, QString::fromLatin1(locale) == QStringLiteral("cs_CZ") ? u';' : u',');
        const QString text = QKStorageListCSV::document(account->storage()->items(), separator).stringRepresentation();
        EXPECT_TRUE(text.contains(QStringLiteral("12.345"))) << "numbers are written with a point";
        EXPECT_TRUE(text.contains(QStringLiteral("∞")));
        EXPECT_TRUE(text.contains(QStringLiteral("'=SUM(A1)"))) << "a formula is made inert";

        const auto document = QKCSVDocument::fromData(text.toUtf8(), false, separator);
        ASSERT_TRUE(document.ok());
        const auto read = QKStorageListCSV::entries(*document, QStringLiteral("sklad.csv"));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->refusedCount, 0);
        ASSERT_EQ(read->entries.size(), 3);
        const QKStorageListEntry &first = read->entries[0];
        EXPECT_EQ(first.itemID, QStringLiteral("0001"));
        EXPECT_EQ(first.text, screw->text());
        EXPECT_EQ(first.contactName, QStringLiteral("Dodavatel s.r.o."));
        EXPECT_EQ(*first.sellPrice, QKDecimal::fromString(u"12.345"));
        EXPECT_EQ(*first.purchasePrice, QKDecimal::fromString(u"-1.125"));
        EXPECT_EQ(*first.numberOfItems, QKDecimal::fromString(u"0.5"));
        EXPECT_EQ(*first.sellVATPercentage, QKDecimal(12));
        EXPECT_EQ(*first.purchaseVATPercentage, QKDecimal(125, 1));
        EXPECT_EQ(*first.storageItemType, QKStorageItem::Goods);
        EXPECT_EQ(*read->entries[1].storageItemType, QKStorageItem::Service) << "∞ reads back as a service";
        // A service has no count, so the optional stays empty rather than holding zero or the
        // original 7.
        EXPECT_FALSE(read->entries[1].numberOfItems.has_value());
    }
}

TEST_F(StorageList, AnEmptyStorageWritesTheTitleLineOnly)
{
    const QString text = QKStorageListCSV::document({}, u',').stringRepresentation();
    // One line break means that the title line is terminated and no row follows it.
    EXPECT_EQ(text.count(u'\n'), 1);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Document,Text,Info,Contact Name,Sell Price,Purchase Price,Items Left")));
}

TEST_F(StorageList, ImportRefusesBadRowsAndFilesWithoutTheirColumns)
{
    // These seven titles are enough for a file to be accepted. The VAT percentages that the round
    // trip reads back are not among them, so their columns may be missing.
    const QByteArray header = "Document,Text,Info,Contact Name,Sell Price,Purchase Price,Items Left\n";
    struct Case
    {
        const char *rows;
        int entries;
        int refused;
    };
    // Fields follow the header: "1,a,,,10,5,3" is ID 1, text a, no info, no contact, sell price
    // 10, purchase price 5 and 3 items left. In "12;50" the semicolon is no separator here, so it
    // stays inside the price and spoils it.
    const Case cases[] = {
        {"1,a,,,10,5,3\n", 1, 0},
        {"1,a,,,12;50,5,3\n", 0, 1}, // a price that is no number
        {"1,a,,,NaN,5,3\n", 0, 1},
        {"1,a,,,10,5,many\n", 0, 1},
        {"1,a,,,10\n", 0, 1}, // a short row lacks columns
        {"1,a,,,,,\n", 1, 0}, // empty numbers keep a new item's values
        {"1,a,,,10,5,∞\n2,b,,,1,1,1\n", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        const auto document = QKCSVDocument::fromData(header + c.rows);
        ASSERT_TRUE(document.ok());
        const auto read = QKStorageListCSV::entries(*document, QStringLiteral("sklad.csv"));
        // A refused row doesn't fail the read; it only raises refusedCount. That is why the result
        // must be ok for the bad rows too.
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->entries.size(), c.entries);
        EXPECT_EQ(read->refusedCount, c.refused);
    }

    // Titles of another language, or a missing column: the file is refused and names the column.
    const auto czech = QKCSVDocument::fromData("Doklad,Text,Poznámka\n1,a,b\n");
    ASSERT_TRUE(czech.ok());
    const auto refused = QKStorageListCSV::entries(*czech, QStringLiteral("sklad.csv"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().localizedFailureReason().contains(QStringLiteral("Document")));

    QByteArray many = header;
    // The bound is inclusive, so the file gets maximumRows + 1 data rows, one more than the limit.
    // Parsing it as CSV still succeeds; the refusal comes from entries().
    for (int i = 0; i <= QKStorageListCSV::maximumRows; ++i)
        many += "1,a,,,1,1,1\n";
    const auto large = QKCSVDocument::fromData(many);
    ASSERT_TRUE(large.ok());
    EXPECT_FALSE(QKStorageListCSV::entries(*large, QStringLiteral("sklad.csv")).ok());

    EXPECT_FALSE(QKCSVDocument::fromData(header + "1,\"open,,,1,1,1\n").ok()) << "a broken quote reads nothing";

    // A file of a Czech Windows program: not UTF-8, read as windows-1250.
    const auto windows = QKCSVDocument::fromData(header
        + "1,\x8A"
          "roub \xE8"
          "ern\xFD,,,1,1,1\n");
    // The lone byte 0x8A can't start a UTF-8 character, so the text isn't valid UTF-8. The literal
    // above is split because a hex escape swallows all hex digits after it: the "e" of "ern" would
    // otherwise join \xE8.
    ASSERT_TRUE(windows.ok());
    const auto read = QKStorageListCSV::entries(*windows, QStringLiteral("sklad.csv"));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->entries.size(), 1);
    EXPECT_EQ(read->entries.first().text, QStringLiteral("Šroub černý"));
}

TEST_F(StorageList, EkonomEntriesNeedEveryChildAndNumbersForPrices)
{
    // All five children that an entry needs. The checks below show where they go: název to the
    // text, kód to the item ID, dph to the purchase VAT, cena_s_dph to the purchase price and
    // cena1 to the sell price.
    const QByteArray complete = "<název>Hřebík</název><kód>H1</kód><dph>21.5</dph><cena_s_dph>1.50</cena_s_dph>"
                                "<cena1>2.25</cena1>";
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VFPData>\n";
    // Seven complete entries and three without cena1. The counts differ so that mixing up the two
    // totals would show.
    for (int i = 0; i < 7; ++i)
        xml += ekonomEntry(complete);
    for (int i = 0; i < 3; ++i)
        xml += ekonomEntry("<název>Bez ceny</název><kód>X</kód><dph>21</dph><cena_s_dph>1</cena_s_dph>");
    xml += "</VFPData>\n";
    const QKEkonomSystemXMLReader::Result result = readEkonom(xml);
    EXPECT_EQ(result.entries.size(), 7);
    EXPECT_EQ(result.incompleteCount, 3);
    ASSERT_FALSE(result.entries.isEmpty());
    const QKStorageListEntry &first = result.entries.first();
    EXPECT_EQ(first.text, QStringLiteral("Hřebík"));
    EXPECT_EQ(first.itemID, QStringLiteral("H1"));
    // The rate 21.5 in the file arrives as 21: the fraction is dropped.
    EXPECT_EQ(*first.purchaseVATPercentage, QKDecimal(21));
    EXPECT_EQ(*first.purchasePrice, QKDecimal(150, 2));
    EXPECT_EQ(*first.sellPrice, QKDecimal(225, 2));
    EXPECT_TRUE(QKEkonomSystemXMLReader::incompleteEntriesError(3).localizedFailureReason().contains(u'3'));

    struct Case
    {
        QByteArray children;
        int entries;
    };
    // Element names are case sensitive, so Název doesn't count as název. An empty kód is accepted,
    // but an empty cena1 or one with a decimal comma is not. A dph that is no number doesn't
    // refuse the entry, and neither does an unknown child such as jiné.
    const Case cases[] = {
        {"<Název>A</Název><kód>1</kód><dph>21</dph><cena_s_dph>1</cena_s_dph><cena1>1</cena1>", 0},
        {"<název>A</název><kód/><dph>21</dph><cena_s_dph>1</cena_s_dph><cena1>1</cena1>", 1},
        {"<název>A</název><kód>1</kód><dph>21</dph><cena_s_dph>1</cena_s_dph><cena1>1,5</cena1>", 0},
        {"<název>A</název><kód>1</kód><dph>21</dph><cena_s_dph>1</cena_s_dph><cena1/>", 0},
        {"<název>A</název><kód>1</kód><dph>x</dph><cena_s_dph>1</cena_s_dph><cena1>1</cena1><jiné>z</jiné>", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.children.constData());
        const QKEkonomSystemXMLReader::Result one = readEkonom("<VFPData>" + ekonomEntry(c.children) + "</VFPData>");
        EXPECT_EQ(one.entries.size(), c.entries);
        // Each document holds exactly one entry, so it is either read or counted as incomplete: 1
        // - 0 = 1 and 1 - 1 = 0.
        EXPECT_EQ(one.incompleteCount, 1 - c.entries);
    }
    EXPECT_EQ(
        readEkonom("<VFPData>" + ekonomEntry(cases[1].children) + "</VFPData>").entries.first().itemID, QString());
}

TEST_F(StorageList, EkonomFilesRefusedWhole)
{
    const QByteArray entry
        = ekonomEntry("<název>A</název><kód>1</kód><dph>21</dph><cena_s_dph>1</cena_s_dph><cena1>1</cena1>");
    // The first document would be complete without its DOCTYPE, so the declaration alone gets it
    // refused. The second uses an entity that it doesn't declare, and the last has the right root
    // but no c_export in it.
    const QByteArray refused[] = {
        "<!DOCTYPE VFPData [<!ENTITY x \"y\">]><VFPData>" + entry + "</VFPData>",
        "<VFPData><c_export><název>&x;</název></c_export></VFPData>",
        "<VFPData>" + entry, // not closed
        "<Data>" + entry + "</Data>", // another root
        "<VFPData><jiný/></VFPData>",
    };
    for (const QByteArray &xml : refused) {
        SCOPED_TRACE(xml.constData());
        EXPECT_FALSE(QKEkonomSystemXMLReader::read(xml, QStringLiteral("sklad.xml")).ok());
    }
    // Well-formed XML under another root is reported as a file without entries, not as a syntax
    // error.
    const auto empty = QKEkonomSystemXMLReader::read("<Data>" + entry + "</Data>", QStringLiteral("sklad.xml"));
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().domain(), QStringLiteral("QKStorageModuleImportErrorDomain"));
    EXPECT_EQ(empty.error().localizedFailureReason(), QStringLiteral("File doesn't contain any entries."));

    // One entry takes 109 bytes, so a hundred of them come to more than ten thousand, far above
    // the 1024 allowed here.
    QKXMLPathReader::Limits small;
    small.maximumSize = 1024;
    const QByteArray large = "<VFPData>" + entry.repeated(100) + "</VFPData>";
    EXPECT_FALSE(QKXMLPathReader::read(
        large, {QStringLiteral("VFPData"), QStringLiteral("c_export")}, QStringLiteral("sklad.xml"), small)
                     .ok());
    // Back to the default limits, so that only the depth can refuse the next document. Ten nested
    // elements inside the root reach level 11, and 8 are allowed.
    small = QKXMLPathReader::Limits();
    small.maximumDepth = 8;
    const QByteArray deep
        = "<VFPData>" + QByteArray("<a>").repeated(10) + QByteArray("</a>").repeated(10) + "</VFPData>";
    EXPECT_FALSE(QKXMLPathReader::read(deep, {QStringLiteral("VFPData")}, QStringLiteral("sklad.xml"), small).ok());
}

/*
 * Exports a small account to a property list and checks what reaches the file, what is kept out of
 * it and what a failure leaves behind. The first test calls the walk that reports unsuitable
 * values on hand-made data. The others share a fixture with one sent invoice and go through the
 * exported dictionary or the written file, which they read back with QKPropertyList.
 */
#include "ui/export/PalvoroExport.h"

#include "FimboTest.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKPropertyList.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// against content that is not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The walk returns one line for each value it objects to, and an empty list means nothing was
// found.
TEST(PalvoroExportTest, TheWalkLogsOnlyValuesWithoutAPropertyListForm)
{
    // Besides the plain types this holds a QKDecimal, an empty QVariant and nested containers, all
    // of which must pass without a line.
    const QVariantMap plain {{QStringLiteral("text"), QStringLiteral("Firma")}, {QStringLiteral("count"), 3},
        {QStringLiteral("ratio"), 0.5}, {QStringLiteral("paid"), true},
        {QStringLiteral("date"), QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC)},
        {QStringLiteral("data"), QByteArray("\x01\x02")}, {QStringLiteral("amount"), QVariant::fromValue(QKDecimal(5))},
        {QStringLiteral("null"), QVariant()},
        {QStringLiteral("nested"), QVariantList {QVariantMap {{QStringLiteral("a"), QVariantList {1, u"x"_qs}}}}}};
    EXPECT_TRUE(PalvoroExport::_findOffensiveValue(plain).isEmpty());

    // dictionary → array → dictionary: logged once, with the innermost key.
    const QVariantMap deep {{QStringLiteral("outer"),
        QVariantList {QVariantMap {{QStringLiteral("colour"), QColor(Qt::red)}, {QStringLiteral("fine"), 1}}}}};
    // The line begins with the key and the type name. The key is "colour", the nearest one, not
    // "outer", and the harmless "fine" beside it adds no line.
    const QStringList deepLines = PalvoroExport::_findOffensiveValue(deep);
    ASSERT_EQ(deepLines.size(), 1);
    EXPECT_TRUE(deepLines.at(0).startsWith(QStringLiteral("colour - QColor - "))) << deepLines.at(0).toStdString();

    // At the top of an array there is no key.
    const QStringList arrayLines = PalvoroExport::_findOffensiveValue(QVariantList {QPoint(1, 2), 5});
    ASSERT_EQ(arrayLines.size(), 1);
    EXPECT_TRUE(arrayLines.at(0).startsWith(QStringLiteral("QPoint - "))) << arrayLines.at(0).toStdString();
}

// Gives each test its own account with a single invoice. The account is created inside the
// context, so context must stay declared before account: members are initialised in declaration
// order. No store is opened, as the export works from the objects in memory.
class PalvoroExportFileTest : public ::testing::Test
{
protected:
    PalvoroExportFileTest()
        : context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
        , account(QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs")))
    {
        auto *invoice = new QKSentInvoice(account);
        invoice->setDocumentNumber(QStringLiteral("2024001"));
        invoice->setText(QStringLiteral("Konzultace"));
        account->invoices()->addSentInvoice(invoice);
    }

    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account;
};

TEST_F(PalvoroExportFileTest, WritesAReadableXMLPropertyListWithoutThePasswordHash)
{
    // The call returns something that is false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(account->setPassword(QStringLiteral("tajné heslo")));
    // An empty hash would make the search below meaningless, because an empty byte string is
    // contained in any other.
    ASSERT_FALSE(account->passwordHash().isEmpty());
    const QString path = folder.filePath(QStringLiteral("Firma.tqmy"));
    const QKError error = PalvoroExport {account, QUrl::fromLocalFile(path)}.exportAccount();
    ASSERT_FALSE(error) << error.debugDescription().toStdString();

    const QByteArray bytes = contents(path);
    EXPECT_TRUE(bytes.startsWith("<?xml")) << "an XML property list";
    EXPECT_FALSE(bytes.contains(account->passwordHash().toUtf8()));
    // Lower-casing the file first also catches keys such as "passwordHash" and other spellings.
    EXPECT_FALSE(bytes.toLower().contains("password"));
    // Reading the file back shows that it is a valid property list and not just XML, and the one
    // invoice from the fixture must be in it.
    const QKResult<QVariant> read = QKPropertyList::read(bytes);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.value().metaType().id(), QMetaType::QVariantMap) << "the root is a dictionary";
    const QVariantMap sent = read.value().toMap().value(QStringLiteral("invoices")).toMap();
    EXPECT_EQ(sent.value(QStringLiteral("sentInvoices")).toList().size(), 1);
}

// Looks at the dictionary before it is written and descends through maps and lists. Only keys are
// compared, so a text value that mentions a password would not fail the test.
TEST_F(PalvoroExportFileTest, SecretsAreLeftOutAtEveryLevel)
{
    const QVariantMap dictionary = PalvoroExport::exportedDictionary(account);
    EXPECT_FALSE(dictionary.contains(QStringLiteral("passwordHash")));
    // A lambda has no name to call itself by, so it is stored in a std::function and captured by
    // reference.
    std::function<void(const QVariant &)> check = [&](const QVariant &value) {
        if (value.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                EXPECT_FALSE(it.key().contains(QStringLiteral("password"), Qt::CaseInsensitive))
                    << it.key().toStdString();
                check(it.value());
            }
        } else if (value.metaType().id() == QMetaType::QVariantList) {
            for (const QVariant &item : value.toList())
                check(item);
        }
    };
    check(dictionary);
}

TEST_F(PalvoroExportFileTest, TheEETCertificateWithItsPrivateKeyIsLeftOut)
{
    const QByteArray pkcs12 = QByteArrayLiteral("PKCS12 bytes with the private key");
    // The certificate sits inside JSON that is itself stored as data, so leaving it out means
    // rewriting that JSON and not dropping a dictionary key. The shopID next to it has to survive.
    account->preferences()->setLocaleSpecificDataRepresentation(
        QByteArrayLiteral("{\"locale\":\"cs\",\"eet\":{\"shopID\":\"11\",\"certificate\":{\"rawData\":\"")
        + pkcs12.toBase64() + QByteArrayLiteral("\",\"chain\":[]}}}"));
    const QString path = folder.filePath(QStringLiteral("Firma.tqmy"));
    const QKError error = PalvoroExport {account, QUrl::fromLocalFile(path)}.exportAccount();
    ASSERT_FALSE(error) << error.debugDescription().toStdString();
    const QByteArray bytes = contents(path);
    const QKResult<QVariant> read = QKPropertyList::read(bytes);
    ASSERT_TRUE(read.ok());
    const QByteArray representation = read.value()
                                          .toMap()
                                          .value(QStringLiteral("preferences"))
                                          .toMap()
                                          .value(QStringLiteral("localeSpecificDataRepresentation"))
                                          .toByteArray();
    EXPECT_FALSE(bytes.contains(pkcs12.toBase64())) << bytes.toStdString();
    // The decoded value is searched as well as the file, because an XML property list writes data
    // as base64 and the word would not be legible in the raw bytes.
    EXPECT_FALSE(representation.contains("certificate")) << representation.toStdString();
    EXPECT_TRUE(representation.contains("\"shopID\":\"11\"")) << "the rest of the EET settings stays";
}

// Covers two kinds of failure: a path that cannot be written, and content that cannot be
// serialised. In the second case the file already there must keep its bytes.
TEST_F(PalvoroExportFileTest, AFailedWriteLeavesTheEarlierFile)
{
    // A path below a plain file cannot be written, whoever runs the test.
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QKError unwritable
        = PalvoroExport {account, QUrl::fromLocalFile(blocker + QStringLiteral("/Firma.tqmy"))}.exportAccount();
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(unwritable.localizedDescription(), QStringLiteral("The account could not be exported."));

    // An earlier export stays as it was when a later one fails.
    const QString path = folder.filePath(QStringLiteral("Firma.tqmy"));
    {
        // The inner block closes the file, which flushes the text to disk before the export
        // starts.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier export");
    }
    auto *invoice = account->invoices()->sentInvoices().constFirst();
    // XML 1.0 does not allow the control character \x01, so this text makes the export fail
    // although the path is writable.
    invoice->setText(QStringLiteral("bad \x01 text"));
    const QKError error = PalvoroExport {account, QUrl::fromLocalFile(path)}.exportAccount();
    ASSERT_TRUE(error) << "text a property list cannot hold fails the serialisation";
    EXPECT_EQ(contents(path), QByteArray("earlier export"));
}

} // namespace

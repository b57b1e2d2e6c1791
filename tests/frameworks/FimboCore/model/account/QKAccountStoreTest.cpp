/*
 * Tests the account's SQLite store from creation to reopening. A test makes the file with
 * createStore or through the document manager, opens it with openStore, and fetches the account
 * from the context inside the returned result. The account pointer is used while that result is
 * alive, because the result owns the context. Errors are values here: a QKError is true when
 * something failed, so success reads ASSERT_FALSE, while a QKResult is true when it holds a value.
 */
#include "AccountTestSupport.h"

#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives an empty array for a file that can't be opened, so a missing journal adds nothing to the
// bytes searched.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// googletest builds a new fixture for each test, so each one starts in an empty folder. The folder
// is removed after the locals of the test body are gone, which means after the contexts they own
// have been destroyed.
class QKAccountStoreTest : public ::testing::Test
{
protected:
    QString storePath() const { return m_folder.filePath(QStringLiteral("Document.sqlite")); }
    QTemporaryDir m_folder;
};

TEST_F(QKAccountStoreTest, NewStoreKeepsOnlyAHashOfThePassword)
{
    const QString password = QStringLiteral("Tajn3-Heslo-Ř");
    ASSERT_FALSE(QKAccountStore::createStore(storePath(), password, QStringLiteral("cs")));

    // Nothing of the password in the file, in any encoding a store could use.
    const QByteArray bytes = fileBytes(storePath()) + fileBytes(storePath() + QStringLiteral("-journal"));
    // Without this check an unreadable file would let the three searches below pass with nothing
    // to search.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    // size() counts UTF-16 units, so the byte length is twice that: the 13 characters of this
    // password take 26 bytes here, against 14 in UTF-8.
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2)));
    EXPECT_FALSE(bytes.contains(password.toUtf8().toBase64()));

    QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(storePath());
    ASSERT_TRUE(opened) << opened.error().debugDescription().toStdString();
    QKAccount *account = QKAccount::accountInManagedObjectContext(opened.value().get());
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->requiresPassword());
    EXPECT_TRUE(account->checkPassword(password));
    // Differs from the password in letter case alone, so the comparison has to be exact, also for
    // the non-ASCII last letter.
    EXPECT_FALSE(account->checkPassword(QStringLiteral("tajn3-heslo-ř")));
    EXPECT_FALSE(account->checkPassword(QString()));
    // The containers must come back from the file with the account, since other code calls into
    // them without a null check.
    EXPECT_NE(account->invoices(), nullptr);
    EXPECT_NE(account->cashier(), nullptr);
    EXPECT_NE(account->addressBook(), nullptr);
    EXPECT_NE(account->jobOffers(), nullptr);
    EXPECT_NE(account->preferences(), nullptr);
}

TEST_F(QKAccountStoreTest, PasswordCanBeChangedAndRemoved)
{
    // A null password creates an account without one; checkPassword then accepts the null string.
    ASSERT_FALSE(QKAccountStore::createStore(storePath(), QString(), QStringLiteral("en")));
    QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(storePath());
    ASSERT_TRUE(opened);
    QKAccount *account = QKAccount::accountInManagedObjectContext(opened.value().get());
    EXPECT_FALSE(account->requiresPassword());
    EXPECT_TRUE(account->checkPassword(QString()));

    ASSERT_FALSE(account->setPassword(QStringLiteral("first")));
    // Kept for comparison: setting the same password again must give a different hash, so equality
    // of hashes can't tell whether a password is unchanged. checkPassword is the way to ask.
    const QString firstHash = account->passwordHash();
    ASSERT_FALSE(account->setPassword(QStringLiteral("first")));
    EXPECT_NE(account->passwordHash(), firstHash) << "every hash has its own salt";
    EXPECT_TRUE(account->checkPassword(QStringLiteral("first")));

    // A null string removes the password, and the old one must stop working at once, before the
    // save.
    ASSERT_FALSE(account->setPassword(QString()));
    EXPECT_FALSE(account->requiresPassword());
    EXPECT_FALSE(account->checkPassword(QStringLiteral("first")));
    ASSERT_FALSE(opened.value()->save());
}

TEST_F(QKAccountStoreTest, DataSurvivesSaveAndReopen)
{
    ASSERT_FALSE(QKAccountStore::createStore(storePath(), QString(), QStringLiteral("en")));
    {
        // The inner scope destroys the first context before the file is opened again, so what is
        // checked later has to come from the file. Pointers obtained in here must not be used
        // after it.
        QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(storePath());
        ASSERT_TRUE(opened);
        QKAccount *account = QKAccount::accountInManagedObjectContext(opened.value().get());
        auto *contact = new QKContact(account);
        contact->setName(QStringLiteral("Dvořák s.r.o."));
        account->addressBook()->addContact(contact);
        auto *invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("00001"));
        invoice->setContact(contact);
        auto *item = new QKInvoiceItem(account);
        item->setUnitCount(QKDecimal(3));
        item->setUnitPrice(QKDecimal::fromString(u"100.50"));
        invoice->addInvoiceItem(item);
        account->invoices()->addSentInvoice(invoice);
        ASSERT_FALSE(opened.value()->save());
    }
    QKResult<std::unique_ptr<QKManagedObjectContext>> reopened = QKAccountStore::openStore(storePath());
    ASSERT_TRUE(reopened);
    QKAccount *account = QKAccount::accountInManagedObjectContext(reopened.value().get());
    ASSERT_EQ(account->invoices()->sentInvoices().size(), 1);
    QKSentInvoice *invoice = account->invoices()->sentInvoices().first();
    ASSERT_NE(invoice->contact(), nullptr);
    // Pointer equality shows that the invoice and the address book lead to one contact object, not
    // to two copies. value(0) gives null for an empty list, which then fails against the contact
    // asserted above.
    EXPECT_EQ(invoice->contact(), account->addressBook()->contacts().value(0));
    EXPECT_EQ(invoice->contact()->name(), QStringLiteral("Dvořák s.r.o."));
    ASSERT_EQ(invoice->items().size(), 1);
    EXPECT_EQ(invoice->items().first()->invoice(), invoice);
    // 3 units at 100.50 make 301.50, which needs both the count and the price to have been stored
    // exactly.
    EXPECT_EQ(invoice->VATExclusive(), QKDecimal::fromString(u"301.50"));
}

TEST_F(QKAccountStoreTest, StoreWithoutAccountIsRefused)
{
    {
        // A bare context with the account model writes a store into which no account was inserted.
        // openStore must then report its own error instead of returning a context without an
        // account.
        QKManagedObjectContext context(&QKAccountStore::model());
        ASSERT_FALSE(context.openStore(storePath()));
        ASSERT_FALSE(context.save());
    }
    QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(storePath());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().domain(), QStringLiteral("QKAccountDocumentError"));
    EXPECT_EQ(opened.error().code(), 0);
}

TEST_F(QKAccountStoreTest, DocumentManagerCreatesTheStoreOfANewAccount)
{
    QKDocumentManager manager(QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("Accounts"))));
    // Has to come before createAccount, which relies on the initializer to fill the new document's
    // store.
    QKAccountStore::installNewAccountInitializer(&manager);
    QKResult<QKAccountPromisePtr> promise
        = manager.createAccount(QStringLiteral("Firma"), QStringLiteral("heslo"), QKAccountSynchronizationType::None);
    ASSERT_TRUE(promise) << promise.error().debugDescription().toStdString();

    const QString storeFile = QKDocumentManager::persistentStoreURLForDocumentURL(promise.value()->URL()).toLocalFile();
    EXPECT_FALSE(fileBytes(storeFile).contains("heslo"));
    QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(storeFile);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(QKAccount::accountInManagedObjectContext(opened.value().get())->checkPassword(QStringLiteral("heslo")));
}

} // namespace

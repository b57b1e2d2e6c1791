/*
 * Checks how the registration data of a sale travels with its document. One test writes it to an
 * invoice, saves, reopens the store and then duplicates the invoice; the other asks validateForEET
 * which documents may be registered at all. Both take the sample from registered(), so the
 * expected value is built by the same code as the stored one. Calls that return an error are
 * tested with EXPECT_FALSE or ASSERT_FALSE for success, since an error converts to true.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include <QTemporaryDir>
#include <QTimeZone>

namespace {

using QKLocaleDataTest = AccountTest;

// Builds equal data on each call, so a value read back from the store can be compared with a fresh
// one.
QKCzechLocaleSpecificData registered()
{
    QKCzechLocaleSpecificData data;
    data.setEet(QKCzechLocaleSpecificData::EET(QStringLiteral("b3a09b52-7c87-4014-a496-4c7a53cf9125-ff"),
        QStringLiteral("01234567-89abcdef-01234567-89abcdef-01234567"),
        QDateTime(QDate(2024, 3, 5), QTime(14, 2, 7), QTimeZone::utc()),
        QStringLiteral("0f6cd6b4-1d10-4a2e-9a3b-7a1f0f0e2b61"), false));
    return data;
}

TEST_F(QKLocaleDataTest, RegistrationIsKeptWithTheDocumentAndNotDuplicated)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Document.sqlite"));
    ASSERT_FALSE(QKAccountStore::createStore(path, QString(), QStringLiteral("cs")));
    {
        QKResult<std::unique_ptr<QKManagedObjectContext>> opened = QKAccountStore::openStore(path);
        ASSERT_TRUE(opened);
        QKAccount *stored = QKAccount::accountInManagedObjectContext(opened.value().get());
        auto *invoice = new QKSentInvoice(stored);
        invoice->setItemID(QStringLiteral("00001"));
        stored->invoices()->addSentInvoice(invoice);
        EXPECT_FALSE(invoice->czechLocaleSpecificData().has_value());
        // The registration goes into this local value and reaches the invoice only through
        // setLocaleSpecificData below.
        QKCzechLocaleSpecificData data = invoice->czechLocaleSpecificDataCreatedIfNeeded();
        EXPECT_FALSE(data.isRegistered());
        data.setEet(registered().eet());
        invoice->setLocaleSpecificData(data);
        ASSERT_FALSE(opened.value()->save());
    }
    // The first context went out of scope with the block above, so what follows is read from the
    // file.
    QKResult<std::unique_ptr<QKManagedObjectContext>> reopened = QKAccountStore::openStore(path);
    ASSERT_TRUE(reopened);
    QKSentInvoice *invoice
        = QKAccount::accountInManagedObjectContext(reopened.value().get())->invoices()->sentInvoices().first();
    ASSERT_TRUE(invoice->czechLocaleSpecificData().has_value());
    EXPECT_EQ(*invoice->czechLocaleSpecificData(), registered());
    EXPECT_TRUE(invoice->czechLocaleSpecificData()->description().contains(registered().eet()->fik()));

    // Passing true makes a duplicate, which drops the registration; the cashier document in the
    // next test is copied with false and keeps it.
    auto *copy = invoice->copyAs<QKSentInvoice>(true);
    EXPECT_FALSE(copy->czechLocaleSpecificData().has_value()) << "a duplicate is a new sale";
}

TEST_F(QKLocaleDataTest, OnlyCashSalesCanBeRegistered)
{
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(QStringLiteral("00002"));
    QKError refused = invoice->validateForEET();
    EXPECT_EQ(refused.domain(), QStringLiteral("FimboErrorDomain"));
    EXPECT_EQ(refused.code(), 0);
    // The same invoice passes once its payment type is 1, so the refusal above came from the
    // payment type alone.
    invoice->setPaymentType(1);
    EXPECT_FALSE(invoice->validateForEET());

    auto *document = new QKCashierDocument(account);
    document->setItemID(QStringLiteral("PP-1"));
    account->cashier()->addExpenseDocument(document);
    EXPECT_TRUE(document->validateForEET());
    // The same document is refused as an expense and accepted after it is added as income.
    account->cashier()->addIncomeDocument(document);
    EXPECT_FALSE(document->validateForEET());
    document->setLocaleSpecificData(registered());
    EXPECT_EQ(document->copyAs<QKCashierDocument>(false)->czechLocaleSpecificData(), registered());
}

} // namespace

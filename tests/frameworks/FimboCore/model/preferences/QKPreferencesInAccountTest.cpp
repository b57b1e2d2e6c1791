/*
 * Builds an account whose invoice and cashier document refer to a custom shipping type, a document
 * type and a cashflow subtype, then removes those three from the preferences. The references must
 * be null at once in the live objects, and a second context opened on the saved file must load the
 * documents without them. The save before the removal matters: it puts the references into the
 * store first, so the second save has to clear them there.
 */
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Entries removed from the preferences leave the documents that used them without a
// reference, in memory and in the store.
TEST(QKPreferencesInAccount, RemovedEntriesLeaveDocumentsWithoutThem)
{
    QTemporaryDir folder;
    auto context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    ASSERT_FALSE(context->openStore(folder.filePath(QStringLiteral("Document.sqlite"))));
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("en"));
    FimboCore::QKPreferences *preferences = account->preferences();
    ASSERT_TRUE(preferences);

    auto *shipping = new QKShipping(account);
    shipping->setName(QStringLiteral("Drone"));
    preferences->addCustomShipping(shipping);
    auto *invoice = new QKSentInvoice(account);
    invoice->setShippingType(shipping);
    account->invoices()->addSentInvoice(invoice);

    // The subtype belongs to an income type, not directly to the preferences, so it is added by
    // name, looked up again and later removed through that type.
    QKIncomeType *services = preferences->incomeTypeForEnum(QKIncomeTypeEnum::Services);
    ASSERT_TRUE(services->addSubtypeWithName(QStringLiteral("Consulting")));
    QKCashflowSubtype *consulting = services->subtypeNamed(QStringLiteral("Consulting"));
    auto *type = new QKDocumentType(account);
    type->setAbbreviation(QStringLiteral("ZP"));
    preferences->addDocumentType(type);
    auto *document = new QKCashierDocument(account);
    document->setDocumentType(type);
    document->setSubtype(consulting);
    account->cashier()->addIncomeDocument(document);
    ASSERT_FALSE(context->save());

    // Only the preferences and the income type are told about the removal; nothing here touches
    // the invoice or the document, so the nulls below come from the removal itself.
    EXPECT_TRUE(preferences->removeCustomShipping(shipping));
    preferences->removeDocumentType(type);
    EXPECT_TRUE(services->removeSubtype(consulting));
    EXPECT_EQ(invoice->shippingType(), nullptr);
    EXPECT_EQ(document->documentType(), nullptr);
    EXPECT_EQ(document->subtype(), nullptr);
    ASSERT_FALSE(context->save());

    // The first context stays open, but this one loads its own objects, so its nulls show what the
    // file holds.
    QKResult<std::unique_ptr<QKManagedObjectContext>> other = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(other.ok());
    QKAccount *loaded = QKAccount::accountInManagedObjectContext(other.value().get());
    // The size is asserted before first() is called, because first() on an empty list is invalid.
    ASSERT_EQ(loaded->invoices()->sentInvoices().size(), 1);
    EXPECT_EQ(loaded->invoices()->sentInvoices().first()->shippingType(), nullptr);
    ASSERT_EQ(loaded->cashier()->incomeDocuments().size(), 1);
    EXPECT_EQ(loaded->cashier()->incomeDocuments().first()->documentType(), nullptr);
    EXPECT_EQ(loaded->preferences()->shippingNamed(QStringLiteral("Drone")), nullptr);
}

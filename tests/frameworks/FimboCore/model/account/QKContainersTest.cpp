/*
 * Tests how the account's containers keep their lists, notifications and relationships in step
 * when objects are added, moved and removed. The first test runs five lists through the same steps
 * by way of a table of lambdas; the others build small object graphs and remove the object at the
 * top. The rule they pin down is that removal deletes what an object owns, while objects that
 * merely refer to it live on with a null reference. The account they work on comes from the
 * AccountTest fixture.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include <functional>

namespace {

using QKContainersTest = AccountTest;

// Each container adds in order, posts its notification on add and on remove, and deletes what
// it removes.
TEST_F(QKContainersTest, AddAndRemovePostTheirNotifications)
{
    // Hides the element type behind QKObject pointers, so that one loop can drive containers whose
    // methods take different classes.
    struct Case
    {
        const char *notification;
        std::function<QKObject *()> add;
        std::function<QList<QKObject *>()> list;
        std::function<QKError(QKObject *)> remove;
    };
    // A QList of derived pointers doesn't convert to a QList of base pointers, so the elements are
    // copied one by one. Their order is kept, which the list comparisons below depend on.
    auto objects = [](const auto &list) {
        QList<QKObject *> result;
        for (auto *object : list)
            result.append(object);
        return result;
    };
    // The lambdas capture by reference and are called within this test, while the fixture and the
    // helper above still exist. Sent and received invoices share one notification name but have
    // separate lists, hence two rows for them.
    const QList<Case> cases = {
        {"QKContactsDidChange",
            [&] {
                auto *contact = new QKContact(account);
                account->addressBook()->addContact(contact);
                return contact;
            },
            [&] { return objects(account->addressBook()->contacts()); },
            [&](QKObject *o) { return account->addressBook()->removeContact(static_cast<QKContact *>(o)); }},
        {"QKInvoicesDidChange",
            [&] {
                auto *invoice = new QKSentInvoice(account);
                account->invoices()->addSentInvoice(invoice);
                return invoice;
            },
            [&] { return objects(account->invoices()->sentInvoices()); },
            [&](QKObject *o) { return account->invoices()->removeSentInvoice(static_cast<QKSentInvoice *>(o)); }},
        {"QKInvoicesDidChange",
            [&] {
                auto *invoice = new QKReceivedInvoice(account);
                account->invoices()->addReceivedInvoice(invoice);
                return invoice;
            },
            [&] { return objects(account->invoices()->receivedInvoices()); },
            [&](QKObject *o) {
                // The downcast is valid because a row's remove is handed just the objects that the
                // same row's add returned. Mixing rows would break it.
                return account->invoices()->removeReceivedInvoice(static_cast<QKReceivedInvoice *>(o));
            }},
        {"QKJobOffersDidChange",
            [&] {
                auto *offer = new QKJobOffer(account);
                account->jobOffers()->addJobOffer(offer);
                return offer;
            },
            [&] { return objects(account->jobOffers()->jobOffers()); },
            [&](QKObject *o) { return account->jobOffers()->removeJobOffer(static_cast<QKJobOffer *>(o)); }},
        {"QKCashierDocumentsDidChange",
            [&] {
                auto *document = new QKCashierDocument(account);
                // removeDocument isn't told which list a document is in, so this row also shows
                // that it takes the document out of the expense list.
                account->cashier()->addExpenseDocument(document);
                return document;
            },
            [&] { return objects(account->cashier()->expenseDocuments()); },
            [&](QKObject *o) { return account->cashier()->removeDocument(static_cast<QKCashierDocument *>(o)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notification);
        // A new recorder for each row keeps the counts apart, also for the two rows with the same
        // name. Two adds give 2 and the remove brings it to 3; a container that posted twice for
        // one change would fail.
        NotificationRecorder recorder;
        QKObject *first = c.add();
        QKObject *second = c.add();
        EXPECT_EQ(c.list(), (QList<QKObject *> {first, second}));
        EXPECT_EQ(recorder.names.count(QString::fromLatin1(c.notification)), 2);

        ASSERT_FALSE(c.remove(first));
        EXPECT_EQ(c.list(), QList<QKObject *> {second});
        // The pointer is still read after removal, so a removed object must stay in memory, marked
        // as deleted, at least this long.
        EXPECT_TRUE(first->isDeleted());
        EXPECT_EQ(recorder.names.count(QString::fromLatin1(c.notification)), 3);
    }
}

TEST_F(QKContainersTest, RemovingAnInvoiceDeletesWhatItOwnsAndClearsReferencesToIt)
{
    auto *invoice = new QKSentInvoice(account);
    account->invoices()->addSentInvoice(invoice);
    auto *line = new QKInvoiceItem(account);
    invoice->addInvoiceItem(line);
    // Makes the line own a QKSale, although none is created by hand here. The sale is then two
    // levels below the invoice, so the removal has to cascade through the line to reach it.
    line->setHasSale(true);
    auto *bill = new QKAdvanceBill(account);
    invoice->addAdvanceBill(bill);
    invoice->setCurrency(new QKCurrency(account));
    auto *offer = new QKJobOffer(account);
    account->jobOffers()->addJobOffer(offer);
    // A reference without ownership: the offer must outlive the invoice and lose the link.
    offer->setInvoice(invoice);

    ASSERT_FALSE(account->invoices()->removeSentInvoice(invoice));
    // These counts look at the whole context and not at the invoice's lists, so an object that was
    // detached but not deleted would still be found.
    EXPECT_EQ(countOf<QKInvoiceItem>(), 0);
    EXPECT_EQ(countOf<QKSale>(), 0);
    EXPECT_EQ(countOf<QKAdvanceBill>(), 0);
    EXPECT_EQ(countOf<QKCurrency>(), 0);
    EXPECT_EQ(offer->invoice(), nullptr);
    EXPECT_FALSE(offer->isDeleted());
}

TEST_F(QKContainersTest, RemovingAContactClearsItFromDocuments)
{
    auto *contact = new QKContact(account);
    contact->setName(QStringLiteral("Novák"));
    account->addressBook()->addContact(contact);
    auto *invoice = new QKReceivedInvoice(account);
    account->invoices()->addReceivedInvoice(invoice);
    invoice->setContact(contact);
    auto *offer = new QKJobOffer(account);
    account->jobOffers()->addJobOffer(offer);
    offer->setContact(contact);
    // Shows that the lookup by name works while the contact exists. Without this, the null result
    // after the removal would prove nothing.
    EXPECT_EQ(QKContact::contactWithName(QStringLiteral("Novák"), account), contact);

    ASSERT_FALSE(account->addressBook()->removeContact(contact));
    EXPECT_EQ(invoice->contact(), nullptr);
    EXPECT_EQ(offer->contact(), nullptr);
    EXPECT_FALSE(invoice->isDeleted());
    EXPECT_EQ(QKContact::contactWithName(QStringLiteral("Novák"), account), nullptr);
}

TEST_F(QKContainersTest, CashDocumentsMoveBetweenIncomeAndExpense)
{
    auto *document = new QKCashierDocument(account);
    account->cashier()->addIncomeDocument(document);
    // The container sets the type when it adds a document: 0 for income, 1 for expense.
    EXPECT_EQ(document->cashierDocumentType(), 0);
    // No removal comes first. Adding to the other list must itself take the document out of the
    // income list, as a document belongs to one of the two at a time.
    account->cashier()->addExpenseDocument(document);
    EXPECT_EQ(document->cashierDocumentType(), 1);
    EXPECT_TRUE(account->cashier()->incomeDocuments().isEmpty());
    EXPECT_EQ(account->cashier()->expenseDocuments(), QList<QKCashierDocument *> {document});

    auto *line = new QKCashierDocumentItem(account);
    document->addCashierDocumentItem(line);
    ASSERT_FALSE(account->cashier()->removeDocument(document));
    // Cash document lines are owned by their document and go with it.
    EXPECT_TRUE(line->isDeleted());
}

} // namespace

/*
 * Tests the dictionary form of the model, used to export entities and load them back. The fixture
 * builds filled-in entities, and expectRoundTrip sends one through a dictionary and an XML
 * property list into a new object, then compares the dictionaries of both. Further tests check
 * totals and links after an import, the refusal of malformed dictionaries, and the transfer of a
 * whole account into another context. A common thread is that an import either succeeds completely
 * or leaves no objects behind.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/cash/QKCashMovement.h"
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
#include "QKCore/QKPropertyList.h"

#include <QDateTime>
#include <QDebug>

namespace {

// Decimals are built from text so that values such as 7.5 or 25.2 are exact and don't pass through
// a binary double.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// The builders return entities that are not yet in a container of the account. A test that needs
// them listed, as the export does, has to add them itself.
class QKDictionaryTest : public AccountTest
{
protected:
    // The values are picked to strain the XML step: accented letters, a line break in the address,
    // flags set to true and a fractional percentage.
    QKContact *contact()
    {
        auto *contact = new QKContact(account);
        contact->setName(QStringLiteral("Dvořák a syn"));
        contact->setIco(QStringLiteral("12345678"));
        contact->setDic(QStringLiteral("CZ12345678"));
        contact->setAddress(QStringLiteral("Dlouhá 1\nPraha"));
        contact->setIsForeignEntity(true);
        contact->setUsesDefaultSale(true);
        contact->setDefaultSalePercentage(dec("7.5"));
        return contact;
    }

    // Builds an invoice with one of each thing it can own in these tests: a line, a sale on that
    // line, an advance bill and a currency. The malformed dictionaries further down are made from
    // it, so they carry nested objects too.
    QKSentInvoice *sentInvoice()
    {
        auto *invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("00007"));
        invoice->setText(QStringLiteral("Práce"));
        // A leap day, so a date that is shifted or rebuilt wrongly shows up. The due date is 14
        // days later, on 14 March.
        invoice->setSentDate(QDate(2024, 2, 29));
        invoice->setPayDueDate(QDate(2024, 3, 14));
        invoice->setVariableSymbol(QStringLiteral("202400007"));
        invoice->setPaymentType(1);
        // A negative amount with a trailing zero, to show that sign and value both survive.
        invoice->setCancelAmount(dec("-10.50"));
        auto *line = new QKInvoiceItem(account);
        line->setText(QStringLiteral("Hodina"));
        line->setUnitCount(dec("1.5"));
        line->setUnitPrice(dec("850.00"));
        line->setUnitPriceType(1);
        invoice->addInvoiceItem(line);
        // Must come before the next line: sale() is dereferenced there, and it is this call that
        // gives the line its sale.
        line->setHasSale(true);
        line->sale()->setPercentage(QKDecimal(3));
        auto *bill = new QKAdvanceBill(account);
        bill->setValue(QKDecimal(500));
        bill->setPaidDate(QDate(2024, 3, 1));
        invoice->addAdvanceBill(bill);
        auto *currency = new QKCurrency(account);
        currency->setAbbreviation(QStringLiteral("EUR"));
        currency->setExchangeRate(dec("25.2"));
        invoice->setCurrency(currency);
        return invoice;
    }

    QKCashierDocument *cashDocument()
    {
        auto *document = new QKCashierDocument(account);
        document->setItemID(QStringLiteral("PV-3"));
        document->setDate(QDate(2023, 11, 2));
        document->setReferent(QStringLiteral("Papírnictví"));
        // Set by hand because the document is in no cashier list yet. addExpenseDocument would set
        // the same value, 1.
        document->setCashierDocumentType(1);
        auto *line = new QKCashierDocumentItem(account);
        line->setText(QStringLiteral("Papír"));
        line->setPrice(dec("121.00"));
        line->setVATPercentage(QKDecimal(21));
        line->setIsInvestment(true);
        document->addCashierDocumentItem(line);
        return document;
    }
};

// What the dictionary of an entity gives back, as the entity that made it.
template <typename T> void expectRoundTrip(QKAccount *account, QKObject *original)
{
    // T can't be deduced, since the original is passed as a plain QKObject, so the caller names
    // the class. A failed ASSERT in here leaves just this helper, and the calling test goes on
    // with its next entity.
    const QVariantMap dictionary = original->dictionaryRepresentation();
    // Through the XML property list of an "fbq" file, as a user's file would go.
    QKResult<QByteArray> xml = QKPropertyList::write(dictionary, QKPropertyList::Format::XML);
    ASSERT_TRUE(xml) << xml.error().debugDescription().toStdString();
    QKResult<QVariant> read = QKPropertyList::read(xml.value());
    ASSERT_TRUE(read);
    QKResult<T *> copy = account->objectWithDictionary<T>(read.value().toMap());
    ASSERT_TRUE(copy) << copy.error().debugDescription().toStdString();
    EXPECT_NE(copy.value(), original);
    // Both sides of the comparison come from dictionaryRepresentation and neither from the parsed
    // XML. A difference therefore means that the copy lost or changed a value, not that the
    // property list used another type for it.
    const QVariantMap copied = copy.value()->dictionaryRepresentation();
    // The keys of both dictionaries are joined, so a key that is missing from the copy and a key
    // that just the copy has are both noticed. value() gives an invalid QVariant for an absent
    // key, which then differs from the real value on the other side.
    QStringList keys = dictionary.keys() + copied.keys();
    keys.removeDuplicates();
    for (const QString &key : keys)
        EXPECT_EQ(copied.value(key), dictionary.value(key))
            << T::staticMetaObject.className() << "." << key.toStdString() << ": "
            << QDebug::toString(copied.value(key)).toStdString() << " / "
            << QDebug::toString(dictionary.value(key)).toStdString();
}

TEST_F(QKDictionaryTest, EveryEntityComesBackFromItsDictionary)
{
    QKContact *customer = contact();
    QKSentInvoice *sent = sentInvoice();
    // Set before the round trip, so the invoice's dictionary is also tested with a contact in it.
    sent->setContact(customer);
    account->addressBook()->addContact(customer);
    expectRoundTrip<QKContact>(account, customer);
    expectRoundTrip<QKSentInvoice>(account, sent);
    // The parts of the invoice are sent through on their own as well, so a fault is reported
    // against the class that has it.
    expectRoundTrip<QKInvoiceItem>(account, sent->items().first());
    expectRoundTrip<QKSale>(account, sent->items().first()->sale());
    expectRoundTrip<QKAdvanceBill>(account, sent->advanceBills().first());
    expectRoundTrip<QKCurrency>(account, sent->currency());

    // Few fields are set here, which also tests that those left at their defaults come back
    // unchanged.
    auto *received = new QKReceivedInvoice(account);
    received->setItemID(QStringLiteral("R-1"));
    received->setReceivedDate(QDate(2024, 1, 5));
    received->setDateOfTaxableSupply(QDate(2023, 12, 31));
    received->setRoundedSum(dec("999"));
    expectRoundTrip<QKReceivedInvoice>(account, received);

    auto *offer = new QKJobOffer(account);
    offer->setItemID(QStringLiteral("N-1"));
    offer->setInitialDate(QDate(2024, 6, 1));
    offer->setPreliminaryPrice(dec("15000.50"));
    offer->setText(QStringLiteral("Střecha"));
    expectRoundTrip<QKJobOffer>(account, offer);

    QKCashierDocument *document = cashDocument();
    expectRoundTrip<QKCashierDocument>(account, document);
    expectRoundTrip<QKCashierDocumentItem>(account, document->items().first());

    auto *movement = new QKCashMovement(account);
    movement->setDate(QDate(2024, 4, 4));
    movement->setAmount(dec("2000"));
    movement->setDirection(1);
    movement->setText(QStringLiteral("Vklad"));
    expectRoundTrip<QKCashMovement>(account, movement);
}

TEST_F(QKDictionaryTest, ImportedInvoiceKeepsItsLinesAndTotals)
{
    QKSentInvoice *sent = sentInvoice();
    // This form takes a context instead of an account, so the copy has to work without being
    // attached to one.
    QKResult<QKSentInvoice *> copy
        = QKObject::objectWithDictionary<QKSentInvoice>(context.get(), sent->dictionaryRepresentation());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy.value()->items().size(), 1);
    // The link from line to invoice must point to the copy; a line still tied to the original
    // would spoil the totals of both.
    EXPECT_EQ(copy.value()->items().first()->invoice(), copy.value());
    // Compared with the original instead of fixed numbers, so the test doesn't depend on how sale,
    // advance bill and unit price type enter the sum.
    EXPECT_EQ(copy.value()->VATInclusive(), sent->VATInclusive());
    EXPECT_EQ(copy.value()->roundedSum(), sent->roundedSum());
    EXPECT_EQ(copy.value()->state(), sent->state());
    EXPECT_EQ(copy.value()->currency()->abbreviation(), QStringLiteral("EUR"));
}

// A wrong type, a missing key or a bad value: an error, and nothing inserted.
TEST_F(QKDictionaryTest, BadDictionariesInsertNothing)
{
    const QVariantMap good = sentInvoice()->dictionaryRepresentation();
    // Damages one key of the first line. The maps and lists are values, so the changed line has to
    // be written back into the list and the list into the dictionary, or the change would be lost.
    // The good dictionary stays intact for the next case.
    auto withLine = [&](const char *key, const QVariant &value) {
        QVariantMap dictionary = good;
        QVariantList lines = dictionary.value(QStringLiteral("items")).toList();
        QVariantMap line = lines.first().toMap();
        // An invalid QVariant, written {} in the table, means that the key is removed and not set.
        if (value.isValid())
            line.insert(QString::fromLatin1(key), value);
        else
            line.remove(QString::fromLatin1(key));
        lines[0] = line;
        dictionary.insert(QStringLiteral("items"), lines);
        return dictionary;
    };
    auto with = [&](const char *key, const QVariant &value) {
        QVariantMap dictionary = good;
        if (value.isValid())
            dictionary.insert(QString::fromLatin1(key), value);
        else
            dictionary.remove(QString::fromLatin1(key));
        return dictionary;
    };
    // Each row breaks a single field, so the refusal can be put down to that field. A value of the
    // right type may still be refused, as the payment type 70000 is. The last three rows put the
    // fault inside a line, so the nested object fails and the invoice around it must fail with it.
    const struct
    {
        const char *what;
        QVariantMap dictionary;
    } cases[] = {
        {"missing item ID", with("itemID", {})},
        {"missing sent date", with("sentDate", {})},
        {"text as a number", with("text", 12)},
        {"date as text", with("payDueDate", QStringLiteral("2024-03-14"))},
        {"payment type out of range", with("paymentType", 70000)},
        {"lines not a list", with("items", QStringLiteral("none"))},
        {"line without a unit price", withLine("unitPrice", {})},
        {"line price not a number", withLine("unitPrice", QStringLiteral("12,5 Kč"))},
        {"line count as a date", withLine("unitCount", QDateTime::currentDateTime())},
    };
    // Taken as a baseline because the good invoice built above already has its own objects in this
    // context; comparing with zero would be wrong.
    const int invoices = countOf<QKInvoice>();
    const int lines = countOf<QKInvoiceItem>();
    const int sales = countOf<QKSale>();
    for (const auto &c : cases) {
        QKResult<QKSentInvoice *> result = QKObject::objectWithDictionary<QKSentInvoice>(context.get(), c.dictionary);
        // Stops at the first dictionary that is accepted, since the next check reads an error that
        // would not be there.
        ASSERT_FALSE(result) << c.what;
        EXPECT_FALSE(result.error().localizedDescription().isEmpty()) << c.what;
    }
    // Checked once after the loop, so a leftover from one of the nine cases shows up here. Sales
    // are counted too because the line in the good dictionary has one.
    EXPECT_EQ(countOf<QKInvoice>(), invoices);
    EXPECT_EQ(countOf<QKInvoiceItem>(), lines);
    EXPECT_EQ(countOf<QKSale>(), sales);
}

TEST_F(QKDictionaryTest, AccountExportLoadsIntoAnotherAccount)
{
    QKContact *customer = contact();
    account->addressBook()->addContact(customer);
    QKSentInvoice *sent = sentInvoice();
    sent->setContact(customer);
    account->invoices()->addSentInvoice(sent);
    account->cashier()->addExpenseDocument(cashDocument());
    auto *offer = new QKJobOffer(account);
    offer->setItemID(QStringLiteral("N-1"));
    offer->setContact(customer);
    account->jobOffers()->addJobOffer(offer);
    // Gives the account a hash, so that its absence from the export below means it was left out
    // and not that there was none.
    ASSERT_FALSE(account->setPassword(QStringLiteral("x")));

    const QVariantMap exported = account->exportDictionary();
    EXPECT_FALSE(exported.contains(QStringLiteral("passwordHash")));

    // A second context on the same model, with no store opened. Nothing can be shared with the
    // first account, so what the target holds came through the dictionary.
    QKManagedObjectContext other(&QKAccountStore::model());
    QKAccount *target = QKAccountStore::insertNewAccount(&other, QStringLiteral("en"));
    ASSERT_FALSE(target->loadFromDictionary(exported));
    // The customer is in the address book and is used by an invoice and an offer, yet one contact
    // is expected. The pointer comparisons below check that both documents were linked to that
    // contact and not to copies of it.
    ASSERT_EQ(target->addressBook()->contacts().size(), 1);
    ASSERT_EQ(target->invoices()->sentInvoices().size(), 1);
    QKSentInvoice *loaded = target->invoices()->sentInvoices().first();
    EXPECT_EQ(loaded->contact(), target->addressBook()->contacts().first());
    EXPECT_EQ(loaded->VATInclusive(), sent->VATInclusive());
    EXPECT_EQ(target->jobOffers()->jobOffers().first()->contact(), target->addressBook()->contacts().first());
    ASSERT_EQ(target->cashier()->expenseDocuments().size(), 1);
    // The one line has a price of 121.00 at 21 % VAT. The total stays 121.00, not 146.41, so the
    // price already includes the tax.
    EXPECT_EQ(target->cashier()->expenseDocuments().first()->total(), dec("121.00"));

    // A fault in the last item leaves the account as it was.
    QVariantMap broken = exported;
    // The nested map is a copy and has to be inserted again after the change. The address book,
    // invoices and offers stay valid, so there is good data that the failed load must not leave
    // behind.
    QVariantMap cashier = broken.value(QStringLiteral("cashier")).toMap();
    // The item ID is a number where text is expected.
    cashier.insert(QStringLiteral("expenseDocuments"), QVariantList {QVariantMap {{QStringLiteral("itemID"), 5}}});
    broken.insert(QStringLiteral("cashier"), cashier);
    QKManagedObjectContext third(&QKAccountStore::model());
    QKAccount *untouched = QKAccountStore::insertNewAccount(&third, QStringLiteral("en"));
    // A baseline, so the check doesn't assume that a new account starts without contacts.
    const int objects = int(third.fetchObjects(QStringLiteral("QKContact")).size());
    // True means that an error was returned.
    EXPECT_TRUE(untouched->loadFromDictionary(broken));
    EXPECT_EQ(int(third.fetchObjects(QStringLiteral("QKContact")).size()), objects);
    EXPECT_TRUE(untouched->invoices()->sentInvoices().isEmpty());
    // Fetching from the context also finds invoices that were created but never put in a list,
    // which the check above would miss.
    EXPECT_EQ(third.fetchObjects(QStringLiteral("QKInvoice")).size(), 0);
}

} // namespace

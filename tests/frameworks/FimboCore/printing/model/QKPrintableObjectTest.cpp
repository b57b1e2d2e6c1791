/*
 * Checks what printable objects hand to the printing code: single fields through
 * valueForPrintableField, table rows through printedItems, and the template types that
 * QKPrintSetup allows for an object. The fixture fills one account with a supplier, a bank
 * account, a customer and an invoice; the tests read that invoice or build small documents of
 * their own. A null setup asks for a value without print settings, while a setup passes the
 * language in. Missing values are expected as invalid variants, not as empty texts or zeros.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"

namespace {

using Field = QKPrintableDocumentField;

// A Czech VAT payer's invoice: two rates, a paid advance bill, paid to the default account.
class QKPrintableObjectTest : public AccountTest
{
protected:
    // AccountTest is constructed first, so account is ready here. Related values differ from one
    // another, so a field that reads the wrong property shows up: the number is 2024017 but the
    // variable symbol 202400017, and the three dates are different days.
    QKPrintableObjectTest()
    {
        FimboCore::QKPreferences *preferences = account->preferences();
        preferences->setPaysVAT(true);
        preferences->setCompanyName(QStringLiteral("Fimbo s.r.o."));
        preferences->setIco(QStringLiteral("27074358"));
        preferences->setDic(QStringLiteral("CZ27074358"));
        preferences->setAddress(QStringLiteral("Vodičkova 1\n110 00 Praha 1"));

        // No BIC is set; the invoice test relies on this to see that field come back invalid.
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setAccountNumber(QStringLiteral("19-123457"));
        bankAccount->setBankID(QStringLiteral("0100"));
        bankAccount->setIban(QStringLiteral("CZ6501000000190000123457"));
        account->bank()->addBankAccount(bankAccount);
        account->bank()->setDefaultBankAccount(bankAccount);

        contact = new QKContact(account);
        contact->setName(QStringLiteral("Alfa s.r.o."));
        contact->setIco(QStringLiteral("12345678"));
        contact->setDic(QStringLiteral("CZ12345678"));
        contact->setAddress(QStringLiteral("Dlouhá 5\n602 00 Brno"));
        account->addressBook()->addContact(contact);

        invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("2024017"));
        invoice->setSentDate(QDate(2024, 3, 1));
        invoice->setDateOfTaxableSupply(QDate(2024, 2, 29));
        invoice->setPayDueDate(QDate(2024, 3, 15));
        invoice->setVariableSymbol(QStringLiteral("202400017"));
        invoice->setConstantSymbol(QStringLiteral("0308"));
        invoice->setContact(contact);
        invoice->addInvoiceItem(line(QStringLiteral("Konzultace"), 2, 1000, 21));
        // QKDecimal(9999, 2) is 99.99: the digits first, then the number of decimal places.
        invoice->addInvoiceItem(line(QStringLiteral("Kniha"), 1, QKDecimal(9999, 2), 12));
        account->invoices()->addSentInvoice(invoice);

        auto *bill = new QKAdvanceBill(account);
        bill->setValue(QKDecimal(500));
        bill->setPaidDate(QDate(2024, 2, 20));
        invoice->addAdvanceBill(bill);
    }

    // Makes an item for the account but attaches it to nothing; the caller adds it to an invoice.
    // The rate is in percent, so 21 means 21 %.
    QKInvoiceItem *line(const QString &text, int count, const QKDecimal &price, int rate)
    {
        auto *item = new QKInvoiceItem(account);
        item->setText(text);
        item->setUnitCount(QKDecimal(count));
        item->setUnitPrice(price);
        item->setVATPercentage(QKDecimal(rate));
        return item;
    }

    // Reads from the fixture's invoice without a print setup, so the language isn't chosen by the
    // test.
    QVariant value(Field field) const { return invoice->valueForPrintableField(field, nullptr); }

    QKContact *contact;
    QKSentInvoice *invoice;
};

TEST_F(QKPrintableObjectTest, InvoicePrintsWhatACzechInvoiceShows)
{
    // Without a setup the wording isn't fixed here, so only the number inside the title is
    // checked.
    EXPECT_TRUE(value(Field::Title).toString().contains(QStringLiteral("2024017")));
    EXPECT_EQ(value(Field::Title).metaType().id(), QMetaType::QString);
    EXPECT_EQ(value(Field::Number), QStringLiteral("2024017"));
    EXPECT_EQ(value(Field::CustomerName), QStringLiteral("Alfa s.r.o."));
    EXPECT_EQ(value(Field::CustomerAddress), QStringLiteral("Dlouhá 5\n602 00 Brno"));
    EXPECT_EQ(value(Field::CustomerICO), QStringLiteral("12345678"));
    EXPECT_EQ(value(Field::CustomerDIC), QStringLiteral("CZ12345678"));
    EXPECT_EQ(value(Field::SupplierName), QStringLiteral("Fimbo s.r.o."));
    EXPECT_EQ(value(Field::SupplierAddress), QStringLiteral("Vodičkova 1\n110 00 Praha 1"));
    EXPECT_EQ(value(Field::SupplierICO), QStringLiteral("27074358"));
    EXPECT_EQ(value(Field::SupplierDIC), QStringLiteral("CZ27074358"));
    EXPECT_EQ(value(Field::DateOfIssue), QDate(2024, 3, 1));
    EXPECT_EQ(value(Field::DateOfTaxableSupply), QDate(2024, 2, 29));
    EXPECT_EQ(value(Field::DueDate), QDate(2024, 3, 15));
    EXPECT_EQ(value(Field::VariableSymbol), QStringLiteral("202400017"));
    EXPECT_EQ(value(Field::ConstantSymbol), QStringLiteral("0308"));
    EXPECT_EQ(value(Field::BankAccountNumber), QStringLiteral("19-123457/0100"));
    EXPECT_EQ(value(Field::IBAN), QStringLiteral("CZ6501000000190000123457"));
    EXPECT_FALSE(value(Field::BIC).isValid()) << "an empty text is no value";
    // The constructor sets no payment type, so this is the text of the default one.
    EXPECT_EQ(value(Field::PaymentType), QStringLiteral("Bank Transfer"));
    EXPECT_EQ(value(Field::Currency), QStringLiteral("CZK"));
    // The invoice is in crowns, so there is no rate; the paid date set by the constructor belongs
    // to the advance bill, not to the invoice.
    EXPECT_FALSE(value(Field::ExchangeRate).isValid());
    EXPECT_FALSE(value(Field::PaidDate).isValid());

    // 2000.00 at 21 % and 99.99 at 12 %: each rate's VAT rounded to the hellér, the total to the
    // crown.
    EXPECT_EQ(value(Field::TotalVATExclusive).value<QKDecimal>(), QKDecimal(209999, 2));
    // 21 % of 2000.00 is 420.00; 12 % of 99.99 is 11.9988, rounded to 12.00; together 432.00.
    EXPECT_EQ(value(Field::TotalVAT).value<QKDecimal>(), QKDecimal(43200, 2));
    // 2099.99 + 432.00 = 2531.99, which becomes 2532. The 0.01 added is the rounding difference,
    // and 2532 less the 500 paid in advance leaves 2032.
    EXPECT_EQ(value(Field::TotalVATInclusive).value<QKDecimal>(), QKDecimal(2532));
    EXPECT_EQ(value(Field::RoundingDifference).value<QKDecimal>(), QKDecimal(1, 2));
    EXPECT_EQ(value(Field::AdvanceBillsDeducted).value<QKDecimal>(), QKDecimal(500));
    EXPECT_EQ(value(Field::AmountToPay).value<QKDecimal>(), QKDecimal(2032));
    // One map for each VAT rate. The keys are case-sensitive and mix vatPercentage with VAT and
    // VATExclusive; a wrong key gives an invalid variant.
    const QVariantList summary = value(Field::VATSummary).toList();
    ASSERT_EQ(summary.size(), 2);
    const QVariantMap basic = summary.at(0).toMap();
    const QVariantMap reduced = summary.at(1).toMap();
    EXPECT_EQ(basic.value(QStringLiteral("vatPercentage")).value<QKDecimal>(), QKDecimal(21));
    EXPECT_EQ(basic.value(QStringLiteral("VATExclusive")).value<QKDecimal>(), QKDecimal(2000));
    EXPECT_EQ(basic.value(QStringLiteral("VAT")).value<QKDecimal>(), QKDecimal(420));
    EXPECT_EQ(reduced.value(QStringLiteral("vatPercentage")).value<QKDecimal>(), QKDecimal(12));
    EXPECT_EQ(reduced.value(QStringLiteral("VAT")).value<QKDecimal>(), QKDecimal(1200, 2));

    // The table's rows are the lines, in order.
    const QList<const QKPrintedObjectItem *> rows = invoice->printedItems();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->text(), QStringLiteral("Konzultace"));
    // Asked for each row: two units want the column, the single book doesn't.
    EXPECT_TRUE(rows.at(0)->shouldPrintUnitCountColumn());
    EXPECT_EQ(rows.at(0)->VATInclusive(), QKDecimal(2420));
    EXPECT_FALSE(rows.at(1)->shouldPrintUnitCountColumn());
    EXPECT_EQ(rows.at(1)->unitPriceType_Temp(), 0);
    // As an invoice-book row the invoice has no one rate.
    EXPECT_TRUE(static_cast<const QKPrintedObjectItem *>(invoice)->VATPercentage().isNaN());
}

TEST_F(QKPrintableObjectTest, TextsTheProgramWritesFollowThePrintLanguage)
{
    // Both setups are for the same invoice, and the language comes from the setup passed with each
    // call, so two languages can be used side by side.
    QKPrintSetup czech(invoice);
    czech.setLanguage(QStringLiteral("cs"));
    EXPECT_EQ(invoice->valueForPrintableField(Field::Title, &czech), QStringLiteral("Faktura 2024017"));
    EXPECT_EQ(invoice->valueForPrintableField(Field::PaymentType, &czech), QStringLiteral("Převodem"));
    QKPrintSetup english(invoice);
    english.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(invoice->valueForPrintableField(Field::Title, &english), QStringLiteral("Invoice 2024017"));
    // The setup was made for the invoice but is passed to the storage: here it only supplies the
    // language.
    EXPECT_EQ(account->storage()->valueForPrintableField(Field::Title, &czech), QStringLiteral("Přehled skladu"));
    EXPECT_EQ(invoice->valueForPrintableField(Field::CustomerName, &czech), QStringLiteral("Alfa s.r.o."))
        << "the document's own texts are as they are";
}

TEST_F(QKPrintableObjectTest, FieldsWithoutAValueAreInvalidAndTheFileNameFieldFollowsTheContact)
{
    invoice->setContact(nullptr);
    EXPECT_FALSE(value(Field::CustomerName).isValid()) << "mass printing names such a file \"Untitled\"";
    EXPECT_FALSE(value(Field::CustomerAddress).isValid());

    // With no lines and no due date, the totals must be invalid, not zero, so a print can tell a
    // missing value from an amount of 0. The title is still a text.
    auto *empty = new QKSentInvoice(account);
    for (Field field : {Field::TotalVATExclusive, Field::TotalVATInclusive, Field::AmountToPay, Field::DueDate})
        EXPECT_FALSE(empty->valueForPrintableField(field, nullptr).isValid()) << int(field);
    EXPECT_EQ(empty->valueForPrintableField(Field::Title, nullptr).metaType().id(), QMetaType::QString);
}

TEST_F(QKPrintableObjectTest, CashDocumentPrintsItsReferentAndItsLinesSummary)
{
    auto *document = new QKCashierDocument(account);
    document->setItemID(QStringLiteral("PP-7"));
    document->setReferent(QStringLiteral("Jan Novák"));
    document->setDate(QDate(2024, 5, 2));
    auto *first = new QKCashierDocumentItem(account);
    // The prices include VAT: 121 at 21 % holds 21 of tax, and 112 at 12 % holds 12. The total is
    // 121 + 112 = 233.
    first->setPrice(QKDecimal(121));
    first->setVATPercentage(QKDecimal(21));
    auto *second = new QKCashierDocumentItem(account);
    second->setPrice(QKDecimal(112));
    second->setVATPercentage(QKDecimal(12));
    document->addCashierDocumentItem(first);
    document->addCashierDocumentItem(second);
    account->cashier()->addIncomeDocument(document);

    // The cash document is given no contact here, so the referent stands in the customer field.
    EXPECT_EQ(document->valueForPrintableField(Field::CustomerName, nullptr), QStringLiteral("Jan Novák"));
    EXPECT_EQ(document->valueForPrintableField(Field::DateOfIssue, nullptr), QDate(2024, 5, 2));
    EXPECT_EQ(document->valueForPrintableField(Field::TotalVATInclusive, nullptr).value<QKDecimal>(), QKDecimal(233));
    const QVariantList summary = document->valueForPrintableField(Field::VATSummary, nullptr).toList();
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(summary.at(0).toMap().value(QStringLiteral("vatPercentage")).value<QKDecimal>(), QKDecimal(21));
    EXPECT_EQ(summary.at(0).toMap().value(QStringLiteral("VAT")).value<QKDecimal>(), QKDecimal(21));
    EXPECT_EQ(summary.at(1).toMap().value(QStringLiteral("VAT")).value<QKDecimal>(), QKDecimal(12));
    EXPECT_EQ(document->printedItems().size(), 2);
    // Rows of a cash document report 1, where the invoice's second row reports 0.
    EXPECT_EQ(document->printedItems().first()->unitPriceType_Temp(), 1);
}

TEST_F(QKPrintableObjectTest, EachObjectOffersTheTemplateTypesItPrintsWith)
{
    auto *received = new QKReceivedInvoice(account);
    account->invoices()->addReceivedInvoice(received);
    // The offer and the cash document are put into no collection, yet the setup must still find
    // their account.
    auto *offer = new QKJobOffer(account);
    auto *document = new QKCashierDocument(account);
    auto *car = new QKCar(account);
    account->driveBook()->addCar(car);
    QKAdvanceBill *bill = invoice->advanceBills().first();

    // The numbers are the template type values in the order the setup returns them, since the
    // lists are compared element by element.
    const struct
    {
        const char *name;
        QKPrintableObject *object;
        QList<int> types;
    } cases[] = {
        {"sent invoice", invoice, {0, 1}},
        {"received invoice", received, {}},
        {"cash document", document, {3}},
        {"job offer", offer, {4}},
        {"advance bill", bill, {5}},
        {"storage", account->storage(), {100}},
        {"invoices", account->invoices(), {101}},
        {"car", car, {102}},
        {"account", account, {103, 104, 105, 106}},
    };
    for (const auto &c : cases) {
        const QKPrintSetup setup(c.object);
        EXPECT_EQ(setup.allowedTemplateTypeNumbers(), c.types) << c.name;
        EXPECT_EQ(setup.account(), account) << c.name;
    }

    // Paid in cash, either invoice also prints its cash receipt.
    invoice->setPaymentType(1);
    // Both are switched only now, because the table above expects the two invoices without type 2.
    received->setPaymentType(1);
    // The parentheses around the list are needed: the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(QKPrintSetup(invoice).allowedTemplateTypeNumbers(), (QList {0, 1, 2}));
    EXPECT_EQ(QKPrintSetup(received).allowedTemplateTypeNumbers(), (QList {2}));
}

TEST_F(QKPrintableObjectTest, PrintSetupForgetsWhatWentAway)
{
    // Outside any context, so it can go at once.
    auto *detached = new QKSentInvoice(static_cast<QKManagedObjectContext *>(nullptr));
    QKPrintSetup setup(detached);
    QKPrintTemplate *builtIn = account->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice);
    setup.setPrintTemplate(builtIn);
    // Null means that no title was set. QStringLiteral("") is empty but not null, so the setup has
    // to keep the two apart.
    EXPECT_TRUE(setup.customPrintJobTitle().isNull());
    setup.setCustomPrintJobTitle(QStringLiteral(""));
    EXPECT_FALSE(setup.customPrintJobTitle().isNull()) << "an empty title is a title";
    EXPECT_EQ(setup.printedObject(), static_cast<QKPrintableObject *>(detached));
    EXPECT_EQ(setup.printTemplate(), builtIn);

    delete detached;
    // The setup must not keep a dangling pointer: once the object is gone it reports null, and
    // with nothing to print no template type is allowed.
    EXPECT_EQ(setup.printedObject(), nullptr);
    EXPECT_TRUE(setup.allowedTemplateTypeNumbers().isEmpty());
}

} // namespace

/*
 * An e-shop order in XML is turned into a sent invoice of the account, together with its currency,
 * lines and contact. The first test follows one full order into each of these and then a short
 * order of the same customer. The second feeds in faulty orders and checks that a refusal leaves
 * no invoice, line or contact behind. Both go through order(), which parses the text and picks out
 * the element the importer takes.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include <QDomDocument>

namespace {

QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

class QKEshopOrderImportTest : public AccountTest
{
protected:
    // Wraps the text in an <orders> root and returns the first order inside it. A parse error is
    // reported here, so a typing mistake in a test's XML is not taken for an import failure.
    QDomElement order(const char *xml)
    {
        m_document = QDomDocument();
        EXPECT_TRUE(m_document.setContent(QByteArray("<orders>") + xml + "</orders>"));
        return m_document.documentElement().firstChildElement(QStringLiteral("order"));
    }

    // A member, so that the parsed tree outlives the call to order(). The next call replaces it,
    // so an element should be used before another is asked for.
    QDomDocument m_document;
};

TEST_F(QKEshopOrderImportTest, OrderBecomesAnInvoiceWithItsCustomerLinesAndShipping)
{
    QKResult<QKSentInvoice *> result = QKSentInvoice::invoiceWithEshopRychleOrderXMLElement(account, order(R"(
        <order>
          <number>2024117</number>
          <date>2024-04-02T10:31:00</date>
          <payment>cash</payment>
          <currency>eur</currency><exchange_rate>25.10</exchange_rate>
          <customer><company>Pekárna Novák</company><name>Jan Novák</name><street>Hlavní 3</street>
            <zip>602 00</zip><city>Brno</city><ico>87654321</ico></customer>
          <items>
            <item><name>Mouka</name><quantity>2.5</quantity><price>12.10</price><vat>21</vat></item>
            <item><name>Sůl</name><price>10</price><vat>12</vat><price_type>without_vat</price_type></item>
          </items>
          <shipping><name>Doprava</name><price>5.00</price><vat>21</vat></shipping>
        </order>)"));
    ASSERT_TRUE(result) << result.error().debugDescription().toStdString();
    QKSentInvoice *invoice = result.value();
    EXPECT_EQ(invoice->itemID(), QStringLiteral("2024117"));
    EXPECT_EQ(invoice->deliveryNoteNumber(), QStringLiteral("2024117"));
    // Only the day is kept from the order's date and time.
    EXPECT_EQ(invoice->sentDate(), QDate(2024, 4, 2));
    EXPECT_TRUE(invoice->isPaidInCash());
    ASSERT_NE(invoice->currency(), nullptr);
    EXPECT_EQ(invoice->currency()->abbreviation(), QStringLiteral("EUR"));
    // Two goods lines and the shipping, which becomes an ordinary line at the end.
    ASSERT_EQ(invoice->items().size(), 3);
    EXPECT_EQ(invoice->items().at(0)->unitCount(), dec("2.5"));
    // Without a price_type the price is taken as VAT inclusive, type 1; without_vat on the second
    // line gives type 0.
    EXPECT_EQ(invoice->items().at(0)->unitPriceType(), 1);
    // The second line names no quantity, which counts as one.
    EXPECT_EQ(invoice->items().at(1)->unitCount(), QKDecimal(1));
    EXPECT_EQ(invoice->items().at(1)->unitPriceType(), 0);
    EXPECT_EQ(invoice->items().at(2)->text(), QStringLiteral("Doprava"));
    // 2.5 * 12.10 = 30.25, 10 + 12 % = 11.20 and shipping 5.00 make 46.45. The invoice is in
    // euros, so the hundredths are not rounded away.
    EXPECT_EQ(invoice->VATInclusive(), dec("46.45"));
    ASSERT_NE(invoice->contact(), nullptr);
    // The company becomes the contact's name and the person moves to contactPerson.
    EXPECT_EQ(invoice->contact()->name(), QStringLiteral("Pekárna Novák"));
    EXPECT_EQ(invoice->contact()->contactPerson(), QStringLiteral("Jan Novák"));
    EXPECT_EQ(invoice->contact()->address(), QStringLiteral("Hlavní 3\n602 00 Brno"));
    EXPECT_EQ(account->addressBook()->contacts(), QList<QKContact *> {invoice->contact()});
    EXPECT_FALSE(invoice->variableSymbol().isEmpty());

    // A second order of the same customer finds the contact again.
    QKResult<QKSentInvoice *> second = QKSentInvoice::invoiceWithEshopRychleOrderXMLElement(account, order(R"(
        <order><number>2024118</number><customer><company>Pekárna Novák</company></customer>
          <items><item><price>1</price></item></items></order>)"));
    ASSERT_TRUE(second);
    // The second order gives only the company, so that name alone has to be enough for the match.
    EXPECT_EQ(second.value()->contact(), invoice->contact());
    EXPECT_EQ(account->addressBook()->contacts().size(), 1);
}

TEST_F(QKEshopOrderImportTest, FaultyOrdersLeaveTheAccountAsItWas)
{
    // An order needs little to pass: the second order above has just a number, a customer and one
    // priced item. These rows each spoil or leave out one thing, so the refusal can be put down to
    // it. The price 12,50, for example, must be refused and not read as 12 or 1250.
    const struct
    {
        const char *what;
        const char *xml;
    } cases[] = {
        {"no number", "<order><items><item><price>1</price></item></items></order>"},
        {"bad date",
            "<order><number>1</number><date>2. 4. 2024</date><items><item><price>1</price></item></items></order>"},
        {"price with a comma", "<order><number>1</number><items><item><price>12,50</price></item></items></order>"},
        {"item without a price", "<order><number>1</number><items><item><name>x</name></item></items></order>"},
        {"no items", "<order><number>1</number></order>"},
        {"foreign currency without a rate",
            "<order><number>1</number><currency>USD</currency><items><item><price>1</price></item></items></order>"},
        {"an amount too large to be exact",
            "<order><number>1</number><items><item><quantity>1e30</quantity><price>1e30</price></item></items></"
            "order>"},
        {"a VAT rate over 100",
            "<order><number>1</number><items><item><price>1</price><vat>121</vat></item></items></order>"},
        {"a negative VAT rate",
            "<order><number>1</number><items><item><price>1</price><vat>-21</vat></item></items></order>"},
        {"a rate that is not positive",
            "<order><number>1</number><currency>EUR</currency>"
            "<exchange_rate>0</exchange_rate><items><item><price>1</price></item></items></order>"},
        {"a quantity that underflows",
            "<order><number>1</number><items><item><quantity>1e-400</quantity><price>1</price></item></items></order>"},
        {"a year the model does not hold",
            "<order><number>1</number><date>0033-04-03</date><items><item><price>1</price></item></items></order>"},
    };
    for (const auto &c : cases) {
        // Every order gets a new customer, so there is a contact that could be left behind.
        // Without it the count of contacts would be zero whatever the import did.
        const QString xml = QString::fromLatin1(c.xml).replace(
            QStringLiteral("<order>"), QStringLiteral("<order><customer><name>Nový zákazník</name></customer>"));
        QKResult<QKSentInvoice *> result
            = QKSentInvoice::invoiceWithEshopRychleOrderXMLElement(account, order(xml.toUtf8().constData()));
        ASSERT_FALSE(result) << c.what;
        // All refusals share one error domain; which fault it was is not checked.
        EXPECT_EQ(result.error().domain(), QKSentInvoice::EshopImportErrorDomain) << c.what;
        // The account is shared by all rows, so a leftover from one order would also show in the
        // rows after it.
        EXPECT_EQ(countOf<QKInvoice>(), 0) << c.what;
        EXPECT_EQ(countOf<QKInvoiceItem>(), 0) << c.what;
        EXPECT_EQ(countOf<QKContact>(), 0) << c.what;
    }
}

} // namespace

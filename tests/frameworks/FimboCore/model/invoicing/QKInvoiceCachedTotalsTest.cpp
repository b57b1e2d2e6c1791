/*
 * An invoice caches its totals, and these tests change things the cache depends on and then read
 * the totals again. Some changes are made on the invoice's own lines, others far from it: the
 * account's rounding and VAT payer settings, or the abbreviation of a currency already set. The
 * last test rebuilds the expected totals from the lines' amounts after each change and compares
 * them with the invoice's own.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKMoneyRounding.h"

#include <QSignalSpy>

namespace {

QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

class QKInvoiceCachedTotalsTest : public AccountTest
{
protected:
    // The sent date is fixed, so the VAT rules that depend on the date do not vary with the day
    // the tests run.
    QKSentInvoice *newInvoice()
    {
        auto *invoice = new QKSentInvoice(account);
        invoice->setSentDate(QDate(2024, 3, 1));
        account->invoices()->addSentInvoice(invoice);
        return invoice;
    }

    // Type 0 is a price without VAT and type 1 a price that includes it. Amounts come as text so
    // that they are exact decimals.
    QKInvoiceItem *addLine(QKInvoice *invoice, const char *count, const char *price, int type, const char *rate)
    {
        auto *item = new QKInvoiceItem(account);
        item->setUnitCount(dec(count));
        item->setUnitPrice(dec(price));
        item->setUnitPriceType(type);
        item->setVATPercentage(dec(rate));
        invoice->addInvoiceItem(item);
        return item;
    }
};

// Neither the account's rounding setting nor a currency's abbreviation tells the invoice when
// it changes, so cached totals must still pick the new rule up.
TEST_F(QKInvoiceCachedTotalsTest, CachedRoundedSumFollowsTheRoundingRule)
{
    QKSentInvoice *invoice = newInvoice();
    addLine(invoice, "1", "10.01", 0, "21");
    // This first read also fills the cache. The line is 10.01 + 2.10 VAT = 12.11, which gives 12
    // in whole crowns.
    EXPECT_EQ(invoice->roundedSum(), dec("12")) << "crowns round to whole units";

    account->preferences()->setRoundedSumRounding(qint16(QKRoundedSumRounding::Hundredths));
    EXPECT_EQ(invoice->roundedSum(), dec("12.11"));
    account->preferences()->setRoundedSumRounding(qint16(QKRoundedSumRounding::Automatic));
    EXPECT_EQ(invoice->roundedSum(), dec("12"));

    auto *currency = new QKCurrency(account);
    currency->setAbbreviation(QStringLiteral("EUR"));
    invoice->setCurrency(currency);
    // The automatic rule looks at the currency: hundredths for euros, whole units for crowns.
    EXPECT_EQ(invoice->roundedSum(), dec("12.11"));
    // The currency is changed in place, without another setCurrency(). The lower-case code must
    // count as crowns too.
    currency->setAbbreviation(QStringLiteral("czk"));
    EXPECT_EQ(invoice->roundedSum(), dec("12"));
}

// Views show the totals through their change signals, so a setting that changes them must say so.
TEST_F(QKInvoiceCachedTotalsTest, APayerOrRoundingChangeTellsTheTotalsAndLinesObservers)
{
    QKSentInvoice *invoice = newInvoice();
    QKInvoiceItem *line = addLine(invoice, "1", "10.01", 0, "21");
    // Reading the total first means that the changes below meet totals already computed.
    EXPECT_EQ(invoice->VATInclusive(), dec("12"));
    QSignalSpy totals(invoice, &QKInvoice::totalsChanged);
    QSignalSpy amounts(line, &QKInvoiceItem::amountsChanged);

    account->preferences()->setRoundedSumRounding(qint16(QKRoundedSumRounding::Hundredths));
    // Exactly one signal for one change of the setting, so observers do not refresh twice.
    EXPECT_EQ(totals.size(), 1);
    EXPECT_EQ(invoice->VATInclusive(), dec("12.11"));

    account->preferences()->setPaysVAT(false);
    EXPECT_EQ(totals.size(), 2);
    // Counted over both changes of the settings, the rounding as well as the VAT payer.
    EXPECT_EQ(amounts.size(), 2);
    EXPECT_EQ(invoice->VATInclusive(), dec("10.01")) << "a non-payer charges no VAT";
}

// The invoice sums its lines' cached amounts in place; the result must be what the money rules
// give over copies of them, after edits, discounts and a payer change alike.
TEST_F(QKInvoiceCachedTotalsTest, TotalsEqualTheSumOverTheLinesAmounts)
{
    QKSentInvoice *invoice = newInvoice();
    const char *rates[] = {"21", "12", "0"};
    QList<QKInvoiceItem *> lines;
    // The remainders by 2 and 3 mix both price types with all three rates. Prices run from 3.10 to
    // 377.32, and starting the decimals at 10 keeps them two digits long.
    for (int i = 0; i < 23; ++i) {
        const QByteArray price = QByteArray::number(17 * i + 3) + "." + QByteArray::number(10 + i % 90);
        lines.append(addLine(invoice, i % 2 ? "1.5" : "3", price.constData(), i % 2, rates[i % 3]));
    }
    lines.at(4)->setHasSale(true);
    lines.at(4)->sale()->setPercentage(QKDecimal(15));

    // The rule is read anew on each call, so the expected totals follow a changed setting. The
    // list holds pointers to the lines' own amounts, so it is used at once and not kept across an
    // edit.
    auto expected = [&] {
        QList<const QKLineAmounts *> amounts;
        for (const QKInvoiceItem *line : lines)
            amounts.append(&line->amounts());
        const QKRoundingRule rule = QKMoneyRounding::roundedSumRule(
            account->roundedSumRounding(), QKCurrencyConversion::homeCurrencyAbbreviation());
        return QKDocumentTotals::compute(amounts, rule);
    };
    auto check = [&](const char *when) {
        const QKDocumentTotals want = expected();
        const QKDocumentTotals &got = invoice->totals();
        EXPECT_EQ(got.VATExclusive, want.VATExclusive) << when;
        EXPECT_EQ(got.VAT, want.VAT) << when;
        EXPECT_EQ(got.VATInclusive, want.VATInclusive) << when;
        EXPECT_EQ(got.roundedSum, want.roundedSum) << when;
        EXPECT_EQ(got.lineCount, 23) << when;
        // The sizes must agree before the loop indexes both summaries. A failed ASSERT leaves only
        // this lambda, not the test.
        ASSERT_EQ(got.vatSummary.size(), want.vatSummary.size()) << when;
        for (qsizetype i = 0; i < want.vatSummary.size(); ++i) {
            EXPECT_EQ(got.vatSummary[i].vatPercentage, want.vatSummary[i].vatPercentage) << when;
            EXPECT_EQ(got.vatSummary[i].VATInclusive, want.vatSummary[i].VATInclusive) << when;
        }
    };
    check("fresh");
    const QKDecimal before = invoice->VATInclusive();
    lines.at(10)->setUnitPrice(dec("999.99"));
    // The invoice is asked before check() touches the lines' amounts, so it has to notice the edit
    // by itself.
    EXPECT_NE(invoice->VATInclusive(), before);
    check("after an edit");
    // The discount is an object of its own under the line, so its change has two steps to travel
    // to reach the invoice.
    lines.at(4)->sale()->setPercentage(QKDecimal(40));
    check("after a discount change");
    account->preferences()->setPaysVAT(false);
    check("as a non-payer");
    EXPECT_EQ(invoice->VAT(), QKDecimal());
}

} // namespace

/*
 * Invoices are tested here through their entities, from the money on the lines to dates, states,
 * copying and text search. Most tests build an invoice with newInvoice() and addLine(), change one
 * thing and read the result back. Money flows from line to invoice: a line works out its net
 * amount and VAT, the invoice adds these up, rounds the sum to pay and subtracts paid advance
 * bills. Where a change has to reach the views, a signal spy watches the invoice or line while the
 * change is made.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKObjectState.h"
#include "QKCore/QKToday.h"

#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

class QKInvoiceTest : public AccountTest
{
protected:
    // All invoices made here get the number 00012, which the variable symbol and search tests rely
    // on. The date is set because a new invoice would otherwise be dated today.
    QKSentInvoice *newInvoice(const QDate &sentDate = QDate(2024, 3, 1))
    {
        auto *invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("00012"));
        invoice->setSentDate(sentDate);
        account->invoices()->addSentInvoice(invoice);
        return invoice;
    }

    // The defaults make the common line: a price without VAT at 21 %.
    QKInvoiceItem *addLine(
        QKInvoice *invoice, const char *count, const char *price, int type = 0, const char *rate = "21")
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

TEST_F(QKInvoiceTest, NewLineTakesTheAccountDefaults)
{
    auto *item = new QKInvoiceItem(account);
    EXPECT_EQ(item->unitCount(), QKDecimal(1));
    EXPECT_EQ(item->unitPrice(), QKDecimal());
    EXPECT_EQ(item->unitPriceType(), 0);
    // The rate is taken when the line is made, so the payer setting has to change before the
    // second line is created.
    EXPECT_EQ(item->VATPercentage(), account->preferences()->vatPercentage());

    account->preferences()->setPaysVAT(false);
    EXPECT_EQ((new QKInvoiceItem(account))->VATPercentage(), QKDecimal());
}

TEST_F(QKInvoiceTest, TotalsAddUpRoundedLines)
{
    QKSentInvoice *invoice = newInvoice();
    // NaN stands for no sum at all and differs from zero; it compares equal to nothing, hence
    // isNaN().
    EXPECT_TRUE(invoice->roundedSum().isNaN()) << "no lines, nothing to pay";
    addLine(invoice, "3", "33.33"); // 99.99 + 21.00
    addLine(invoice, "1", "121", 1); // 100.00 + 21.00 from the inclusive price
    addLine(invoice, "2", "10.005", 0, "12"); // 20.01 + 2.40
    // 99.99 + 100.00 + 20.01 = 220.00, and the VAT 21.00 + 21.00 + 2.40 = 44.40.
    EXPECT_EQ(invoice->VATExclusive(), dec("220.00"));
    EXPECT_EQ(invoice->VAT(), dec("44.40"));
    // The totals keep the sum before rounding, 264.40, while VATInclusive() on the invoice returns
    // the rounded amount to pay, 264.
    EXPECT_EQ(invoice->totals().VATInclusive, dec("264.40"));
    EXPECT_EQ(invoice->roundedSum(), dec("264")) << "whole crowns in the account's currency";
    EXPECT_EQ(invoice->VATInclusive(), invoice->roundedSum());
    EXPECT_EQ(invoice->roundingDifference(), dec("-0.40"));
}

// Whole invoices through the entities: the base date each takes its VAT rules at, the payer
// setting, discounts, paid advance bills and the whole-crown amount to pay, whose difference
// to the lines stays outside the VAT base.
TEST_F(QKInvoiceTest, MoneyTable)
{
    // A row without a discount leaves the last member out, and its null pointer means that no sale
    // is created.
    struct Line
    {
        const char *count;
        const char *price;
        int type;
        const char *rate;
        const char *discountPercentage = nullptr;
    };
    // An empty taxableSupply leaves the sent date to decide the VAT rules, and a null paidBill
    // means no advance bills.
    struct Case
    {
        const char *name;
        std::vector<Line> lines;
        QDate sentDate;
        QDate taxableSupply;
        bool paysVAT;
        const char *paidBill;
        const char *VATExclusive;
        const char *VAT;
        const char *VATInclusive;
        const char *roundingDifference;
        const char *remainingToPay;
    };
    const QDate march2024(2024, 3, 1);
    // In the discount row 2 * 99.90 less 10 % is 179.82, VAT 37.76, together 217.58, so 218 is to
    // be paid and 0.42 is the difference. The two rows of 2019 split the same 1000: up to 31 March
    // with the coefficient 0.1736, giving VAT 173.60, and from 1 April as 1000 * 21 / 121 =
    // 173.55.
    const Case cases[] = {
        {"21, 12 and 0 %", {{"1", "1000", 0, "21"}, {"2", "12.50", 0, "12"}, {"1", "99.99", 0, "0"}}, march2024, {},
            true, nullptr, "1124.99", "213.00", "1338", "0.01", "1338"},
        {"discount", {{"2", "99.90", 0, "21", "10"}}, march2024, {}, true, nullptr, "179.82", "37.76", "218", "0.42",
            "218"},
        // The date of taxable supply decides, not the sent date.
        {"inclusive before 1 April 2019", {{"1", "1000", 1, "21"}}, QDate(2019, 4, 2), QDate(2019, 3, 31), true,
            nullptr, "826.40", "173.60", "1000", "0", "1000"},
        {"inclusive from 1 April 2019", {{"1", "1000", 1, "21"}}, QDate(2019, 4, 1), {}, true, nullptr, "826.45",
            "173.55", "1000", "0", "1000"},
        {"non-payer", {{"1", "1000", 0, "21"}, {"1", "500.50", 1, "12"}}, march2024, {}, false, nullptr, "1500.50", "0",
            "1501", "0.50", "1501"},
        {"paid advance bill", {{"1", "10000", 0, "0"}}, march2024, {}, true, "3000", "10000", "0", "10000", "0",
            "7000"},
        {"whole crowns, half up", {{"1", "100.50", 0, "0"}}, march2024, {}, true, nullptr, "100.50", "0", "101", "0.50",
            "101"},
        {"whole crowns, down", {{"3", "33.33", 0, "21"}, {"1", "0.29", 0, "0"}}, march2024, {}, true, nullptr, "100.28",
            "21.00", "121", "-0.28", "121"},
        {"credit, half away from zero", {{"-1", "100.50", 0, "0"}}, march2024, {}, true, nullptr, "-100.50", "0",
            "-101", "-0.50", "-101"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting belongs to the account and outlives a row, so each row sets it; otherwise
        // the non-payer row would spoil those after it.
        account->preferences()->setPaysVAT(c.paysVAT);
        QKSentInvoice *invoice = newInvoice(c.sentDate);
        invoice->setDateOfTaxableSupply(c.taxableSupply);
        for (const Line &l : c.lines) {
            QKInvoiceItem *item = addLine(invoice, l.count, l.price, l.type, l.rate);
            if (l.discountPercentage) {
                // The sale is asked for only after setHasSale(true), which is what provides it.
                item->setHasSale(true);
                item->sale()->setPercentage(dec(l.discountPercentage));
            }
        }
        if (c.paidBill) {
            auto *paid = new QKAdvanceBill(account);
            paid->setValue(dec(c.paidBill));
            paid->setPaidDate(c.sentDate);
            invoice->addAdvanceBill(paid);
            // The unpaid bill is there to be ignored: the row expects 10000 - 3000 = 7000, not
            // 6000.
            auto *unpaid = new QKAdvanceBill(account);
            unpaid->setValue(QKDecimal(1000));
            invoice->addAdvanceBill(unpaid);
        }
        EXPECT_EQ(invoice->VATExclusive(), dec(c.VATExclusive));
        EXPECT_EQ(invoice->VAT(), dec(c.VAT));
        EXPECT_EQ(invoice->VATInclusive(), dec(c.VATInclusive));
        EXPECT_EQ(invoice->roundedSum(), invoice->VATInclusive());
        EXPECT_EQ(invoice->roundingDifference(), dec(c.roundingDifference));
        // The rule that must hold in every row: net, VAT and rounding difference make up the
        // amount to pay exactly, as in 179.82 + 37.76 + 0.42 = 218.
        EXPECT_EQ(invoice->VATExclusive() + invoice->VAT() + invoice->roundingDifference(), invoice->VATInclusive());
        EXPECT_EQ(invoice->remainingToPay(), dec(c.remainingToPay));
    }
}

TEST_F(QKInvoiceTest, AdvanceBillProposalsNeverGoBelowZero)
{
    QKSentInvoice *invoice = newInvoice();
    EXPECT_EQ(invoice->proposedAdvanceBillValue(), QKDecimal()) << "nothing to pay without lines";
    addLine(invoice, "1", "10000", 0, "0");
    QSignalSpy totals(invoice, &QKInvoice::totalsChanged);
    const char *proposals[] = {"5000", "5000", "0"};
    // With no bills yet the proposal is half of 10000. The first bill leaves 5000, which is
    // proposed next, and then nothing is left.
    for (const char *expected : proposals) {
        EXPECT_EQ(invoice->proposedAdvanceBillValue(), dec(expected));
        auto *bill = new QKAdvanceBill(account);
        bill->setValue(invoice->proposedAdvanceBillValue());
        invoice->addAdvanceBill(bill);
    }
    EXPECT_EQ(invoice->combinedValueOfAdvanceBills(), QKDecimal(10000));

    QKSentInvoice *other = newInvoice();
    addLine(other, "1", "10000", 0, "0");
    QList<QKAdvanceBill *> bills;
    for (int value : {3000, 4000}) {
        bills.append(new QKAdvanceBill(account));
        bills.last()->setValue(QKDecimal(value));
        other->addAdvanceBill(bills.last());
    }
    // Bills count by their value here although none is paid: 10000 - 3000 - 4000 = 3000, which is
    // less than half.
    EXPECT_EQ(other->proposedAdvanceBillValue(), QKDecimal(3000));

    // Raising a bill past the invoice leaves nothing to propose, and observers hear of it.
    QSignalSpy otherTotals(other, &QKInvoice::totalsChanged);
    bills.last()->setValue(QKDecimal(8000));
    EXPECT_GE(otherTotals.count(), 1);
    EXPECT_EQ(other->combinedValueOfAdvanceBills(), QKDecimal(11000));
    // 10000 - 11000 would be -1000; the proposal stops at zero.
    EXPECT_EQ(other->proposedAdvanceBillValue(), QKDecimal());
}

// A VAT-inclusive line reckons by the invoice's base date, so moving that date must reach the
// line's own observers (the lines table), not only the invoice's totals.
TEST_F(QKInvoiceTest, MovingTheBaseDateRecomputesAndTellsTheLines)
{
    auto *received = new QKReceivedInvoice(account);
    account->invoices()->addReceivedInvoice(received);
    QKSentInvoice *sent = newInvoice();
    // Each setter belongs to the invoice at the same index below. The static_casts are valid only
    // in that pairing, so the two arrays must be changed together.
    const std::function<void(QKInvoice *, const QDate &)> setters[] = {
        [](QKInvoice *invoice, const QDate &day) { static_cast<QKSentInvoice *>(invoice)->setSentDate(day); },
        [](QKInvoice *invoice, const QDate &day) { invoice->setDateOfTaxableSupply(day); },
        [](QKInvoice *invoice, const QDate &day) { static_cast<QKReceivedInvoice *>(invoice)->setReceivedDate(day); },
    };
    QKInvoice *invoices[] = {sent, sent, received};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QKInvoice *invoice = invoices[i];
        // A date of taxable supply outranks the sent and received dates. Were one left here,
        // moving those dates would not change the base date.
        invoice->setDateOfTaxableSupply(QDate());
        setters[i](invoice, QDate(2019, 4, 1));
        QKInvoiceItem *line = addLine(invoice, "1", "1000", 1, "21");
        // The base date is now 1 April 2019, so the net is 1000 - 173.55 = 826.45. The spies start
        // after this, so they count only the move that follows.
        EXPECT_EQ(line->VATExclusive(), dec("826.45"));
        QSignalSpy lineAmounts(line, &QKInvoiceItem::amountsChanged);
        QSignalSpy totals(invoice, &QKInvoice::totalsChanged);
        QSignalSpy baseDate(invoice, &QKInvoice::baseDateChanged);
        setters[i](invoice, QDate(2019, 3, 29));
        // At least one signal is required, not an exact number, since one date may be announced
        // more than once.
        EXPECT_GE(lineAmounts.count(), 1);
        EXPECT_GE(totals.count(), 1);
        EXPECT_GE(baseDate.count(), 1);
        EXPECT_EQ(invoice->baseDate(), QDate(2019, 3, 29));
        EXPECT_EQ(line->VATExclusive(), dec("826.40"));
        EXPECT_EQ(invoice->VAT(), dec("173.60"));
        // The sent invoice is used for two rounds, and a line left over would be added to the VAT
        // of the next one.
        invoice->removeInvoiceItem(line);
    }
}

TEST_F(QKInvoiceTest, TotalsFollowEveryLineChangeAndTellObservers)
{
    QKSentInvoice *invoice = newInvoice();
    QKInvoiceItem *first = addLine(invoice, "1", "100");
    QKInvoiceItem *second = addLine(invoice, "1", "50");
    QSignalSpy totals(invoice, &QKInvoice::totalsChanged);

    first->setUnitCount(QKDecimal(2));
    EXPECT_GE(totals.count(), 1);
    // 2 * 100 + 50 = 250; each later step changes one term of this sum.
    EXPECT_EQ(invoice->VATExclusive(), dec("250"));

    totals.clear();
    // Ten percent off the second line makes it 45, so the net becomes 245.
    second->setHasSale(true);
    second->sale()->setPercentage(QKDecimal(10));
    EXPECT_GE(totals.count(), 1);
    EXPECT_EQ(invoice->VATExclusive(), dec("245"));

    // The kind decides which value of the sale counts. As an amount, the line is 50 - 20 = 30 and
    // the ten percent no longer plays a part.
    second->sale()->setKind(int(QKLineDiscount::Kind::Amount));
    second->sale()->setAmount(QKDecimal(20));
    EXPECT_EQ(invoice->VATExclusive(), dec("230"));

    totals.clear();
    invoice->removeInvoiceItem(first);
    EXPECT_GE(totals.count(), 1);
    EXPECT_EQ(invoice->VATExclusive(), dec("30"));
    EXPECT_EQ(second->index(), 0) << "lines after a removed one move up";
    EXPECT_TRUE(first->isDeleted());

    account->preferences()->setPaysVAT(false);
    EXPECT_EQ(invoice->VAT(), QKDecimal()) << "a non-payer charges no VAT";
}

TEST_F(QKInvoiceTest, ExplicitRoundedSumLastsUntilTheLinesChange)
{
    QKSentInvoice *invoice = newInvoice();
    QKInvoiceItem *item = addLine(invoice, "1", "100");
    // The lines alone would give 121. A sum set by hand replaces it until a line's amounts really
    // change.
    invoice->setRoundedSum(dec("120.50"));
    EXPECT_EQ(invoice->roundedSum(), dec("120.50"));
    invoice->setText(QStringLiteral("other fields keep it"));
    EXPECT_EQ(invoice->roundedSum(), dec("120.50"));
    item->setUnitPrice(QKDecimal(100)); // an editor writing the same value back
    EXPECT_EQ(invoice->roundedSum(), dec("120.50"));
    item->setUnitPrice(QKDecimal(200));
    // The new price drops the sum set by hand: 200 + 42 VAT = 242.
    EXPECT_EQ(invoice->roundedSum(), dec("242"));
}

TEST_F(QKInvoiceTest, ForeignCurrencyRoundsToHundredthsAndConverts)
{
    QKSentInvoice *invoice = newInvoice();
    auto *euro = new QKCurrency(account);
    euro->setAbbreviation(QStringLiteral("eur"));
    euro->setExchangeRate(dec("25.125"));
    invoice->setCurrency(euro);
    addLine(invoice, "1", "10.01");
    EXPECT_EQ(euro->abbreviation(), QStringLiteral("EUR"));
    EXPECT_EQ(invoice->roundedSum(), dec("12.11"));
    // 10.01 * 25.125 = 251.50125: the conversion does not round, so that is left to whoever uses
    // the result.
    EXPECT_EQ(euro->convertToHomeCurrency(invoice->VATExclusive()), dec("251.50125"));

    auto *dollar = new QKCurrency(account);
    // Setting another currency deletes the old one, so a currency object must not be shared
    // between invoices.
    invoice->setCurrency(dollar);
    EXPECT_TRUE(euro->isDeleted()) << "an invoice owns its currency";
}

TEST_F(QKInvoiceTest, StatesFromPaymentDueDateAndAdvanceBills)
{
    QKSentInvoice *invoice = newInvoice();
    addLine(invoice, "1", "10000", 0, "0");
    invoice->setPayDueDate(QDate(2024, 3, 15));
    const QDate dueDay(2024, 3, 15);
    // The due day itself is still in time; the invoice is overdue from the day after.
    EXPECT_EQ(invoice->stateOnDate(dueDay), QKObjectState::Unpaid);
    EXPECT_EQ(invoice->stateOnDate(dueDay.addDays(1)), QKObjectState::Unpaid | QKObjectState::Overdue);

    auto *bill = new QKAdvanceBill(account);
    bill->setValue(QKDecimal(3000));
    invoice->addAdvanceBill(bill);
    EXPECT_EQ(bill->itemID(), QStringLiteral("1"));
    EXPECT_EQ(invoice->combinedValueOfAdvanceBills(), QKDecimal(3000));
    EXPECT_EQ(invoice->remainingToPay(), QKDecimal(10000)) << "an unpaid bill pays nothing";

    // The spy is on the invoice while the change is made on its bill, so the bill's payment has to
    // be passed on.
    QSignalSpy state(invoice, &QKObject::stateChanged);
    bill->setPaidDate(QDate(2024, 3, 10));
    EXPECT_GE(state.count(), 1);
    EXPECT_EQ(invoice->stateOnDate(dueDay), QKObjectState::PartiallyPaid);
    // Now that the bill is paid, 10000 - 3000 = 7000 remains.
    EXPECT_EQ(invoice->remainingToPay(), QKDecimal(7000));

    // The paid date settles the invoice although the bills cover only 3000, and a paid invoice is
    // not overdue even long after its due day.
    invoice->setPaidDate(QDate(2024, 3, 20));
    EXPECT_EQ(invoice->stateOnDate(dueDay.addDays(30)), QKObjectState::Paid);
    EXPECT_TRUE(invoice->isPaid());

    invoice->removeAdvanceBill(bill);
    EXPECT_TRUE(bill->isDeleted());
}

TEST_F(QKInvoiceTest, DatesAndVariableSymbolFromTheSentDate)
{
    // The settings are only read when updateDatesAndVariableSymbolFromSentDate() is called, so
    // setting them changes no existing invoice.
    account->preferences()->setAutomaticPayDueDays(14);
    account->preferences()->setAutomaticTaxDueDays(3);
    account->preferences()->setVariableSymbolFormat(QStringLiteral("YYYYNNNNN"));
    // Across the change to summer time: calendar days, not 24-hour steps.
    QKSentInvoice *invoice = newInvoice(QDate(2024, 3, 25));
    // A wrong year on purpose: the update has to take it from the sent date, and the variable
    // symbol starts with it.
    invoice->setYear(2023);
    invoice->updateDatesAndVariableSymbolFromSentDate(true);
    EXPECT_EQ(invoice->payDueDate(), QDate(2024, 4, 8));
    EXPECT_EQ(invoice->dateOfTaxableSupply(), QDate(2024, 3, 28));
    EXPECT_EQ(invoice->obligatoryInvoicingDate(), QDate(2024, 3, 25));
    EXPECT_EQ(invoice->year(), 2024);
    // YYYY takes the year and NNNNN the five digits of the number 00012.
    EXPECT_EQ(invoice->variableSymbol(), QStringLiteral("202400012"));
    EXPECT_EQ(invoice->baseDate(), QDate(2024, 3, 28)) << "the date of taxable supply decides";

    invoice->setItemID(QStringLiteral("00013"));
    invoice->setSentDate(QDate(2024, 5, 1));
    // With false the variable symbol follows the new number but the due date stays at 8 April; 14
    // days from 1 May would be 15 May.
    invoice->updateDatesAndVariableSymbolFromSentDate(false);
    EXPECT_EQ(invoice->variableSymbol(), QStringLiteral("202400013"));
    EXPECT_EQ(invoice->payDueDate(), QDate(2024, 4, 8));
}

TEST_F(QKInvoiceTest, ANewInvoiceAndItsStateReadTheDayOnTheClock)
{
    QKSentInvoice *invoice = nullptr;
    {
        // The day is fixed for as long as this object lives, so the braces mark how long it is 31
        // December 2023.
        const QKToday::Fixed day(QDate(2023, 12, 31));
        invoice = new QKSentInvoice(account);
        EXPECT_EQ(invoice->sentDate(), QDate(2023, 12, 31));
        EXPECT_EQ(invoice->year(), 2023);
        invoice->setPayDueDate(QDate(2024, 1, 1));
        EXPECT_EQ(invoice->state(), QKObjectState::Unpaid);
    }
    {
        const QKToday::Fixed later(QDate(2024, 1, 2));
        // Nothing on the invoice has changed since the first block. Only the day has, so the state
        // must be worked out from the clock on each call and not remembered.
        EXPECT_EQ(invoice->state(), QKObjectState::Unpaid | QKObjectState::Overdue);
    }
    account->invoices()->addSentInvoice(invoice);
}

TEST_F(QKInvoiceTest, InvoicesMadeByTheContextByNameAreDatedToday)
{
    // The list module makes its items by entity name, not through the account constructor.
    const QKToday::Fixed day(QDate(2025, 3, 14));
    // The context returns a general object. The cast gives null for a wrong class, and the ASSERT
    // catches that before the pointers are used.
    auto *sent = qobject_cast<QKSentInvoice *>(context->insertNewObject(QStringLiteral("QKSentInvoice")));
    auto *received = qobject_cast<QKReceivedInvoice *>(context->insertNewObject(QStringLiteral("QKReceivedInvoice")));
    ASSERT_TRUE(sent && received);
    EXPECT_EQ(sent->sentDate(), QDate(2025, 3, 14));
    EXPECT_EQ(received->receivedDate(), QDate(2025, 3, 14));
    // The year is checked as well, because an invoice made by name must get it from the same day
    // as its date.
    EXPECT_EQ(received->year(), 2025);
    account->invoices()->addSentInvoice(sent);
    account->invoices()->addReceivedInvoice(received);
}

TEST_F(QKInvoiceTest, DuplicateIsANewUnpaidCopyWithItsOwnLines)
{
    auto *contact = new QKContact(account);
    contact->setName(QStringLiteral("Odběratel"));
    account->addressBook()->addContact(contact);
    QKSentInvoice *invoice = newInvoice();
    invoice->setContact(contact);
    QKInvoiceItem *line = addLine(invoice, "2", "100");
    line->setHasSale(true);
    auto *bill = new QKAdvanceBill(account);
    bill->setValue(QKDecimal(50));
    invoice->addAdvanceBill(bill);
    invoice->setPaidDate(QDate(2024, 3, 2));

    // The contact is shared with the original, while lines and their sales are made anew. Payment
    // stays behind: the copy has neither the paid date nor the advance bills.
    auto *copy = invoice->copyAs<QKSentInvoice>(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->contact(), contact);
    EXPECT_EQ(copy->year(), invoice->year());
    EXPECT_FALSE(copy->paidDate().isValid());
    EXPECT_TRUE(copy->advanceBills().isEmpty());
    ASSERT_EQ(copy->items().size(), 1);
    EXPECT_NE(copy->items().first(), line);
    ASSERT_NE(copy->items().first()->sale(), nullptr);
    // A shared sale would let a discount edited on the copy change the original.
    EXPECT_NE(copy->items().first()->sale(), line->sale());
    EXPECT_EQ(copy->VATExclusive(), invoice->VATExclusive());
    EXPECT_EQ(invoice->items().size(), 1) << "the original keeps its lines";
}

TEST_F(QKInvoiceTest, ContactDefaultDiscountAndPriceEditing)
{
    auto *contact = new QKContact(account);
    contact->setUsesDefaultSale(true);
    contact->setDefaultSalePercentage(QKDecimal(5));
    QKSentInvoice *invoice = newInvoice();
    // The contact has to be set before the discount is switched on, since the new sale takes its 5
    // % from the contact of the line's invoice.
    invoice->setContact(contact);
    QKInvoiceItem *line = addLine(invoice, "1", "200");
    line->setHasSale(true);
    ASSERT_NE(line->sale(), nullptr);
    EXPECT_EQ(line->sale()->percentage(), QKDecimal(5));
    // Each call makes a new sale, so two lines never share one.
    EXPECT_NE(contact->makeSaleFromDefaultDiscount(), contact->makeSaleFromDefaultDiscount());
    QKSale *sale = line->sale();
    line->setHasSale(false);
    EXPECT_TRUE(sale->isDeleted());

    // This is a copy of the price: the line changes only when setPrice() hands it back. Giving the
    // VAT inclusive amount also turns the line to type 1, with 121 - 21 = 100.00 as its net.
    QKPrice price = line->price();
    price.setVATInclusive(QKDecimal(121));
    line->setPrice(price);
    EXPECT_EQ(line->unitPriceType(), 1);
    EXPECT_EQ(line->unitPrice(), QKDecimal(121));
    EXPECT_EQ(line->VATExclusive(), dec("100.00"));
}

TEST_F(QKInvoiceTest, TextSearchCoversNumberTextsContactAndLines)
{
    auto *contact = new QKContact(account);
    contact->setName(QStringLiteral("Dvořák"));
    QKSentInvoice *invoice = newInvoice();
    invoice->setContact(contact);
    invoice->setText(QStringLiteral("Oprava střechy"));
    addLine(invoice, "1", "1")->setText(QStringLiteral("Krytina"));
    // Case and accents do not matter, and the words of one search may be found in different
    // places: "oprava" is in the invoice's text and "dvorak" in the contact's name.
    for (const char *text : {"00012", "strechy", "DVORAK", "krytina", "oprava dvorak", ""})
        EXPECT_TRUE(invoice->containsString(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(invoice->containsString(QStringLiteral("okna")));
}

TEST_F(QKInvoiceTest, ReceivedInvoiceTakesItsYearFromTheReceivedDate)
{
    auto *invoice = new QKReceivedInvoice(account);
    // The setter alone moves the year and the base date; no separate update call is needed as it
    // is for a sent invoice's year.
    invoice->setReceivedDate(QDate(2022, 12, 30));
    EXPECT_EQ(invoice->year(), 2022);
    EXPECT_EQ(invoice->baseDate(), QDate(2022, 12, 30));
    EXPECT_EQ(invoice->invoiceType(), QKInvoiceTypeReceived);
}

} // namespace

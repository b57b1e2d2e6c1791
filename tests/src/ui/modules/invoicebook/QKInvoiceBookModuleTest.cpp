/*
 * Exercises the invoice book module on its own, in a plain widget and with a delegate that records
 * requests to switch modules. Each test fills the fixture's account through the helpers where it
 * needs data, then calls show(), which builds the module over that account. After that it works
 * the filters, search field, header or rows and compares the outline with a list of strings in
 * which indentation stands for depth. The pinned day and locale are shared by all tests, because
 * overdue colours depend on the first and amounts compared as text on the second.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKInvoicesOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKToday.h"
#include "ui/modules/abstract/QKModuleClass.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/invoicebook/QKInvoiceBookModule.h"
#include "ui/modules/invoicebook/QKInvoiceBookOutlineModel.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stands in for the window that would carry out a switch. It notes the requested class name and
// the item to select, in order of arrival, so a test can check both the target and the number of
// requests. The items are plain pointers, compared by identity and not owned.
class RecordingDelegate : public QKModuleDelegate
{
public:
    void moduleNeedsToSwitchToModuleOfClass(const QKModuleClass &moduleClass, QKObject *item) override
    {
        switches.append({moduleClass.className(), item});
    }
    QList<QPair<QString, QKObject *>> switches;
};

// Holds the account, the delegate and the module under test. The helpers that add invoices and
// bills need only the account; those that read or click the outline need show() to have run,
// because the module is null until then.
class InvoiceBook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The module goes first, while the window that has become its view's parent still exists.
        // The account and the delegate are members declared earlier, so they outlive both.
        module.reset();
        window.reset();
        QLocale::setDefault(previousLocale);
    }

    void show()
    {
        module = std::make_unique<QKInvoiceBookModule>(fixture.account(), &delegate);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(1100, 520);
        window->show();
        // Rectangles and mouse clicks depend on rows that have been laid out, so the window has to
        // be exposed first. A failure here leaves only this method; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QKContact *contact(const QString &name)
    {
        auto *contact = new QKContact(fixture.account());
        contact->setName(name);
        fixture.account()->addressBook()->addContact(contact);
        return contact;
    }

    // With a count of 1 the price is also the amount without VAT. It is passed as text so that a
    // value such as 100.40 becomes a decimal without passing through a binary fraction.
    void addLine(QKInvoice *invoice, const char *price, int rate = 21)
    {
        auto *item = new QKInvoiceItem(fixture.account());
        item->setText(QStringLiteral("Work"));
        item->setUnitCount(QKDecimal(1));
        item->setUnitPrice(QKDecimal::fromString(QString::fromLatin1(price)));
        item->setVATPercentage(QKDecimal(rate));
        invoice->addInvoiceItem(item);
    }

    // One date drives the rest: the year is taken from it, payment is due 14 days later and a paid
    // invoice was paid after 3. For 1 May 2025 that means due on 15 May and paid on 4 May. The
    // year is stored separately, so a test can move another date without changing it. The text
    // starts with "Invoice", which one test searches for.
    QKSentInvoice *sent(const QString &itemID, const QDate &date, const char *price, bool paid = false)
    {
        auto *invoice = new QKSentInvoice(fixture.account());
        invoice->setItemID(itemID);
        invoice->setText(QStringLiteral("Invoice ") + itemID);
        invoice->setSentDate(date);
        invoice->setYear(date.year());
        invoice->setPayDueDate(date.addDays(14));
        if (paid)
            invoice->setPaidDate(date.addDays(3));
        addLine(invoice, price);
        fixture.account()->invoices()->addSentInvoice(invoice);
        return invoice;
    }

    // Follows the same date rules as sent(), with the received date in place of the sent date. Its
    // text starts with "Bill", though it is an invoice and not an advance bill.
    QKReceivedInvoice *received(const QString &itemID, const QDate &date, const char *price, bool paid = false)
    {
        auto *invoice = new QKReceivedInvoice(fixture.account());
        invoice->setItemID(itemID);
        invoice->setText(QStringLiteral("Bill ") + itemID);
        invoice->setReceivedDate(date);
        invoice->setYear(date.year());
        invoice->setPayDueDate(date.addDays(14));
        if (paid)
            invoice->setPaidDate(date.addDays(3));
        addLine(invoice, price);
        fixture.account()->invoices()->addReceivedInvoice(invoice);
        return invoice;
    }

    // Left out, the due date is a null QDate. The new bill is returned so that a caller can go on
    // to change it or look up its row.
    QKAdvanceBill *bill(QKInvoice *invoice, const QString &itemID, int value, const QDate &due = QDate())
    {
        auto *bill = new QKAdvanceBill(fixture.account());
        bill->setItemID(itemID);
        bill->setText(QStringLiteral("Advance"));
        bill->setValue(QKDecimal(value));
        bill->setPayDueDate(due);
        invoice->addAdvanceBill(bill);
        return bill;
    }

    // The cast is unchecked and relies on the module giving its outline this model.
    QKInvoiceBookOutlineModel *model() const
    {
        return static_cast<QKInvoiceBookOutlineModel *>(module->outlineView()->model());
    }

    // The outline as the user reads it: years, then their invoices and bills indented, each
    // row marked "+" when it is expanded.
    QStringList shownRows() const
    {
        QStringList rows;
        // A std::function is used because the lambda has to call itself.
        std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            for (int row = 0; row < model()->rowCount(parent); ++row) {
                const QModelIndex index = model()->index(row, 0, parent);
                QString text = QString(depth * 2, u' ') + index.data().toString();
                // Both conditions are needed: an invoice without bills gets no mark, whatever the
                // view says about its expansion.
                if (model()->hasChildren(index) && module->outlineView()->isExpanded(index))
                    text += QLatin1Char('+');
                rows.append(text);
                // Children are listed even under a collapsed row, so a collapsed branch shows up
                // as a missing "+" and not as missing rows.
                walk(index, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        return rows;
    }

    // Turns the segments as a user clicks them; each click searches.
    void setFilters(bool receivedOn, bool sentOn, bool paidOn, bool unpaidOn)
    {
        // A click flips a segment, so it is sent only where the state differs from the wanted one.
        // Segment 0 is received or paid, segment 1 sent or unpaid. Going from all on to paid only
        // therefore takes a single click, on the unpaid segment.
        auto set = [](_QKInvoiceBookSegmentedControl *control, int segment, bool on) {
            if (control->isSelectedForSegment(segment) != on)
                control->segmentButton(segment)->click();
        };
        set(module->receivedSentControl(), 0, receivedOn);
        set(module->receivedSentControl(), 1, sentOn);
        set(module->paidControl(), 0, paidOn);
        set(module->paidControl(), 1, unpaidOn);
    }

    // Items are matched by the number in their data, not by their title. The FAIL at the end
    // returns from this helper only, so the calling test goes on to its next check.
    void chooseYear(int year)
    {
        QKYearPopUpButton *popUp = module->yearPopUpButton();
        for (QAction *item : popUp->itemArray()) {
            if ((year == 0 && !item->isSeparator() && !item->data().isValid()) || item->data().toInt() == year) {
                // As the menu does: the choice, then the action.
                popUp->selectItem(item);
                emit popUp->activated(item);
                return;
            }
        }
        FAIL() << "no year " << year;
    }

    void doubleClick(const QModelIndex &index)
    {
        QKModuleOutlineView *outline = module->outlineView();
        // Scrolling comes before the rectangle is read, because the rectangle is relative to what
        // the viewport shows at that moment.
        outline->scrollTo(index);
        const QPoint point = outline->visualRect(index).center();
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }

    QString cell(const QObject *object, int column) const
    {
        // Row numbers count within a parent, so the lookup keeps the parent: an invoice is found
        // under its year and a bill under its invoice.
        const QModelIndex row = model()->indexOfObject(object);
        return model()->index(row.row(), column, row.parent()).data().toString();
    }

    // Whether a row is overdue is judged against this day. Being declared first, it is set before
    // the account is made and lasts until everything else has gone.
    QKToday::Fixed today {QDate(2025, 6, 15)};
    QLocale previousLocale;
    ModuleTestAccount fixture;
    RecordingDelegate delegate;
    std::unique_ptr<QKInvoiceBookModule> module;
    std::unique_ptr<QWidget> window;
};

TEST_F(InvoiceBook, YearsNewestFirstReceivedBeforeSentAndTheFiltersNarrowWhatIsShown)
{
    QKSentInvoice *s1 = sent(QStringLiteral("S1"), QDate(2024, 3, 1), "100", true);
    QKReceivedInvoice *r1 = received(QStringLiteral("R1"), QDate(2025, 2, 1), "50");
    // S2 is dated 10 January and R1 1 February, yet R1 is expected first: within a year the kind
    // decides before the date does.
    QKSentInvoice *s2 = sent(QStringLiteral("S2"), QDate(2025, 1, 10), "200");
    received(QStringLiteral("R2"), QDate(2024, 5, 5), "70", true);
    bill(s2, QStringLiteral("S2-Z1"), 100);
    bill(s2, QStringLiteral("S2-Z2"), 50);
    Q_UNUSED(s1)
    Q_UNUSED(r1)
    show();
    // Every year with its invoices, and every invoice with its bills, starts expanded.
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  R1", "  S2+", "    S2-Z1", "    S2-Z2", "2024+", "  R2", "  S1"}));

    struct Case
    {
        bool received, sent, paid, unpaid;
        QStringList rows;
    };
    // The flags are in the order of setFilters. Switching off both halves of either control leaves
    // nothing, since an invoice has to pass both controls. A year whose invoices are all filtered
    // out goes too: with paid only, 2025 disappears because R1 and S2 are unpaid.
    const QList<Case> cases = {
        {false, false, false, false, {}},
        {true, true, false, false, {}},
        {false, false, true, true, {}},
        {true, false, true, true, {"2025+", "  R1", "2024+", "  R2"}},
        {false, true, true, true, {"2025+", "  S2+", "    S2-Z1", "    S2-Z2", "2024+", "  S1"}},
        {true, true, true, false, {"2024+", "  R2", "  S1"}},
        {true, true, false, true, {"2025+", "  R1", "  S2+", "    S2-Z1", "    S2-Z2"}},
    };
    // The cases share one module, so each starts from the filters the previous one left.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.received << c.sent << c.paid << c.unpaid);
        setFilters(c.received, c.sent, c.paid, c.unpaid);
        EXPECT_EQ(shownRows(), c.rows);
        // The view lays out every row shown, bills under their invoices, in the same order.
        QTreeView *view = module->outlineView();
        QStringList laidOut;
        // The walk starts at the top row and follows the view, not the model, so it skips children
        // of collapsed rows. With an empty outline the first index is already invalid and the list
        // stays empty.
        for (QModelIndex index = view->indexAt(QPoint(1, 1)); index.isValid(); index = view->indexBelow(index))
            laidOut.append(index.data().toString());
        QStringList expected;
        for (const QString &row : c.rows)
            expected.append(row.trimmed().remove(QLatin1Char('+')));
        EXPECT_EQ(laidOut, expected);
        // A year's title runs across the row as laid out, past its own column; an invoice's does not.
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex year = model()->index(row, 0);
            EXPECT_GT(view->visualRect(year).width(), view->columnWidth(0)) << row;
            if (model()->rowCount(year) > 0) {
                EXPECT_LE(view->visualRect(model()->index(0, 0, year)).width(), view->columnWidth(0)) << row;
            }
        }
    }

    // Nothing chosen: an empty tree and every sum at zero with two decimals.
    setFilters(false, false, false, false);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(
        module->totalsTextField()->text(), QStringLiteral("Total: 0.00 • Total VAT Excl.: 0.00 • Total VAT: 0.00"));

    setFilters(true, true, true, true);
    // The capital S in the number is matched by a small one, so the search ignores case.
    QTest::keyClicks(module->searchField(), QStringLiteral("s2"));
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  S2+", "    S2-Z1", "    S2-Z2"}));
}

TEST_F(InvoiceBook, GroupsByTheBaseDatesYearWhileTheYearFilterTestsTheInvoicesYear)
{
    // Written in 2024 but supplied in 2025: the year is 2024, the base date in 2025.
    QKSentInvoice *late = sent(QStringLiteral("L"), QDate(2024, 12, 30), "100");
    // The helper has already stored 2024 as the year, and the next check makes sure that moving
    // this date leaves it alone. Without that the two years would agree and the test would prove
    // nothing.
    late->setDateOfTaxableSupply(QDate(2025, 1, 2));
    ASSERT_EQ(late->year(), 2024);
    sent(QStringLiteral("A"), QDate(2024, 4, 1), "100");
    sent(QStringLiteral("B"), QDate(2025, 4, 1), "100");
    show();
    EXPECT_EQ(module->years(), (QList<int> {2025, 2024}));
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  L", "  B", "2024+", "  A"}));

    chooseYear(2024);
    // L passes the 2024 filter by its own year but still stands under 2025, the year of its base
    // date.
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  L", "2024+", "  A"}));
    chooseYear(2025);
    // The reverse case: L would stand under this heading, but its own year is 2024 and the filter
    // drops it.
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  B"}));
    chooseYear(0);
    EXPECT_EQ(module->years(), (QList<int> {2025, 2024}));
}

TEST_F(InvoiceBook, TheTotalsLineAddsTheColumnInTheAccountsCurrency)
{
    // 100.40 + 21 % = 121.48, to pay 121 (whole crowns): the column and the total say 121.
    QKSentInvoice *crowns = sent(QStringLiteral("C"), QDate(2025, 3, 1), "100.40");
    // 10 EUR + 21 % = 12.10 EUR at 25.10 CZK: 303.71 incl., 251.00 excl., 52.71 VAT.
    QKReceivedInvoice *euros = received(QStringLiteral("E"), QDate(2025, 3, 2), "10");
    auto *eur = new QKCurrency(fixture.account());
    eur->setAbbreviation(QStringLiteral("EUR"));
    // The rate is the price of one unit in the account's currency, so 10 EUR count as 251.00 in
    // the totals.
    eur->setExchangeRate(QKDecimal::fromString(QStringLiteral("25.10")));
    euros->setCurrency(eur);
    // A bill is listed, but the invoice's total already holds it.
    bill(crowns, QStringLiteral("C-Z1"), 60);
    // 1000 + 21 % = 1210: the thousands are grouped.
    sent(QStringLiteral("G"), QDate(2025, 3, 3), "1000");
    show();

    EXPECT_EQ(cell(crowns, QKInvoiceBookModule::VATInclColumn), QStringLiteral("121.00"));
    EXPECT_EQ(cell(crowns, QKInvoiceBookModule::VATExclColumn), QStringLiteral("100.40"));
    // The row does not add up exactly: 100.40 + 21.08 is 121.48, while the column before shows the
    // rounded 121.00 to pay.
    EXPECT_EQ(cell(crowns, QKInvoiceBookModule::VATColumn), QStringLiteral("21.08"));
    EXPECT_EQ(cell(euros, QKInvoiceBookModule::VATInclColumn), QStringLiteral("12.10 EUR"))
        << "the invoice's own currency";
    // 121 + 303.71 + 1,210 = 1,634.71; 100.40 + 251 + 1,000 = 1,351.40; 21.08 + 52.71 + 210 =
    // 283.79. The last two add up to 1,635.19, which is 0.48 more than the first because of the
    // rounding in the crowns invoice.
    EXPECT_EQ(module->totalsTextField()->text(),
        QStringLiteral("Total: 1,634.71 • Total VAT Excl.: 1,351.40 • Total VAT: 283.79"));

    // A non-payer sees one total, the amount to pay, and one column of it, as soon as the
    // setting changes.
    fixture.account()->preferences()->setPaysVAT(false);
    // Without VAT: 100.40 to pay 100, 10 EUR = 251.00, and 1000.
    EXPECT_EQ(module->totalsTextField()->text(), QStringLiteral("Total: 1,351.00"));
    QKModuleOutlineView *outline = module->outlineView();
    // The column with VAT is the one that stays for a non-payer, under the plain title "Total".
    EXPECT_FALSE(outline->isColumnHidden(QKInvoiceBookModule::VATInclColumn));
    EXPECT_TRUE(outline->isColumnHidden(QKInvoiceBookModule::VATExclColumn));
    EXPECT_TRUE(outline->isColumnHidden(QKInvoiceBookModule::VATColumn));
    EXPECT_EQ(
        model()->headerData(QKInvoiceBookModule::VATInclColumn, Qt::Horizontal).toString(), QStringLiteral("Total"));
}

TEST_F(InvoiceBook, RowsShowTheirKindPaymentAndAmountsAndOverdueOnesAreRed)
{
    // Today is 15 June 2025.
    QKSentInvoice *overdue = sent(QStringLiteral("O"), QDate(2025, 5, 1), "100");
    overdue->setContact(contact(QStringLiteral("Novák s.r.o.")));
    QKReceivedInvoice *paid = received(QStringLiteral("P"), QDate(2025, 5, 1), "100", true);
    // Due on 24 June, so not yet late. Its first bill was due on 1 June and its second is due on 1
    // July, which shows that a bill is coloured by its own date and not by its invoice's.
    QKSentInvoice *due = sent(QStringLiteral("D"), QDate(2025, 6, 10), "100");
    QKAdvanceBill *late = bill(due, QStringLiteral("D-Z1"), 40, QDate(2025, 6, 1));
    QKAdvanceBill *onTime = bill(due, QStringLiteral("D-Z2"), 40, QDate(2025, 7, 1));
    show();

    using M = QKInvoiceBookModule;
    using Item = QKInvoiceBookModule::Item;
    EXPECT_EQ(module->objectValueForColumn(M::IncomeOutcomeColumn, Item::ofInvoice(overdue)).toString(),
        QStringLiteral("SentInvoice"));
    EXPECT_EQ(module->objectValueForColumn(M::IncomeOutcomeColumn, Item::ofInvoice(paid)).toString(),
        QStringLiteral("ReceivedInvoice"));
    // An advance bill takes its direction from the invoice it belongs to.
    EXPECT_EQ(module->objectValueForColumn(M::IncomeOutcomeColumn, Item::ofAdvanceBill(late)).toString(),
        QStringLiteral("SentInvoice"));
    EXPECT_EQ(
        module->objectValueForColumn(M::PaidColumn, Item::ofInvoice(paid)).toString(), QStringLiteral("PaidInvoice"));
    EXPECT_EQ(module->objectValueForColumn(M::PaidColumn, Item::ofInvoice(overdue)).toString(),
        QStringLiteral("UnpaidState"));
    EXPECT_EQ(cell(overdue, M::CompanyColumn), QStringLiteral("Novák s.r.o."));
    EXPECT_EQ(cell(late, M::CompanyColumn), QString());
    // A bill's whole value stands in the column with VAT and its VAT reads zero; nothing is split
    // out of the 40.
    EXPECT_EQ(cell(late, M::VATInclColumn), QStringLiteral("40.00"));
    EXPECT_EQ(cell(late, M::VATColumn), QStringLiteral("0.00"));
    EXPECT_EQ(cell(late, M::PayDueDateColumn), QLocale().toString(QDate(2025, 6, 1), QKDateFormat::shortDateFormat()));

    auto isRed = [&](const QObject *object) {
        const QModelIndex row = model()->indexOfObject(object);
        // The colour is read from the text column of the object's own row. A row with no colour
        // set gives an invalid variant, which counts as not red.
        const QVariant color = model()->index(row.row(), M::TextColumn, row.parent()).data(Qt::ForegroundRole);
        return color.isValid() && color.value<QBrush>().color() == QColor(Qt::red);
    };
    EXPECT_TRUE(isRed(overdue));
    EXPECT_FALSE(isRed(paid));
    EXPECT_FALSE(isRed(due)) << "due in ten days";
    EXPECT_TRUE(isRed(late));
    EXPECT_FALSE(isRed(onTime));
    EXPECT_FALSE(model()->index(0, 0).data(Qt::ForegroundRole).isValid()) << "a year row keeps its colour";
}

TEST_F(InvoiceBook, ADoubleClickFollowsTheInvoiceIntoItsModuleAndABillFollowsItsInvoice)
{
    QKSentInvoice *invoice = sent(QStringLiteral("S"), QDate(2025, 2, 1), "100");
    QKAdvanceBill *advance = bill(invoice, QStringLiteral("S-Z1"), 40);
    QKReceivedInvoice *incoming = received(QStringLiteral("R"), QDate(2025, 2, 1), "100");
    show();

    struct Case
    {
        const QObject *row;
        QString module;
        QKObject *selected;
    };
    // The bill comes first and names its invoice as the item to select, never itself.
    for (const Case &c : {Case {advance, QStringLiteral("QKSentInvoicesModule"), invoice},
             Case {incoming, QStringLiteral("QKReceivedInvoicesModule"), incoming},
             Case {invoice, QStringLiteral("QKSentInvoicesModule"), invoice}}) {
        SCOPED_TRACE(c.module.toStdString());
        delegate.switches.clear();
        doubleClick(model()->indexOfObject(c.row));
        // Exactly one request is allowed, although the helper sends a single click before the
        // double click.
        ASSERT_EQ(delegate.switches.size(), 1);
        EXPECT_EQ(delegate.switches.first().first, c.module);
        EXPECT_EQ(delegate.switches.first().second, c.selected);
    }

    // A year row leads nowhere.
    delegate.switches.clear();
    doubleClick(model()->index(0, 0));
    EXPECT_TRUE(delegate.switches.isEmpty());
    // With nothing selected, following has no row to start from and must not reach the delegate.
    // It is called directly because there is no row to click.
    module->outlineView()->clearSelection();
    module->follow();
    EXPECT_TRUE(delegate.switches.isEmpty());
}

TEST_F(InvoiceBook, SortingByAColumnLastsUntilTheNextSearch)
{
    sent(QStringLiteral("1"), QDate(2025, 1, 1), "300");
    sent(QStringLiteral("2"), QDate(2025, 1, 2), "100");
    sent(QStringLiteral("3"), QDate(2025, 1, 3), "200");
    // Position 2 is the third invoice added, number 3, so this line depends on the account keeping
    // the order in which they were added.
    bill(fixture.account()->invoices()->sentInvoices().at(2), QStringLiteral("3-Z1"), 10);
    sent(QStringLiteral("4"), QDate(2024, 1, 3), "50");
    sent(QStringLiteral("5"), QDate(2024, 1, 4), "10");
    show();
    QHeaderView *header = module->outlineView()->header();
    // The point lies a little inside the section, away from the border where a press would start
    // resizing the column.
    const QPoint amountHeader(
        header->sectionViewportPosition(QKInvoiceBookModule::VATInclColumn) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, amountHeader);
    // Which direction the first click gives is read from the header and not assumed; the second
    // click then has to give the other one.
    const Qt::SortOrder first = header->sortIndicatorOrder();
    // Sorting works inside each year: 100, 200, 300 puts 2, 3, 1 in order, while 2025 stays above
    // 2024 in both directions and the bill stays under invoice 3.
    const QStringList ascending {"2025+", "  2", "  3+", "    3-Z1", "  1", "2024+", "  5", "  4"};
    const QStringList descending {"2025+", "  1", "  3+", "    3-Z1", "  2", "2024+", "  4", "  5"};
    EXPECT_EQ(shownRows(), first == Qt::AscendingOrder ? ascending : descending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, amountHeader);
    EXPECT_EQ(shownRows(), first == Qt::AscendingOrder ? descending : ascending);

    // Typing searches again, in the account's order, and the header shows no sort.
    QTest::keyClicks(module->searchField(), QStringLiteral("Invoice"));
    // The bill's text is "Advance" and its number does not contain the search word, yet it is
    // listed: bills come along with an invoice that matches.
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  1", "  2", "  3+", "    3-Z1", "2024+", "  4", "  5"}));
    // Qt uses -1 for a header whose sort indicator is on no section.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}

TEST_F(InvoiceBook, AnInvoiceDeletedWhileShownLeavesTheOutline)
{
    QKSentInvoice *kept = sent(QStringLiteral("K"), QDate(2025, 1, 1), "100");
    QKSentInvoice *removed = sent(QStringLiteral("X"), QDate(2025, 1, 2), "100");
    bill(removed, QStringLiteral("X-Z1"), 10);
    show();
    // The row has to be there to begin with, or its absence later would prove nothing.
    ASSERT_TRUE(model()->indexOfObject(removed).isValid());
    ASSERT_FALSE(fixture.account()->invoices()->removeSentInvoice(removed));
    // The outline is read only after the context has processed the deletion. No search or click is
    // made in between, so the module has to react by itself.
    fixture.context()->processPendingChanges();
    // The deleted invoice's bill goes with it, and the year stays because K is still in it.
    EXPECT_EQ(shownRows(), (QStringList {"2025+", "  K"}));
    EXPECT_EQ(module->searchResults(2025), (QList<QKInvoice *> {kept}));
    // Painting the rows reads only live objects.
    (void)module->outlineView()->grab();
}

TEST_F(InvoiceBook, FindGoesToTheSearchField)
{
    show();
    // A widget has focus only in the active window, so activation comes first. The outline then
    // takes the focus, which means the search field cannot already have it when the command runs.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    module->outlineView()->setFocus();
    module->selectSearchField(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return module->searchField()->hasFocus(); }, FimboTest::patience));
}

TEST_F(InvoiceBook, PrintShowsTheRowsOnScreenInTheirOrderLandscape)
{
    // The print template checked further down is looked up through this provider, so it is
    // registered before the print setup is prepared.
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    fixture.account()->preferences()->setPaysVAT(true);
    QKSentInvoice *older = sent(QStringLiteral("2024-7"), QDate(2024, 6, 1), "100");
    QKSentInvoice *newer = sent(QStringLiteral("2025-3"), QDate(2025, 2, 1), "200");
    bill(newer, QStringLiteral("2025-3-Z1"), 50);
    sent(QStringLiteral("2025-9"), QDate(2025, 3, 1), "300");
    show();
    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.first()->button()->isEnabled());

    QTest::keyClicks(module->searchField(), QStringLiteral("-3"));
    // The module's own list is flat: an invoice, then its bills, with no entry for the year. Only
    // 2025-3 matches "-3"; 2025-9 and 2024-7 do not.
    QList<QKObject *> expected {newer, newer->advanceBills().first()};
    EXPECT_EQ(module->shownRows(), expected) << "only what the search left";
    module->searchField()->clear();
    QTest::keyClick(module->searchField(), Qt::Key_Backspace);
    const QList<QKObject *> rows = module->shownRows();
    // Three invoices and one bill; the two year headings are not counted.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.last(), older) << "years newest first, as on screen";

    QKPrintSetup setup(fixture.account()->invoices());
    // Declared before the print document, so it is still alive while the page is drawn.
    QKInvoicesOverviewPrintSetup shown;
    module->preparePrintSetup(setup, shown);
    ASSERT_NE(setup.printTemplate(), nullptr);
    EXPECT_EQ(setup.printTemplate()->templateType(), QKPrintTemplateType::InvoicesOverview);
    EXPECT_EQ(setup.customPrintJobTitle(), QStringLiteral("Invoices Overview"));
    const QKPrintDocument document(setup, setup.printTemplate());
    ASSERT_TRUE(document.canPrint());
    // A page wider than it is high is how the test recognises landscape.
    EXPECT_GT(document.pageSize().width(), document.pageSize().height());
    const QImage page = document.pageImage(0, 72);
    EXPECT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QDir(FimboTest::screenshotDirectory()).filePath(QStringLiteral("QKInvoiceBookPrint.png"))));
}

TEST_F(InvoiceBook, Screenshot)
{
    QKContact *novak = contact(QStringLiteral("Novák a syn s.r.o."));
    QKContact *alfa = contact(QStringLiteral("Alfa Trading a.s."));
    // The data mix paid and unpaid, sent and received, a foreign currency and two years. On the
    // pinned day 2025-00013 is a week overdue, having been due on 8 June, so the picture also has
    // red rows.
    QKSentInvoice *a = sent(QStringLiteral("2025-00012"), QDate(2025, 5, 20), "18500", true);
    a->setContact(novak);
    a->setText(QStringLiteral("Web development, May"));
    QKSentInvoice *b = sent(QStringLiteral("2025-00013"), QDate(2025, 5, 25), "42000");
    b->setContact(alfa);
    b->setText(QStringLiteral("Consulting and training"));
    bill(b, QStringLiteral("2025-00013-Z1"), 20000, QDate(2025, 6, 1))->setText(QStringLiteral("Advance payment"));
    QKReceivedInvoice *r = received(QStringLiteral("FP-2025-331"), QDate(2025, 6, 2), "2400");
    r->setContact(contact(QStringLiteral("Hosting CZ s.r.o.")));
    r->setText(QStringLiteral("Server rental"));
    QKReceivedInvoice *e = received(QStringLiteral("INV-7781"), QDate(2025, 6, 5), "120");
    auto *eur = new QKCurrency(fixture.account());
    eur->setAbbreviation(QStringLiteral("EUR"));
    eur->setExchangeRate(QKDecimal::fromString(QStringLiteral("24.95")));
    e->setCurrency(eur);
    e->setText(QStringLiteral("Software licence (EUR)"));
    QKSentInvoice *old = sent(QStringLiteral("2024-00107"), QDate(2024, 11, 3), "9900", true);
    old->setContact(novak);
    old->setText(QStringLiteral("Support, October"));
    show();
    // Only unpaid ones of every year, as a user looking for what is still owed.
    setFilters(true, true, false, true);
    // The only 2024 invoice is paid, so this first picture has no 2024 heading; the second one,
    // with all filters on, does.
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKInvoiceBookModule-unpaid.png"));
    setFilters(true, true, true, true);
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKInvoiceBookModule.png"));
    EXPECT_EQ(module->years(), (QList<int> {2025, 2024}));
}

} // namespace

/*
 * Lays out an invoice template on pages of 595 x 842 and checks which element lands on which page,
 * in which frame and with which rows of the table. The fixture builds the template, layout() makes
 * a context and places everything, and placedOf() picks out the frames of one element on one page.
 * The tests compare these with the designed frames: a long table splits, a long address pushes
 * what lies below it down, and header and footer stay where they were drawn.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"

namespace {

using Placed = QKPrintLayout::PlacedElement;

// Finds an element by identity, not by class. The result is empty when the element does not print
// on that page, so tests check the size before they take an entry. The page must exist.
QList<Placed> placedOf(const QKPrintLayout &layout, int page, const QKPrintElement *element)
{
    QList<Placed> found;
    for (const Placed &placed : layout.pages().at(page).elements) {
        if (placed.element == element)
            found.append(placed);
    }
    return found;
}

class QKPrintLayoutTest : public PrintEngineTest
{
protected:
    // The default of 45 lines is more than one page holds, so tests get a split table unless they
    // remove lines.
    explicit QKPrintLayoutTest(int lines = 45)
        : PrintEngineTest(lines)
    {
        makeTemplate();
    }

    // The context is a member rather than a local, so it still exists while the test reads the
    // returned layout. The next call replaces it. Changes to the template or the invoice take
    // effect only in a layout made after them.
    QKPrintLayout layout()
    {
        context = std::make_unique<QKPrintContext>(setup(), QKPrintTemplateType::Invoice);
        return QKPrintLayout::make(*printTemplate, *context, QSizeF(595, 842));
    }

    // Returns null if the template has no customer block.
    const QKAddressElement *customer() const
    {
        for (const QKPrintElement *element : printTemplate->elements()) {
            const auto *address = qobject_cast<const QKAddressElement *>(element);
            if (address && address->addressType() == QKAddressElement::Customer)
                return address;
        }
        return nullptr;
    }

    std::unique_ptr<QKPrintContext> context;
};

// Follows one table over a page break: the rows, the repeated header row, the summary and the
// elements drawn below it.
TEST_F(QKPrintLayoutTest, LongInvoiceSplitsBetweenRowsWithItsHeaderRepeatedAndTheTotalsAfterTheLastRow)
{
    const QKPrintLayout pages = layout();
    ASSERT_EQ(pages.pageCount(), 2);
    const QList<Placed> first = placedOf(pages, 0, items);
    const QList<Placed> second = placedOf(pages, 1, items);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(first[0].slice.firstRow, 0);
    // Guards against a break that comes far too early; the exact number depends on the row height
    // and is left open.
    EXPECT_GT(first[0].slice.rowCount, 20);
    // The first slice starts at row 0, so its count is also the index of the next row: after 30
    // rows, page 2 starts with row 30.
    EXPECT_EQ(second[0].slice.firstRow, first[0].slice.rowCount) << "page 2 goes on with the next row";
    EXPECT_EQ(first[0].slice.rowCount + second[0].slice.rowCount, 45);
    EXPECT_TRUE(first[0].slice.showsHeader);
    EXPECT_TRUE(second[0].slice.showsHeader) << "the header row is repeated";
    EXPECT_FALSE(first[0].slice.showsSummary);
    EXPECT_TRUE(second[0].slice.showsSummary) << "the VAT summary follows the last row";
    EXPECT_DOUBLE_EQ(first[0].frame.top(), items->y());
    EXPECT_LE(first[0].frame.bottom(), pages.bodyBottom());
    EXPECT_DOUBLE_EQ(second[0].frame.top(), pages.bodyTop()) << "continued below the page header";
    EXPECT_GT(pages.bodyTop(), header->frame().bottom());
    EXPECT_LT(pages.bodyBottom(), footer->y());

    // Header and footer on both pages where they were drawn; the totals and the QR code after the
    // table's end on the last page, keeping their distance to it.
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(placedOf(pages, page, header).size(), 1);
        EXPECT_EQ(placedOf(pages, page, header)[0].frame, header->frame());
        ASSERT_EQ(placedOf(pages, page, footer).size(), 1);
        EXPECT_EQ(placedOf(pages, page, footer)[0].frame, footer->frame());
    }
    EXPECT_TRUE(placedOf(pages, 0, total).isEmpty());
    ASSERT_EQ(placedOf(pages, 1, total).size(), 1);
    ASSERT_EQ(placedOf(pages, 1, qrCode).size(), 1);
    const qreal tableEnd = second[0].frame.bottom();
    // The distance is measured from the designed bottom of the table. A total drawn 20 below it
    // must stand 20 below the point where the rows really end.
    EXPECT_DOUBLE_EQ(placedOf(pages, 1, total)[0].frame.top() - tableEnd, total->y() - items->frame().bottom());
    EXPECT_DOUBLE_EQ(placedOf(pages, 1, qrCode)[0].frame.top() - tableEnd, qrCode->y() - items->frame().bottom());
    // What stands above the table prints once.
    EXPECT_EQ(pages.pages().at(0).elements.size(), printTemplate->elements().size() - 4);
}

// The opposite case to the split: three rows leave part of the designed table empty, and nothing
// may move into that space.
TEST_F(QKPrintLayoutTest, TheTableAndWhatFollowsItStayInPlaceWhenTheRowsFit)
{
    QKInvoiceItem *first = invoice->items().first();
    // Lines are taken off the end, so the first one must remain; the assertion below confirms it.
    while (invoice->items().size() > 3)
        invoice->removeInvoiceItem(invoice->items().last());
    ASSERT_EQ(invoice->items().first(), first);
    const QKPrintLayout pages = layout();
    ASSERT_EQ(pages.pageCount(), 1);
    ASSERT_EQ(placedOf(pages, 0, items).size(), 1);
    EXPECT_EQ(placedOf(pages, 0, items)[0].slice.rowCount, 3);
    EXPECT_TRUE(placedOf(pages, 0, items)[0].slice.showsSummary);
    EXPECT_EQ(placedOf(pages, 0, total)[0].frame, total->frame()) << "a short table does not pull the totals up";
    // Drawing order is the template's.
    QList<const QKPrintElement *> order;
    for (const Placed &placed : pages.pages().at(0).elements)
        order.append(placed.element);
    QList<const QKPrintElement *> expected(printTemplate->elements().cbegin(), printTemplate->elements().cend());
    // Compares the whole list, so an element that is missing, doubled or out of order fails. The
    // order matters because later elements are painted over earlier ones.
    EXPECT_EQ(order, expected);
}

// Gives the customer more text than the designed block can hold and checks three effects: the
// block grows, the supplier beside it grows equally, and the rest of the page makes room.
TEST_F(QKPrintLayoutTest, AnAddressOfManyLinesGrowsBothPartiesAndMovesWhatLiesBelowDown)
{
    contact->setName(QStringLiteral("Stavební společnost Alfa Brno, obchodní a inženýrská s.r.o."));
    contact->setAddress(QStringLiteral(
        "Ing. Jana Nováková\nOddělení zásobování\nBudova C, 3. patro\nDlouhá 5\n602 00 Brno\nČeská republika"));
    const QKAddressElement *supplier = nullptr;
    const QKAddressElement *customer = nullptr;
    for (const QKPrintElement *element : printTemplate->elements()) {
        // The conditional picks the variable to assign to, so any address that is not the
        // supplier's ends up in customer.
        if (const auto *address = qobject_cast<const QKAddressElement *>(element))
            (address->addressType() == QKAddressElement::Supplier ? supplier : customer) = address;
    }
    ASSERT_TRUE(supplier && customer);
    const QKPrintLayout pages = layout();
    const QKAddressBlock *block = pages.addressBlock(customer);
    ASSERT_TRUE(block);
    // The title, the name over two lines, six lines of address, IČ and DIČ.
    ASSERT_EQ(block->lines().size(), 5u);
    EXPECT_EQ(block->lines().at(1).text.lineCount(), 2);
    EXPECT_EQ(block->lines().at(2).text.lineCount(), 6);
    ASSERT_GT(block->height(), customer->height()) << "the designed block is too small for these lines";

    const QRectF grownCustomer = placedOf(pages, 0, customer).at(0).frame;
    const QRectF grownSupplier = placedOf(pages, 0, supplier).at(0).frame;
    EXPECT_EQ(grownCustomer.topLeft(), customer->frame().topLeft());
    EXPECT_GE(grownCustomer.height() + 0.01, block->height());
    // The supplier's own text has not changed; its block takes over the height of its neighbour
    // and keeps its position and width.
    EXPECT_EQ(grownSupplier, QRectF(supplier->frame().topLeft(), QSizeF(supplier->width(), grownCustomer.height())))
        << "the parties keep one height";
    // Everything drawn below the parties keeps its distance to them; the header and footer, and
    // what stands above, stay.
    const qreal growth = grownCustomer.height() - customer->height();
    // With a growth of 30, an element drawn at 300 must start at 330. The shift is checked on the
    // first page only, since a part that continues on a later page starts at the top of the body.
    for (const QKPrintElement *element : printTemplate->elements()) {
        if (element == supplier || element == customer)
            continue;
        for (int page = 0; page < pages.pageCount(); ++page) {
            for (const Placed &placed : placedOf(pages, page, element)) {
                const std::string name = element->elementClass().className().toStdString();
                if (element == header || element == footer || element->y() < customer->y()) {
                    EXPECT_EQ(placed.frame, element->frame()) << name;
                } else if (page == 0) {
                    EXPECT_DOUBLE_EQ(placed.frame.top(), element->y() + growth) << name;
                }
            }
        }
    }
}

// Without a table nothing can be split, so elements that no longer fit have to move to the next
// page as they are.
TEST_F(QKPrintLayoutTest, WithoutATableWhatAGrownAddressPushesPastTheFooterGoesToTheNextPage)
{
    printTemplate->removeElement(items);
    // Eight lines make the customer block outgrow its frame. The two elements below are moved down
    // by 270 so that this growth is enough to push them past the body.
    contact->setAddress(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    // The totals drawn just above the footer.
    for (QKPrintElement *element : {static_cast<QKPrintElement *>(qrCode), static_cast<QKPrintElement *>(total)})
        element->setY(element->y() + 270);
    const QKPrintLayout pages = layout();
    ASSERT_EQ(pages.pageCount(), 2);
    const QList<Placed> moved = placedOf(pages, 1, total);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_LE(placedOf(pages, 0, customer()).at(0).frame.bottom(), pages.bodyBottom());
    ASSERT_EQ(placedOf(pages, 1, qrCode).size(), 1);
    // The moved block keeps its own arrangement below the header of the second page; the footer
    // stands on both.
    EXPECT_DOUBLE_EQ(moved[0].frame.top() - placedOf(pages, 1, qrCode)[0].frame.top(), total->y() - qrCode->y());
    EXPECT_GE(placedOf(pages, 1, qrCode)[0].frame.top(), pages.bodyTop());
    EXPECT_EQ(placedOf(pages, 1, footer).size(), 1);
    EXPECT_TRUE(placedOf(pages, 0, total).isEmpty());
    // What still fits stays on the first page, moved down.
    const QKPrintElement *line = nullptr;
    // Keeps the last line element of the template, as each match replaces the one before.
    for (const QKPrintElement *element : printTemplate->elements())
        line = qobject_cast<const QKLineElement *>(element) ? element : line;
    ASSERT_EQ(placedOf(pages, 0, line).size(), 1);
    EXPECT_GT(placedOf(pages, 0, line).at(0).frame.top(), line->y());
}

// Whatever the length: every row once and in order, no slice past the body, the summary once
// at the end, the elements below the table after it on the last page and above the footer.
class QKPrintLayoutLengthTest : public QKPrintLayoutTest, public ::testing::WithParamInterface<int>
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so it can already be used
    // here as the number of invoice lines.
    QKPrintLayoutLengthTest()
        : QKPrintLayoutTest(GetParam())
    { }
};

// Walks the pages in order and carries the expected next row along, so a lost, repeated or swapped
// row shows up at the slice where it happens.
TEST_P(QKPrintLayoutLengthTest, RowsFlowOverPagesWithoutLossOrOverlap)
{
    const QKPrintLayout pages = layout();
    int nextRow = 0;
    int summaries = 0;
    int lastTablePage = -1;
    qreal tableEnd = 0;
    for (int page = 0; page < pages.pageCount(); ++page) {
        for (const Placed &placed : placedOf(pages, page, items)) {
            EXPECT_EQ(placed.slice.firstRow, nextRow) << "page " << page;
            nextRow += placed.slice.rowCount;
            EXPECT_LE(placed.frame.bottom(), pages.bodyBottom() + 0.01) << "page " << page;
            // A slice has to carry something. One without rows is allowed if it brings the
            // summary, which may find no room below the last row, or if the invoice has no lines
            // and only the empty table prints.
            EXPECT_TRUE(placed.slice.rowCount > 0 || placed.slice.showsSummary || GetParam() == 0);
            summaries += placed.slice.showsSummary ? 1 : 0;
            lastTablePage = page;
            tableEnd = placed.frame.bottom();
        }
    }
    EXPECT_EQ(nextRow, GetParam());
    EXPECT_EQ(summaries, GetParam() > 0 ? 1 : 0) << "an invoice without lines has no rates to sum up";
    ASSERT_EQ(placedOf(pages, pages.pageCount() - 1, total).size(), 1);
    const QRectF totalFrame = placedOf(pages, pages.pageCount() - 1, total)[0].frame;
    const QRectF qrFrame = placedOf(pages, pages.pageCount() - 1, qrCode)[0].frame;
    EXPECT_LE(qMax(totalFrame.bottom(), qrFrame.bottom()), footer->y());
    // Two endings are valid. Either the block follows the table on the same page and must start
    // below it, or it did not fit and stands alone on the page directly after.
    if (lastTablePage == pages.pageCount() - 1)
        EXPECT_GE(qrFrame.top(), tableEnd);
    else
        EXPECT_EQ(lastTablePage, pages.pageCount() - 2) << "the block moves only to the page after the table";
    // No page is empty of content other than header and footer.
    for (int page = 0; page < pages.pageCount(); ++page)
        EXPECT_GT(pages.pages().at(page).elements.size(), 2) << "page " << page;
}

// 0 and 1 are the smallest tables. From 28 to 31 the length rises row by row, so neighbouring
// lengths with different page ends are covered, and 60 and 150 run over more pages.
INSTANTIATE_TEST_SUITE_P(Lengths, QKPrintLayoutLengthTest, ::testing::Values(0, 1, 12, 28, 29, 30, 31, 60, 150));

} // namespace

// Without a band height the body starts a fixed gap below the header; with one, the band alone
// sets the limit, measured from the edge of the paper.
TEST_F(QKPrintLayoutTest, ABandHeightKeepsThatRoomFromThePaperEdge)
{
    // Made and read before the heights are set, to record the automatic limit first.
    const QKPrintLayout automatic = layout();
    EXPECT_DOUBLE_EQ(automatic.bodyTop(), header->frame().bottom() + QKPrintLayout::FlowGap);
    header->setBandHeight(120);
    footer->setBandHeight(90);
    const QKPrintLayout banded = layout();
    EXPECT_DOUBLE_EQ(banded.bodyTop(), 120);
    // 842 - 90 = 752 is the lowest point the table may reach, wherever the footer itself is drawn.
    EXPECT_DOUBLE_EQ(banded.bodyBottom(), 842 - 90);
    const QList<Placed> second = placedOf(banded, 1, items);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_DOUBLE_EQ(second[0].frame.top(), 120) << "the continued table starts below the band";
}

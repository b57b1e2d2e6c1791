#include "FimboCore/printing/layout/QKPrintLayout.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool repeatsOnEveryPage(const QKPrintElement *element)
{
    return qobject_cast<const QKHeaderElement *>(element) || qobject_cast<const QKFooterElement *>(element);
}

// What stretches with an address block it frames: boxes and vertical rules. Anything else
// beside the block keeps its size.
bool growsWithAddress(const QKPrintElement *element)
{
    if (qobject_cast<const QKAddressElement *>(element) || qobject_cast<const QKBoxElement *>(element))
        return true;
    const auto *line = qobject_cast<const QKLineElement *>(element);
    return line && line->isVertical();
}

using Frames = std::map<const QKPrintElement *, QRectF>;

// Where one page shows rows of the flow.
struct FlowPart
{
    int page;
    QRectF frame;
    QKPrintLayout::TableSlice slice;
};

// The rows of the flow, page by page, from its designed place down to `limit` and from
// `bodyTop` on every later page; the summary goes under the last rows or opens a page of its own.
QList<FlowPart> flowParts(const QKItemsTableLayout &table, const QRectF &designed, qreal bodyTop, qreal limit)
{
    QList<FlowPart> parts;
    const qreal summaryHeight = table.summaryHeight();
    const int rowCount = table.rowCount();
    int page = 0;
    int row = 0;
    qreal top = designed.top();
    while (true) {
        QKPrintLayout::TableSlice slice;
        slice.firstRow = row;
        qreal y = top + table.header().height;
        while (row < rowCount) {
            const qreal height = table.rows().at(size_t(row)).height;
            if (y + height > limit) {
                if (row > slice.firstRow || top > bodyTop + 0.5)
                    break;
                // A row taller than a whole page goes alone on its page rather than nowhere.
            }
            y += height;
            ++row;
        }
        slice.rowCount = row - slice.firstRow;
        if (row == rowCount && table.hasSummary() && y + summaryHeight > limit && slice.rowCount > 1) {
            // The last row goes over with the summary, which then never stands under a bare
            // header or alone on its page.
            --row;
            --slice.rowCount;
            y -= table.rows().at(size_t(row)).height;
        }
        const bool done = row == rowCount;
        if (slice.rowCount > 0 || (done && rowCount == 0)) {
            const bool summaryFits = done && (!table.hasSummary() || y + summaryHeight <= limit);
            if (summaryFits && table.hasSummary()) {
                slice.showsSummary = true;
                y += summaryHeight;
            }
            parts.append({page, QRectF(designed.left(), top, designed.width(), y - top), slice});
            if (summaryFits)
                break;
            if (done) {
                // The summary does not fit below the last rows: it opens the next page.
                QKPrintLayout::TableSlice summary;
                summary.firstRow = row;
                summary.showsHeader = false;
                summary.showsSummary = true;
                parts.append({page + 1, QRectF(designed.left(), bodyTop, designed.width(), summaryHeight), summary});
                break;
            }
        }
        ++page;
        top = bodyTop;
    }
    return parts;
}

// The elements below the flow, which follow its end as one block.
struct BlockBelow
{
    QList<const QKPrintElement *> elements;
    qreal top;
    qreal bottom;
    // Whether address blocks above have moved the block from where it was drawn.
    bool grown;
};

BlockBelow blockBelow(const QList<QKPrintElement *> &elements, const Frames &frames, const Frames &designed,
    const QKPrintElement *flow, qreal flowBottom, qreal pageHeight)
{
    BlockBelow below {{}, pageHeight, 0, false};
    for (const QKPrintElement *element : elements) {
        if (element == flow || repeatsOnEveryPage(element))
            continue;
        const QRectF frame = frames.at(element);
        if (frame.top() >= flowBottom - 0.5) {
            below.elements.append(element);
            below.top = qMin(below.top, frame.top());
            below.bottom = qMax(below.bottom, frame.bottom());
            below.grown = below.grown || frame.top() > designed.at(element).top() + 0.01;
        }
    }
    return below;
}

// Fields that print nothing give up their room. A stack is a run of field elements in one
// column, each starting where the one above ends (the built-in templates' blocks of titles and
// values, the totals): its printing fields move up over the empty ones. What belongs below the
// stack moves up along (a rule and the sum under the totals, the rest of a box that frames it),
// a box that frames only empty fields is left out, and what lies below the block, beside it
// or not, moves up by as much as the block's tallest column shrank. In a template of the
// account's own, which its user placed element by element, only the stacks close up: nothing
// else moves and every box stays.
struct ClosedUp
{
    Frames frames;
    QSet<const QKPrintElement *> hidden;
};

bool isDecoration(const QKPrintElement *element)
{
    return qobject_cast<const QKBoxElement *>(element) || qobject_cast<const QKLineElement *>(element);
}

bool near(qreal a, qreal b)
{
    return std::abs(a - b) <= 0.5;
}

bool holds(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5
        && inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

bool inColumn(const QRectF &frame, const QRectF &column)
{
    return frame.left() >= column.left() - 0.5 && frame.right() <= column.right() + 0.5;
}

using Stack = QList<const QKPrintElement *>;

// A stack once its printing fields have moved up: where it was drawn and how far its bottom moved.
struct ClosedStack
{
    QRectF rect;
    qreal removed = 0;
};

// A block: a stack with what belongs to it, and how far its bottom moves up.
struct Block
{
    QRectF rect;
    qreal shrink = 0;
    const QKPrintElement *box = nullptr;
    bool allEmpty = false;
    // Where the box's bottom goes: below what it still holds, by no more than its padding.
    qreal boxBottom = 0;
};

// Blocks side by side, which shrink as one.
struct Band
{
    qreal top;
    qreal bottom;
    qreal newBottom;
    QList<Block> blocks;
};

// How far an element whose top is at `y` moves up: by what every band above it gave up.
qreal shiftUpBelow(const QList<Band> &bands, qreal y)
{
    qreal by = 0;
    for (const Band &band : bands)
        if (y >= band.bottom - 0.5)
            by += band.bottom - band.newBottom;
    return by;
}

// One template's elements closing up, step by step. Frames are read as drawn (`frame()`) and
// written to the result; what has moved once is not moved again as part of another block.
class CloseUp
{
public:
    CloseUp(const QList<QKPrintElement *> &elements, const QKPrintContext &context);

    bool hasEmptyFields() const { return !m_empty.isEmpty(); }
    QList<Stack> stacks();
    ClosedStack closeStack(const Stack &stack);
    Block blockOf(const Stack &stack, const ClosedStack &closed);
    void closeBands(QList<Block> blocks);
    ClosedUp take() { return std::move(m_result); }

private:
    const QKPrintElement *boxOf(const Stack &stack, const QRectF &stackRect) const;
    QList<const QKPrintElement *> followersOf(const QKPrintElement *box, const QRectF &stackRect, QRectF &rect) const;
    void moveFollowers(Block &block, const QList<const QKPrintElement *> &followers, qreal removed);
    void hideRuleHeading(const QRectF &column, const QRectF &stackRect);
    void fitBox(Block &block, const ClosedStack &closed, const QList<const QKPrintElement *> &followers);
    QList<Band> bandsOf(QList<Block> blocks) const;
    void holdBandOpen(Band &band) const;
    void keepBoxesOneHeight(const Band &band);

    ClosedUp m_result;
    QList<const QKPrintElement *> m_placed; // all but headers and footers
    QList<const QKContextFieldElement *> m_fields;
    QSet<const QKPrintElement *> m_empty;
    QSet<const QKPrintElement *> m_moved;
};

CloseUp::CloseUp(const QList<QKPrintElement *> &elements, const QKPrintContext &context)
{
    for (const QKPrintElement *element : elements) {
        m_result.frames.emplace(element, element->frame());
        if (repeatsOnEveryPage(element))
            continue;
        m_placed.append(element);
        if (const auto *field = qobject_cast<const QKContextFieldElement *>(element)) {
            m_fields.append(field);
            if (!field->field() || context.printedFieldText(*field->field()).isEmpty())
                m_empty.insert(element);
        }
    }
}

// The stacks, each from the top down.
QList<Stack> CloseUp::stacks()
{
    std::sort(m_fields.begin(), m_fields.end(), [](const QKPrintElement *a, const QKPrintElement *b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    QList<Stack> stacks;
    QSet<const QKPrintElement *> stacked;
    for (const QKContextFieldElement *field : std::as_const(m_fields)) {
        if (stacked.contains(field))
            continue;
        Stack stack {field};
        stacked.insert(field);
        for (const QKContextFieldElement *next : std::as_const(m_fields)) {
            const QRectF last = stack.last()->frame();
            if (!stacked.contains(next) && near(next->x(), last.x()) && near(next->width(), last.width())
                && near(next->y(), last.bottom())) {
                stack.append(next);
                stacked.insert(next);
            }
        }
        // Full stacks too: a box beside one that shrinks may have room to give up.
        stacks.append(stack);
    }
    return stacks;
}

// The stack's printing fields move up over its empty ones, which are left out.
ClosedStack CloseUp::closeStack(const Stack &stack)
{
    ClosedStack closed;
    for (const QKPrintElement *member : stack) {
        QRectF &frame = m_result.frames.at(member);
        closed.rect = closed.rect.united(member->frame());
        frame.translate(0, -closed.removed);
        if (m_empty.contains(member)) {
            closed.removed += member->height();
            m_result.hidden.insert(member);
        }
        m_moved.insert(member);
    }
    return closed;
}

Block CloseUp::blockOf(const Stack &stack, const ClosedStack &closed)
{
    Block block;
    block.shrink = closed.removed;
    block.allEmpty = near(closed.removed, closed.rect.height());
    block.box = boxOf(stack, closed.rect);
    QRectF rect = closed.rect;
    const QList<const QKPrintElement *> followers = followersOf(block.box, closed.rect, rect);
    moveFollowers(block, followers, closed.removed);
    if (block.allEmpty)
        hideRuleHeading(block.box ? block.box->frame() : closed.rect, closed.rect);
    if (block.box) {
        rect = rect.united(block.box->frame());
        fitBox(block, closed, followers);
    }
    block.rect = rect;
    return block;
}

// The smallest box that frames the stack and no other field.
const QKPrintElement *CloseUp::boxOf(const Stack &stack, const QRectF &stackRect) const
{
    const QKPrintElement *box = nullptr;
    for (const QKPrintElement *element : m_placed) {
        if (!qobject_cast<const QKBoxElement *>(element) || !holds(element->frame(), stackRect))
            continue;
        bool framesOthers = false;
        // Fields below the stack in its box follow it (the sum under the totals).
        for (const QKContextFieldElement *field : m_fields)
            framesOthers = framesOthers
                || (!stack.contains(field) && !m_empty.contains(field) && field->y() < stackRect.bottom() - 0.5
                    && holds(element->frame(), field->frame()));
        if (framesOthers)
            continue;
        if (!box || holds(box->frame(), element->frame()))
            box = element;
    }
    return box;
}

// What follows the stack closely in its column: a rule, the sum and its tint; inside a box, all
// of the box below the stack. `rect` grows to take them in.
QList<const QKPrintElement *> CloseUp::followersOf(
    const QKPrintElement *box, const QRectF &stackRect, QRectF &rect) const
{
    const QRectF column = box ? box->frame() : stackRect;
    QList<const QKPrintElement *> followers;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const QKPrintElement *element : m_placed) {
            if (m_moved.contains(element) || element == box || followers.contains(element))
                continue;
            const QRectF frame = element->frame();
            const bool inBox = box && holds(box->frame(), frame);
            if (inColumn(frame, column) && frame.top() >= stackRect.bottom() - 0.5
                && (inBox || (!box && frame.top() <= rect.bottom() + 8))) {
                followers.append(element);
                rect = rect.united(frame);
                grew = true;
            }
        }
    }
    return followers;
}

// The followers move up with the stack; one that prints something keeps the block.
void CloseUp::moveFollowers(Block &block, const QList<const QKPrintElement *> &followers, qreal removed)
{
    for (const QKPrintElement *follower : followers) {
        m_result.frames.at(follower).translate(0, -removed);
        m_moved.insert(follower);
        if (!qobject_cast<const QKContextFieldElement *>(follower) && !isDecoration(follower))
            block.allEmpty = false;
        else if (const auto *field = qobject_cast<const QKContextFieldElement *>(follower))
            block.allEmpty = block.allEmpty && m_empty.contains(field);
    }
}

// The rule that heads a column of nothing.
void CloseUp::hideRuleHeading(const QRectF &column, const QRectF &stackRect)
{
    for (const QKPrintElement *element : std::as_const(m_placed)) {
        const auto *line = qobject_cast<const QKLineElement *>(element);
        const QRectF frame = element->frame();
        if (line && !line->isVertical() && inColumn(frame, column) && frame.bottom() <= stackRect.top() + 0.5
            && frame.bottom() >= stackRect.top() - 8)
            m_result.hidden.insert(element);
    }
}

// The box ends below what it still holds, keeping its padding; around nothing it is left out
// with its rules.
void CloseUp::fitBox(Block &block, const ClosedStack &closed, const QList<const QKPrintElement *> &followers)
{
    m_moved.insert(block.box);
    const QRectF boxFrame = block.box->frame();
    for (const QKPrintElement *element : std::as_const(m_placed)) {
        if (element != block.box && holds(boxFrame, element->frame()) && !isDecoration(element)
            && !m_empty.contains(element))
            block.allEmpty = false;
    }
    const QRectF &stackRect = closed.rect;
    qreal contentBottom = stackRect.bottom();
    qreal movedContentBottom = stackRect.bottom() - closed.removed;
    for (const QKPrintElement *follower : followers) {
        if (!isDecoration(follower)) {
            contentBottom = qMax(contentBottom, follower->frame().bottom());
            movedContentBottom = qMax(movedContentBottom, m_result.frames.at(follower).bottom());
        }
    }
    block.boxBottom = movedContentBottom
        + qMax<qreal>(0, qMin(stackRect.top() - boxFrame.top(), boxFrame.bottom() - contentBottom));
    if (block.allEmpty) {
        m_result.hidden.insert(block.box);
        for (const QKPrintElement *follower : followers)
            m_result.hidden.insert(follower);
    }
}

// Blocks side by side shrink as one band: by what its tallest part still needs. Whatever else
// stands in the band's height holds it open. Everything below a band moves up by what it gave up.
void CloseUp::closeBands(QList<Block> blocks)
{
    QList<Band> bands = bandsOf(std::move(blocks));
    for (Band &band : bands) {
        holdBandOpen(band);
        keepBoxesOneHeight(band);
    }
    // What moved with a band also moves with every band above it.
    for (const QKPrintElement *element : std::as_const(m_placed))
        m_result.frames.at(element).translate(0, -shiftUpBelow(bands, element->y()));
}

QList<Band> CloseUp::bandsOf(QList<Block> blocks) const
{
    std::sort(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.rect.top() < b.rect.top(); });
    QList<Band> bands;
    for (const Block &block : std::as_const(blocks)) {
        qreal newBottom = block.rect.bottom() - block.shrink;
        if (block.box)
            newBottom = m_result.hidden.contains(block.box) ? block.rect.top() : block.boxBottom;
        if (!bands.isEmpty() && block.rect.top() < bands.last().bottom - 0.5) {
            Band &band = bands.last();
            band.bottom = qMax(band.bottom, block.rect.bottom());
            band.newBottom = qMax(band.newBottom, newBottom);
            band.blocks.append(block);
        } else {
            bands.append({block.rect.top(), block.rect.bottom(), newBottom, {block}});
        }
    }
    return bands;
}

void CloseUp::holdBandOpen(Band &band) const
{
    for (const QKPrintElement *element : m_placed) {
        const QRectF frame = element->frame();
        if (!m_moved.contains(element) && frame.top() < band.bottom - 0.5 && frame.bottom() > band.top + 0.5)
            band.newBottom = qMax(band.newBottom, qMin(frame.bottom(), band.bottom));
    }
}

// Boxes side by side that ended on one line still do, around the taller content.
void CloseUp::keepBoxesOneHeight(const Band &band)
{
    for (const Block &block : band.blocks) {
        if (!block.box || m_result.hidden.contains(block.box))
            continue;
        qreal bottom = block.boxBottom;
        for (const Block &other : band.blocks) {
            if (other.box && !m_result.hidden.contains(other.box) && near(other.rect.bottom(), block.rect.bottom()))
                bottom = qMax(bottom, other.boxBottom);
        }
        m_result.frames.at(block.box).setBottom(bottom);
    }
}

ClosedUp closedUp(const QList<QKPrintElement *> &elements, const QKPrintContext &context, bool reflows)
{
    CloseUp closeUp(elements, context);
    if (!closeUp.hasEmptyFields())
        return closeUp.take();
    QList<Block> blocks;
    // One stack after another: what an earlier block took along stays where it went.
    for (const Stack &stack : closeUp.stacks()) {
        const ClosedStack closed = closeUp.closeStack(stack);
        if (reflows)
            blocks.append(closeUp.blockOf(stack, closed));
    }
    if (reflows)
        closeUp.closeBands(std::move(blocks));
    return closeUp.take();
}

} // namespace

const QKItemsTableLayout *QKPrintLayout::table(const QKPrintElement *element) const
{
    auto it = m_tables.find(element);
    return it == m_tables.end() ? nullptr : it->second.get();
}

const QKAddressBlock *QKPrintLayout::addressBlock(const QKPrintElement *element) const
{
    auto it = m_addressBlocks.find(element);
    return it == m_addressBlocks.end() ? nullptr : it->second.get();
}

std::map<const QKPrintElement *, QRectF> QKPrintLayout::grownFrames(
    const QList<QKPrintElement *> &elements, const QKPrintContext &context)
{
    struct Need
    {
        qreal top;
        qreal bottom;
        qreal neededBottom;
    };
    QList<Need> needs;
    for (const QKPrintElement *element : elements) {
        const auto *address = qobject_cast<const QKAddressElement *>(element);
        if (!address)
            continue;
        auto block = std::make_shared<const QKAddressBlock>(*address, context);
        const QRectF frame = m_designed.at(element);
        if (!repeatsOnEveryPage(element))
            needs.append({frame.top(), frame.bottom(), frame.top() + block->height()});
        m_addressBlocks.emplace(element, std::move(block));
    }

    // Blocks side by side (the two parties) grow as one band, by what the tallest needs, so
    // that they and their boxes keep one height.
    struct Band
    {
        qreal bottom;
        qreal growth;
    };
    QList<Band> bands;
    std::sort(needs.begin(), needs.end(), [](const Need &a, const Need &b) { return a.top < b.top; });
    for (const Need &need : std::as_const(needs)) {
        if (!bands.isEmpty() && need.top < bands.last().bottom - 0.5) {
            Band &band = bands.last();
            const qreal neededBottom = qMax(band.bottom + band.growth, need.neededBottom);
            band.bottom = qMax(band.bottom, need.bottom);
            band.growth = qMax<qreal>(0, neededBottom - band.bottom);
        } else {
            bands.append({need.bottom, qMax<qreal>(0, need.neededBottom - need.bottom)});
        }
    }
    // How far an edge at `y` of the designed page moves down: by every band that ends above it.
    const auto shift = [&bands](qreal y) {
        qreal by = 0;
        for (const Band &band : std::as_const(bands)) {
            if (band.bottom <= y + 0.5)
                by += band.growth;
        }
        return by;
    };

    std::map<const QKPrintElement *, QRectF> frames;
    for (const QKPrintElement *element : elements) {
        QRectF frame = m_designed.at(element);
        if (!repeatsOnEveryPage(element)) {
            const qreal top = frame.top() + shift(frame.top());
            const qreal bottom
                = growsWithAddress(element) ? frame.bottom() + shift(frame.bottom()) : top + frame.height();
            frame = QRectF(frame.left(), top, frame.width(), bottom - top);
        }
        frames.emplace(element, frame);
    }
    return frames;
}

QKPrintLayout QKPrintLayout::make(const QKPrintTemplate &printTemplate, const QKPrintContext &context, QSizeF pageSize)
{
    QKPrintLayout layout;
    layout.m_pageSize = pageSize;
    const ClosedUp closed = closedUp(printTemplate.elements(), context, printTemplate.isBuiltIn());
    QList<QKPrintElement *> elements;
    for (QKPrintElement *element : printTemplate.elements())
        if (!closed.hidden.contains(element))
            elements.append(element);
    layout.m_designed = closed.frames;
    layout.measureBody(elements);
    const Frames frames = layout.grownFrames(elements, context);
    const QKContextItemsElement *flow = layout.measureTables(elements, context, frames);
    layout.m_pages.append(Page());
    if (flow)
        layout.placeWithFlow(elements, frames, flow);
    else
        layout.placeWithoutFlow(elements, frames);
    return layout;
}

void QKPrintLayout::measureBody(const QList<QKPrintElement *> &elements)
{
    // The body of the later pages: between the headers in the upper half and the footers in
    // the lower half of the page.
    const qreal pageHeight = m_pageSize.height();
    qreal bodyTop = DefaultMargin;
    qreal bodyBottom = pageHeight - DefaultMargin;
    for (const QKPrintElement *element : elements) {
        if (!repeatsOnEveryPage(element))
            continue;
        const QRectF frame = element->frame();
        const qreal band = element->property("bandHeight").toDouble();
        if (frame.center().y() < pageHeight / 2)
            bodyTop = qMax(bodyTop, band > 0 ? band : frame.bottom() + FlowGap);
        else
            bodyBottom = qMin(bodyBottom, band > 0 ? pageHeight - band : frame.top() - FlowGap);
    }
    if (bodyBottom - bodyTop < pageHeight / 4) {
        // Headers and footers that leave no room are drawn, but the flow ignores them.
        bodyTop = DefaultMargin;
        bodyBottom = pageHeight - DefaultMargin;
    }
    m_bodyTop = bodyTop;
    m_bodyBottom = bodyBottom;
}

const QKContextItemsElement *QKPrintLayout::measureTables(
    const QList<QKPrintElement *> &elements, const QKPrintContext &context, const Frames &frames)
{
    // The flow: the topmost items table.
    const QKContextItemsElement *flow = nullptr;
    for (const QKPrintElement *element : elements) {
        if (const auto *items = qobject_cast<const QKContextItemsElement *>(element)) {
            m_tables.emplace(element, std::make_shared<const QKItemsTableLayout>(*items, context));
            if (!flow || frames.at(items).top() < frames.at(flow).top())
                flow = items;
        }
    }
    return flow;
}

void QKPrintLayout::placeWithoutFlow(const QList<QKPrintElement *> &elements, const Frames &frames)
{
    // What the grown address blocks moved down past the footers goes to the next page,
    // with everything below it, as one block.
    const qreal pageHeight = m_pageSize.height();
    qreal movedTop = pageHeight;
    for (const QKPrintElement *element : elements) {
        const QRectF frame = frames.at(element);
        if (!repeatsOnEveryPage(element) && frame.top() > m_designed.at(element).top() + 0.01
            && frame.bottom() > m_bodyBottom)
            movedTop = qMin(movedTop, frame.top());
    }
    const bool overflows = movedTop < pageHeight;
    if (overflows)
        m_pages.append(Page());
    for (const QKPrintElement *element : elements) {
        const QRectF frame = frames.at(element);
        if (repeatsOnEveryPage(element)) {
            for (Page &each : m_pages)
                each.elements.append({element, frame, {}});
        } else if (overflows && frame.top() >= movedTop - 0.01) {
            m_pages[1].elements.append({element, frame.translated(0, m_bodyTop - movedTop), {}});
        } else {
            m_pages[0].elements.append({element, frame, {}});
        }
    }
}

void QKPrintLayout::placeWithFlow(
    const QList<QKPrintElement *> &elements, const Frames &frames, const QKContextItemsElement *flow)
{
    const QRectF designed = frames.at(flow);
    const QList<FlowPart> parts = flowParts(*table(flow), designed, m_bodyTop, m_bodyBottom);
    const FlowPart &last = parts.last();
    int endPage = last.page;
    // On the page it was designed for, the table keeps at least its designed height.
    const qreal flowEnd = endPage == 0 ? qMax(last.frame.bottom(), designed.bottom()) : last.frame.bottom();

    const BlockBelow below = blockBelow(elements, frames, m_designed, flow, designed.bottom(), m_pageSize.height());
    qreal offset = flowEnd - designed.bottom();
    if (!below.elements.isEmpty() && (endPage > 0 || offset > 0.01 || below.grown)
        && below.bottom + offset > m_bodyBottom) {
        // The block moves whole to the top of the next page's body.
        ++endPage;
        offset = m_bodyTop - below.top;
    }
    while (m_pages.size() <= endPage)
        m_pages.append(Page());

    // Drawing order stays the template's on every page.
    for (const QKPrintElement *element : elements) {
        if (repeatsOnEveryPage(element)) {
            for (Page &each : m_pages)
                each.elements.append({element, element->frame(), {}});
        } else if (element == flow) {
            for (const FlowPart &part : parts)
                m_pages[part.page].elements.append({element, part.frame, part.slice});
        } else if (below.elements.contains(element)) {
            m_pages[endPage].elements.append({element, frames.at(element).translated(0, offset), {}});
        } else {
            TableSlice all;
            all.rowCount = table(element) ? table(element)->rowCount() : 0;
            all.showsSummary = table(element) && table(element)->hasSummary();
            m_pages[0].elements.append({element, frames.at(element), all});
        }
    }
}

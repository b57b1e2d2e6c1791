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

ClosedUp closedUp(const QList<QKPrintElement *> &elements, const QKPrintContext &context, bool reflows)
{
    ClosedUp result;
    QList<const QKPrintElement *> placed; // all but headers and footers
    QList<const QKContextFieldElement *> fields;
    QSet<const QKPrintElement *> empty;
    for (const QKPrintElement *element : elements) {
        result.frames.emplace(element, element->frame());
        if (repeatsOnEveryPage(element))
            continue;
        placed.append(element);
        if (const auto *field = qobject_cast<const QKContextFieldElement *>(element)) {
            fields.append(field);
            if (!field->field() || context.printedFieldText(*field->field()).isEmpty())
                empty.insert(element);
        }
    }
    if (empty.isEmpty())
        return result;

    // The stacks, each from the top down.
    std::sort(fields.begin(), fields.end(), [](const QKPrintElement *a, const QKPrintElement *b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    QList<QList<const QKPrintElement *>> stacks;
    QSet<const QKPrintElement *> stacked;
    for (const QKContextFieldElement *field : std::as_const(fields)) {
        if (stacked.contains(field))
            continue;
        QList<const QKPrintElement *> stack {field};
        stacked.insert(field);
        for (const QKContextFieldElement *next : std::as_const(fields)) {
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
    QList<Block> blocks;
    QSet<const QKPrintElement *> moved;
    for (const QList<const QKPrintElement *> &stack : std::as_const(stacks)) {
        QRectF stackRect;
        qreal removed = 0;
        for (const QKPrintElement *member : stack) {
            QRectF &frame = result.frames.at(member);
            stackRect = stackRect.united(member->frame());
            frame.translate(0, -removed);
            if (empty.contains(member)) {
                removed += member->height();
                result.hidden.insert(member);
            }
            moved.insert(member);
        }
        if (!reflows)
            continue;
        Block block;
        block.shrink = removed;
        block.allEmpty = near(removed, stackRect.height());
        // The smallest box that frames the stack and no other field.
        for (const QKPrintElement *element : std::as_const(placed)) {
            if (!qobject_cast<const QKBoxElement *>(element) || !holds(element->frame(), stackRect))
                continue;
            bool framesOthers = false;
            // Fields below the stack in its box follow it (the sum under the totals).
            for (const QKContextFieldElement *field : std::as_const(fields))
                framesOthers = framesOthers
                    || (!stack.contains(field) && !empty.contains(field) && field->y() < stackRect.bottom() - 0.5
                        && holds(element->frame(), field->frame()));
            if (framesOthers)
                continue;
            if (!block.box || holds(block.box->frame(), element->frame()))
                block.box = element;
        }
        // What follows the stack closely in its column: a rule, the sum and its tint; inside a
        // box, all of the box below the stack.
        QRectF rect = stackRect;
        const QRectF column = block.box ? block.box->frame() : stackRect;
        QList<const QKPrintElement *> followers;
        bool grew = true;
        while (grew) {
            grew = false;
            for (const QKPrintElement *element : std::as_const(placed)) {
                if (moved.contains(element) || element == block.box || followers.contains(element))
                    continue;
                const QRectF frame = element->frame();
                const bool inColumn = frame.left() >= column.left() - 0.5 && frame.right() <= column.right() + 0.5;
                const bool inBox = block.box && holds(block.box->frame(), frame);
                if (inColumn && frame.top() >= stackRect.bottom() - 0.5
                    && (inBox || (!block.box && frame.top() <= rect.bottom() + 8))) {
                    followers.append(element);
                    rect = rect.united(frame);
                    grew = true;
                }
            }
        }
        for (const QKPrintElement *follower : std::as_const(followers)) {
            result.frames.at(follower).translate(0, -removed);
            moved.insert(follower);
            if (!qobject_cast<const QKContextFieldElement *>(follower) && !isDecoration(follower))
                block.allEmpty = false;
            else if (const auto *field = qobject_cast<const QKContextFieldElement *>(follower))
                block.allEmpty = block.allEmpty && empty.contains(field);
        }
        if (block.allEmpty) {
            // The rule that heads a column of nothing.
            for (const QKPrintElement *element : std::as_const(placed)) {
                const auto *line = qobject_cast<const QKLineElement *>(element);
                const QRectF frame = element->frame();
                if (line && !line->isVertical() && frame.left() >= column.left() - 0.5
                    && frame.right() <= column.right() + 0.5 && frame.bottom() <= stackRect.top() + 0.5
                    && frame.bottom() >= stackRect.top() - 8)
                    result.hidden.insert(element);
            }
        }
        if (block.box) {
            rect = rect.united(block.box->frame());
            moved.insert(block.box);
            for (const QKPrintElement *element : std::as_const(placed)) {
                if (element != block.box && holds(block.box->frame(), element->frame()) && !isDecoration(element)
                    && !empty.contains(element))
                    block.allEmpty = false;
            }
            qreal contentBottom = stackRect.bottom();
            qreal movedContentBottom = stackRect.bottom() - removed;
            for (const QKPrintElement *follower : std::as_const(followers)) {
                if (!isDecoration(follower)) {
                    contentBottom = qMax(contentBottom, follower->frame().bottom());
                    movedContentBottom = qMax(movedContentBottom, result.frames.at(follower).bottom());
                }
            }
            const QRectF boxFrame = block.box->frame();
            block.boxBottom = movedContentBottom
                + qMax<qreal>(0, qMin(stackRect.top() - boxFrame.top(), boxFrame.bottom() - contentBottom));
            if (block.allEmpty) {
                // A frame around nothing, and its rules.
                result.hidden.insert(block.box);
                for (const QKPrintElement *follower : std::as_const(followers))
                    result.hidden.insert(follower);
            }
        }
        block.rect = rect;
        blocks.append(block);
    }

    // Blocks side by side shrink as one band: by what its tallest part still needs. Whatever
    // else stands in the band's height holds it open.
    std::sort(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.rect.top() < b.rect.top(); });
    struct Band
    {
        qreal top;
        qreal bottom;
        qreal newBottom;
        QList<Block> blocks;
    };
    QList<Band> bands;
    for (const Block &block : std::as_const(blocks)) {
        qreal newBottom = block.rect.bottom() - block.shrink;
        if (block.box)
            newBottom = result.hidden.contains(block.box) ? block.rect.top() : block.boxBottom;
        if (!bands.isEmpty() && block.rect.top() < bands.last().bottom - 0.5) {
            Band &band = bands.last();
            band.bottom = qMax(band.bottom, block.rect.bottom());
            band.newBottom = qMax(band.newBottom, newBottom);
            band.blocks.append(block);
        } else {
            bands.append({block.rect.top(), block.rect.bottom(), newBottom, {block}});
        }
    }
    for (Band &band : bands) {
        for (const QKPrintElement *element : std::as_const(placed)) {
            const QRectF frame = element->frame();
            if (!moved.contains(element) && frame.top() < band.bottom - 0.5 && frame.bottom() > band.top + 0.5)
                band.newBottom = qMax(band.newBottom, qMin(frame.bottom(), band.bottom));
        }
        // Boxes side by side that ended on one line still do, around the taller content.
        for (const Block &block : std::as_const(band.blocks)) {
            if (!block.box || result.hidden.contains(block.box))
                continue;
            qreal bottom = block.boxBottom;
            for (const Block &other : std::as_const(band.blocks)) {
                if (other.box && !result.hidden.contains(other.box) && near(other.rect.bottom(), block.rect.bottom()))
                    bottom = qMax(bottom, other.boxBottom);
            }
            result.frames.at(block.box).setBottom(bottom);
        }
    }
    for (const QKPrintElement *element : std::as_const(placed)) {
        if (moved.contains(element))
            continue;
        qreal by = 0;
        for (const Band &band : std::as_const(bands))
            if (element->y() >= band.bottom - 0.5)
                by += band.bottom - band.newBottom;
        result.frames.at(element).translate(0, -by);
    }
    // What moved with a band also moves with every band above it.
    for (const QKPrintElement *element : std::as_const(moved)) {
        qreal by = 0;
        for (const Band &band : std::as_const(bands))
            if (element->y() >= band.bottom - 0.5)
                by += band.bottom - band.newBottom;
        result.frames.at(element).translate(0, -by);
    }
    return result;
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
    // The built-in templates live outside the account's print preferences.
    const bool builtIn = !printTemplate.printPreferences();
    const ClosedUp closed = closedUp(printTemplate.elements(), context, builtIn);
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

#include "FimboCore/printing/layout/QKPrintLayout.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"

#include <algorithm>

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

BlockBelow blockBelow(const QList<QKPrintElement *> &elements, const Frames &frames, const QKPrintElement *flow,
    qreal flowBottom, qreal pageHeight)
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
            below.grown = below.grown || frame.top() > element->y() + 0.01;
        }
    }
    return below;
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
        const QRectF frame = element->frame();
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
        QRectF frame = element->frame();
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
    const QList<QKPrintElement *> &elements = printTemplate.elements();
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
        if (!repeatsOnEveryPage(element) && frame.top() > element->y() + 0.01 && frame.bottom() > m_bodyBottom)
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

    const BlockBelow below = blockBelow(elements, frames, flow, designed.bottom(), m_pageSize.height());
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

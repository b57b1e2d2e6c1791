#include "FimboCore/printing/layout/QKPrintLayout.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"

namespace {

bool repeatsOnEveryPage(const QKPrintElement *element)
{
    return qobject_cast<const QKHeaderElement *>(element) || qobject_cast<const QKFooterElement *>(element);
}

} // namespace

const QKItemsTableLayout *QKPrintLayout::table(const QKPrintElement *element) const
{
    auto it = m_tables.find(element);
    return it == m_tables.end() ? nullptr : it->second.get();
}

QKPrintLayout QKPrintLayout::make(const QKPrintTemplate &printTemplate, const QKPrintContext &context, QSizeF pageSize)
{
    QKPrintLayout layout;
    layout.m_pageSize = pageSize;
    const qreal pageHeight = pageSize.height();
    const QList<QKPrintElement *> &elements = printTemplate.elements();

    // The body of the later pages: between the headers in the upper half and the footers in
    // the lower half of the page.
    qreal bodyTop = DefaultMargin;
    qreal bodyBottom = pageHeight - DefaultMargin;
    for (const QKPrintElement *element : elements) {
        if (!repeatsOnEveryPage(element))
            continue;
        const QRectF frame = element->frame();
        if (frame.center().y() < pageHeight / 2)
            bodyTop = qMax(bodyTop, frame.bottom() + FlowGap);
        else
            bodyBottom = qMin(bodyBottom, frame.top() - FlowGap);
    }
    if (bodyBottom - bodyTop < pageHeight / 4) {
        // Headers and footers that leave no room are drawn, but the flow ignores them.
        bodyTop = DefaultMargin;
        bodyBottom = pageHeight - DefaultMargin;
    }
    layout.m_bodyTop = bodyTop;
    layout.m_bodyBottom = bodyBottom;

    // The flow: the topmost items table.
    const QKContextItemsElement *flow = nullptr;
    for (const QKPrintElement *element : elements) {
        if (const auto *items = qobject_cast<const QKContextItemsElement *>(element)) {
            layout.m_tables.emplace(element, std::make_shared<const QKItemsTableLayout>(*items, context));
            if (!flow || items->y() < flow->y())
                flow = items;
        }
    }

    QList<Page> &pages = layout.m_pages;
    pages.append(Page());
    if (!flow) {
        for (const QKPrintElement *element : elements)
            pages[0].elements.append({element, element->frame(), {}});
        return layout;
    }

    // Rows of the flow, page by page.
    const QKItemsTableLayout &table = *layout.table(flow);
    const QRectF designed = flow->frame();
    struct FlowPart
    {
        int page;
        QRectF frame;
        TableSlice slice;
    };
    QList<FlowPart> parts;
    const qreal limit = bodyBottom;
    const qreal summaryHeight = table.summaryHeight();
    const int rowCount = table.rowCount();
    int page = 0;
    int row = 0;
    qreal top = designed.top();
    while (true) {
        TableSlice slice;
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
                TableSlice summary;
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
    const FlowPart &last = parts.last();
    int endPage = last.page;
    // On the page it was designed for, the table keeps at least its designed height.
    qreal flowEnd = endPage == 0 ? qMax(last.frame.bottom(), designed.bottom()) : last.frame.bottom();

    // The elements below the table follow its end as one block.
    QList<const QKPrintElement *> below;
    qreal blockTop = pageHeight;
    qreal blockBottom = 0;
    for (const QKPrintElement *element : elements) {
        if (element == flow || repeatsOnEveryPage(element))
            continue;
        if (element->y() >= designed.bottom() - 0.5) {
            below.append(element);
            blockTop = qMin(blockTop, element->y());
            blockBottom = qMax(blockBottom, element->frame().bottom());
        }
    }
    qreal offset = flowEnd - designed.bottom();
    if (!below.isEmpty() && (endPage > 0 || offset > 0.01) && blockBottom + offset > limit) {
        // The block moves whole to the top of the next page's body.
        ++endPage;
        offset = bodyTop - blockTop;
    }
    while (pages.size() <= endPage)
        pages.append(Page());

    // Drawing order stays the template's on every page.
    for (const QKPrintElement *element : elements) {
        if (repeatsOnEveryPage(element)) {
            for (Page &each : pages)
                each.elements.append({element, element->frame(), {}});
        } else if (element == flow) {
            for (const FlowPart &part : std::as_const(parts))
                pages[part.page].elements.append({element, part.frame, part.slice});
        } else if (below.contains(element)) {
            pages[endPage].elements.append({element, element->frame().translated(0, offset), {}});
        } else {
            TableSlice all;
            all.rowCount = layout.table(element) ? layout.table(element)->rowCount() : 0;
            all.showsSummary = layout.table(element) && layout.table(element)->hasSummary();
            pages[0].elements.append({element, element->frame(), all});
        }
    }
    return layout;
}

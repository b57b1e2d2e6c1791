#pragma once

#include "FimboCore/printing/layout/QKAddressBlock.h"
#include "FimboCore/printing/layout/QKItemsTableLayout.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <map>
#include <memory>

class QKContextItemsElement;
class QKPrintContext;
class QKPrintElement;
class QKPrintTemplate;

// A template laid out on pages for one print, in points. The first items table is the flow:
// its rows split across pages with the header row repeated, and the elements below it (totals,
// signature, QR code) follow its end, onto the next page when they no longer fit. Headers and
// footers stand on every page; everything else on the first. An address block that needs more
// room than it was drawn with grows to hold every line of its party, and what lies below it
// moves down by as much (the boxes around it grow along). Laid out fully before anything is
// drawn, so the page count is known to "page X of Y". Fields that print nothing give their room to
// what follows them in their block, and a box that frames nothing but them is left out.
class QKPrintLayout
{
public:
    // The rows of a table that one page shows.
    struct TableSlice
    {
        int firstRow = 0;
        int rowCount = 0;
        bool showsHeader = true;
        bool showsSummary = false;
    };
    struct PlacedElement
    {
        const QKPrintElement *element = nullptr;
        QRectF frame;
        TableSlice slice; // items tables only
    };
    struct Page
    {
        QList<PlacedElement> elements; // in drawing order
    };

    // Kept from the page's edges where no header or footer bounds the flow.
    static constexpr qreal DefaultMargin = 36;
    // Between the flow and a header or footer.
    static constexpr qreal FlowGap = 8;

    QKPrintLayout() = default;
    static QKPrintLayout make(const QKPrintTemplate &printTemplate, const QKPrintContext &context, QSizeF pageSize);

    QSizeF pageSize() const { return m_pageSize; }
    const QList<Page> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    // The measured table of an items element of the template (null for other elements).
    const QKItemsTableLayout *table(const QKPrintElement *element) const;
    // The measured lines of an address element of the template (null for other elements).
    const QKAddressBlock *addressBlock(const QKPrintElement *element) const;
    // Where the flow's body runs on pages after the first: below the headers, above the footers.
    qreal bodyTop() const { return m_bodyTop; }
    qreal bodyBottom() const { return m_bodyBottom; }

private:
    using Frames = std::map<const QKPrintElement *, QRectF>;

    // Where the flow runs on later pages (bodyTop, bodyBottom), from the headers and footers.
    void measureBody(const QList<QKPrintElement *> &elements);
    // The frames of the first page before the flow moves anything: address blocks grown.
    Frames grownFrames(const QList<QKPrintElement *> &elements, const QKPrintContext &context);
    // Every items table measured; the flow among them.
    const QKContextItemsElement *measureTables(
        const QList<QKPrintElement *> &elements, const QKPrintContext &context, const Frames &frames);
    // The pages of a template without a flow: one, or two where grown address blocks push the
    // lower part past the footers.
    void placeWithoutFlow(const QList<QKPrintElement *> &elements, const Frames &frames);
    // The pages of the flow's slices, with the block below it following its end.
    void placeWithFlow(
        const QList<QKPrintElement *> &elements, const Frames &frames, const QKContextItemsElement *flow);

    QSizeF m_pageSize;
    // The template's frames with the room of fields that print nothing closed up.
    Frames m_designed;
    QList<Page> m_pages;
    qreal m_bodyTop = DefaultMargin;
    qreal m_bodyBottom = 0;
    std::map<const QKPrintElement *, std::shared_ptr<const QKItemsTableLayout>> m_tables;
    std::map<const QKPrintElement *, std::shared_ptr<const QKAddressBlock>> m_addressBlocks;
};

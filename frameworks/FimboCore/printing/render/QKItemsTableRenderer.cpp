/*
 * Paints a slice of a table whose rows and column widths were measured beforehand. `paint` moves a
 * single y downwards: each painted row or title adds its height, and the next piece starts there.
 * Header, body rows and both summaries share `paintRow`; the summaries pass their own column
 * offsets and left edge.
 */
#include "FimboCore/printing/render/QKItemsTableRenderer.h"

#include <QPainter>

namespace {

const QColor headerFill(0xee, 0xee, 0xee);
const QColor ruleColor(0x80, 0x80, 0x80);
const QColor separatorColor(0xd0, 0xd0, 0xd0);

void rule(QPainter &painter, qreal x1, qreal x2, qreal y, const QColor &color, qreal width)
{
    painter.setPen(QPen(color, width));
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
}

} // namespace

// Returns the row's height for the caller to add to y. `offsets` are column left edges relative to
// `origin` and must have an entry for each cell.
qreal QKItemsTableRenderer::paintRow(QPainter &painter, const QKItemsTableLayout::Row &row, const QList<qreal> &offsets,
    const QPointF &origin, qreal width, bool isHeader)
{
    // The fill goes first, or it would cover the header's text.
    if (isHeader)
        painter.fillRect(QRectF(origin, QSizeF(width, row.height)), headerFill);
    const qreal padding = QKItemsTableLayout::CellPadding;
    for (size_t column = 0; column < row.cells.size(); ++column) {
        const QPointF cellOrigin(origin.x() + offsets.at(qsizetype(column)) + padding, origin.y() + padding);
        row.cells[column].draw(painter, cellOrigin, Qt::black);
    }
    return row.height;
}

void QKItemsTableRenderer::paint(
    QPainter &painter, const QKItemsTableLayout &table, const QRectF &frame, const QKPrintLayout::TableSlice &slice)
{
    painter.save();
    const qreal left = frame.left();
    const qreal right = frame.left() + table.width();
    qreal y = frame.top();
    if (slice.showsHeader) {
        y += paintRow(painter, table.header(), table.columnOffsets(), QPointF(left, y), table.width(), true);
        rule(painter, left, right, y, ruleColor, 0.6);
    }
    // Clamped to the table: first row 10 with 5 rows in a table of 12 paints rows 10 and 11.
    const int end = qMin(slice.firstRow + slice.rowCount, table.rowCount());
    for (int row = slice.firstRow; row < end; ++row) {
        y += paintRow(
            painter, table.rows().at(size_t(row)), table.columnOffsets(), QPointF(left, y), table.width(), false);
        // The slice closes with a firm rule, on every page.
        const bool last = row + 1 == end;
        rule(painter, left, right, y, last ? ruleColor : separatorColor, last ? 0.6 : 0.3);
    }
    if (slice.showsSummary && table.hasSummary()) {
        // No gap when the summary stands alone at the top of the frame.
        if (slice.showsHeader || slice.rowCount > 0)
            y += QKItemsTableLayout::SummaryGap;
        const qreal summaryLeft = left + table.summaryOffset();
        QList<qreal> offsets;
        qreal offset = 0;
        // Running sums: widths 40, 60 and 60 give offsets 0, 40 and 100, and `offset` ends at 160,
        // the full summary width used for fills and rules.
        for (qreal width : table.summaryWidths()) {
            offsets.append(offset);
            offset += width;
        }
        table.summaryTitle().draw(painter, QPointF(summaryLeft, y), Qt::black);
        y += table.summaryTitle().height() + QKItemsTableLayout::CellPadding;
        y += paintRow(painter, table.summaryHeader(), offsets, QPointF(summaryLeft, y), offset, true);
        rule(painter, summaryLeft, summaryLeft + offset, y, ruleColor, 0.6);
        for (const QKItemsTableLayout::Row &row : table.summaryRows()) {
            y += paintRow(painter, row, offsets, QPointF(summaryLeft, y), offset, false);
            rule(painter, summaryLeft, summaryLeft + offset, y, separatorColor, 0.3);
        }
        if (table.hasHomeSummary()) {
            y += QKItemsTableLayout::SummaryGap;
            table.homeSummaryTitle().draw(painter, QPointF(summaryLeft, y), Qt::black);
            y += table.homeSummaryTitle().height() + QKItemsTableLayout::CellPadding;
            // The home summary reuses the header and the offsets, so its rows need the same
            // columns.
            y += paintRow(painter, table.summaryHeader(), offsets, QPointF(summaryLeft, y), offset, true);
            rule(painter, summaryLeft, summaryLeft + offset, y, ruleColor, 0.6);
            const std::vector<QKItemsTableLayout::Row> &rows = table.homeSummaryRows();
            for (size_t row = 0; row < rows.size(); ++row) {
                // The totals' row closes the rates with a firm rule above it.
                const bool totals = row + 1 == rows.size();
                // Drawn at the same y as the preceding row's light rule, which it covers; the
                // totals' row gets no rule below.
                if (totals)
                    rule(painter, summaryLeft, summaryLeft + offset, y, ruleColor, 0.6);
                y += paintRow(painter, rows[row], offsets, QPointF(summaryLeft, y), offset, false);
                if (!totals)
                    rule(painter, summaryLeft, summaryLeft + offset, y, separatorColor, 0.3);
            }
        }
    }
    painter.restore();
}

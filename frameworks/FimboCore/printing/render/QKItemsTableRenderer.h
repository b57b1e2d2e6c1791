#pragma once

#include "FimboCore/printing/layout/QKPrintLayout.h"

class QPainter;

// Draws one page's slice of a measured items table: the header row, the slice's rows and, on
// the last page, the VAT summary per rate at the table's right (and below it, for a document
// in a foreign currency, the same in the account's currency).
class QKItemsTableRenderer
{
public:
    QKItemsTableRenderer() = delete;

    static void paint(QPainter &painter, const QKItemsTableLayout &table, const QRectF &frame,
        const QKPrintLayout::TableSlice &slice);

private:
    static qreal paintRow(QPainter &painter, const QKItemsTableLayout::Row &row, const QList<qreal> &offsets,
        const QPointF &origin, qreal width, bool isHeader);
};

#pragma once

#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/layout/QKPrintText.h"

#include <QSizeF>

#include <vector>

class QKAddressElement;
class QKPrintContext;

// The lines of one party's address block as they print: the block's title, the name in bold,
// the address, then IČ and DIČ, each wrapped to the block's width. Measured before anything
// is drawn, so that the layout can give the block the height all of them need: a tax document
// that drops a party's DIČ is not one.
class QKAddressBlock
{
public:
    struct Line
    {
        QKPrintText text;
        qreal top = 0; // from the block's top
    };

    QKAddressBlock(const QKAddressElement &element, const QKPrintContext &context);

    const std::vector<Line> &lines() const { return m_lines; }
    // From the block's top to the end of its last line.
    qreal height() const { return m_height; }
    // The element's own image at the block's right (a logo), in the block's designed size; empty
    // without one. The text runs beside it.
    QSizeF imageSize() const { return m_imageSize; }

    // The person behind a firm name, printed under it: the preferences' own name when a firm
    // name is filled; empty otherwise.
    static QString ownerName(const QKPrintContext &context);
    // The title of a block: supplier or customer, or the parties of a cash document.
    static QKPrintLabels::Label partyLabel(const QKPrintContext &context, bool supplier);

private:
    std::vector<Line> m_lines;
    qreal m_height = 0;
    QSizeF m_imageSize;
};

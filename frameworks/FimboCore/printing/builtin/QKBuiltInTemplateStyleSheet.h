#pragma once

#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"

#include <QColor>
#include <QString>

// What sets the three built-in styles apart: type faces, sizes and colours, and which
// decorations a layout draws. Every family is one Debian ships (fonts-dejavu-core,
// fonts-liberation2), so a document prints the same on every installation.
struct QKBuiltInTemplateStyleSheet
{
    struct Font
    {
        QString family;
        qreal pointSize = 9;
        int weight = 400;
        bool italic = false;

        Font sized(qreal size) const { return {family, size, weight, italic}; }
        Font bold() const { return {family, pointSize, 700, italic}; }
    };

    Font title; // the document's heading
    // Field titles, a little smaller than the values: the engine gives a title at most half of
    // its row, where "Datum zdanitelného plnění" must fit.
    Font label;
    Font value; // field values, addresses
    Font emphasis; // values a reader looks for first (due date, variable symbol)
    Font tableHeader;
    Font tableItem;
    Font amountToPay;
    Font footer;

    QColor rule; // lines and box strokes
    qreal ruleWidth = 0.75;
    // Frames around the parties, the payment data and the totals, a double rule under the heading.
    bool ruledBoxes = false;
    // The heading in `titleOnAccent` on a band of `accent` across the page, a rule of it above
    // each column of fields; invalid for a style without.
    QColor accent;
    QColor titleOnAccent;
    // A light fill behind the customer and the amount to pay; invalid for none.
    QColor tint;
    // Without a band: the heading at the right with the logo at the left, or the other way round.
    bool headingAtRight = false;

    static QKBuiltInTemplateStyleSheet ofStyle(QKBuiltInTemplateStyle style);
};

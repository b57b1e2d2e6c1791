#pragma once

#include "FimboCore/printing/builtin/QKBuiltInTemplateBuilder.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplateStyleSheet.h"
#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPaperSizeType.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"

#include <QList>
#include <QSizeF>
#include <QVariantMap>

// The built-in layout of one template type in one style on one paper size. Every document
// type is made of the same blocks from the top down: the heading with the logo, the two parties,
// two columns of payment data and dates, the document's text, the items, then one closing row of
// QR code, signature and totals that follows the items wherever they end; and the footer on
// every page. The blocks are placed from the paper's size, so US Letter gets positions of its
// own rather than a cut-off A4 page. The style sheet decides the type faces and decorations.
class QKBuiltInTemplateLayout
{
public:
    static constexpr qreal Margin = 40; // left, right and top
    static constexpr qreal BottomMargin = 36;

    QKBuiltInTemplateLayout(QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paper);

    // The sheet the layout is placed on: the paper, turned to landscape for the overviews the
    // program prints in landscape.
    static QSizeF sheetSize(QKPrintTemplateType type, QKPaperSizeType paper);
    // The types that have a built-in layout.
    static const QList<QKPrintTemplateType> &layoutTypes();

    // Empty for a type without a layout.
    QVariantMap dictionary();

private:
    struct Block
    {
        QList<QKPrintableDocumentField> left;
        QList<QKPrintableDocumentField> right;
    };
    struct Contents
    {
        Block fields;
        qreal textLines = 2; // the document's own text, above the items
        bool items = true;
        bool vatColumns = true;
        bool vatSummary = true;
        QList<QKPrintableDocumentField> totals;
        QKPrintableDocumentField sum = QKPrintableDocumentField::AmountToPay;
        bool qrCode = false;
    };

    static Contents contentsOfType(QKPrintTemplateType type);
    static bool isEmphasised(QKPrintableDocumentField field);

    qreal contentWidth() const { return m_sheet.width() - 2 * Margin; }
    qreal columnWidth() const { return (contentWidth() - ColumnGap) / 2; }
    qreal rightColumnX() const { return Margin + columnWidth() + ColumnGap; }
    qreal rowHeight() const;

    void document(const Contents &contents);
    void overview();
    qreal heading();
    // Between a frame or tint and the content inside it.
    qreal blockInset() const;
    qreal parties(qreal y);
    qreal fieldColumns(qreal y, const Block &block);
    qreal fieldColumn(qreal x, qreal y, qreal width, const QList<QKPrintableDocumentField> &fields);
    qreal text(qreal y, qreal lines);
    qreal items(qreal y, const Contents &contents, qreal height = ItemsHeight);
    qreal closing(qreal y, const Contents &contents);
    // Returns the block's height.
    qreal totals(qreal y, const Contents &contents);
    void footer();

    static constexpr qreal ColumnGap = 20;
    static constexpr qreal BlockGap = 12;
    // The table's least height on the first page: the header and a few lines. A longer table
    // pushes what follows it down (onto the next page when it no longer fits).
    static constexpr qreal ItemsHeight = 70;
    static constexpr qreal QRCodeSize = 100;
    static constexpr qreal BandPadding = 7;
    static constexpr qreal CornerRadius = 3;

    QKPrintTemplateType m_type;
    QString m_styleName;
    QKBuiltInTemplateStyleSheet m_style;
    QSizeF m_sheet;
    QKBuiltInTemplateBuilder m_builder;
};

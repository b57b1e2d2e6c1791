#include "FimboCore/printing/layout/QKItemsTableLayout.h"

#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

using Column = QKItemsTableLayout::Column;
using Label = QKPrintLabels::Label;

Label headerLabel(Column column)
{
    switch (column) {
    case Column::Text:
        return Label::ItemText;
    case Column::Count:
        return Label::ItemCount;
    case Column::UnitPrice:
        return Label::ItemUnitPrice;
    case Column::VATRate:
        return Label::ItemVATRate;
    case Column::VATExclusive:
        return Label::ItemVATExclusive;
    case Column::VAT:
        return Label::ItemVAT;
    case Column::Total:
        break;
    }
    return Label::ItemTotal;
}

QString rowText(const QKPrintedObjectItem &item, const QKPrintContext &context)
{
    QString text = item.text();
    if (const QKSale *sale = item.sale(); sale && context.printsPrices()) {
        QString discount = context.label(Label::Discount);
        if (!sale->percentage().isNaN() && !sale->percentage().isZero())
            discount += QLatin1Char(' ') + context.percentageText(sale->percentage());
        else if (!sale->amount().isNaN() && !sale->amount().isZero())
            discount += QLatin1Char(' ') + context.moneyText(sale->amount());
        if (!sale->text().isEmpty())
            discount += QStringLiteral(" (") + sale->text() + QLatin1Char(')');
        text += QLatin1Char('\n') + discount;
    }
    return text;
}

QString cellText(Column column, const QKPrintedObjectItem &item, const QKPrintContext &context)
{
    switch (column) {
    case Column::Text:
        return rowText(item, context);
    case Column::Count:
        return context.quantityText(item.unitCount());
    case Column::UnitPrice:
        return context.amountText(item.unitPrice());
    case Column::VATRate:
        return context.percentageText(item.VATPercentage());
    case Column::VATExclusive:
        return context.amountText(item.VATExclusive());
    case Column::VAT:
        return context.amountText(item.VAT());
    case Column::Total:
        break;
    }
    return context.amountText(item.VATInclusive());
}

qreal widestLine(const QFontMetricsF &metrics, const QString &text)
{
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Headers may wrap between words, never inside one.
qreal widestWord(const QFontMetricsF &metrics, const QString &text)
{
    qreal widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

} // namespace

QKItemsTableLayout::QKItemsTableLayout(const QKContextItemsElement &element, const QKPrintContext &context)
    : m_width(element.width())
    , m_headerFont(QKPrintText::font(element.headerFont()))
    , m_itemFont(QKPrintText::font(element.itemFont()))
{
    const QKPrintableObject *object = context.printedObject();
    const QList<const QKPrintedObjectItem *> items
        = object ? object->printedItems() : QList<const QKPrintedObjectItem *>();
    const bool prices = context.printsPrices();
    const bool vat = prices && context.paysVAT() && element.showsVATColumns();
    bool counts = !prices;
    for (const QKPrintedObjectItem *item : items)
        counts = counts || item->shouldPrintUnitCountColumn();

    m_columns.append(Column::Text);
    if (counts)
        m_columns.append(Column::Count);
    if (prices) {
        m_columns.append(Column::UnitPrice);
        if (vat)
            m_columns << Column::VATRate << Column::VATExclusive << Column::VAT;
        m_columns.append(Column::Total);
    }

    QStringList headers;
    for (Column column : std::as_const(m_columns))
        headers.append(context.label(headerLabel(column)));
    QList<QStringList> cells;
    cells.reserve(items.size());
    for (const QKPrintedObjectItem *item : items) {
        QStringList row;
        for (Column column : std::as_const(m_columns))
            row.append(cellText(column, *item, context));
        cells.append(row);
    }
    measureColumns(cells, headers);

    QList<bool> numeric;
    for (Column column : std::as_const(m_columns))
        numeric.append(isNumeric(column));
    m_header = makeRow(headers, m_widths, numeric, m_headerFont, true);
    m_rows.reserve(cells.size());
    for (const QStringList &row : std::as_const(cells))
        m_rows.push_back(makeRow(row, m_widths, numeric, m_itemFont, false));

    if (prices && context.paysVAT() && element.showsVATSummary())
        makeSummary(context);
}

void QKItemsTableLayout::measureColumns(const QList<QStringList> &cells, const QStringList &headers)
{
    const QFontMetricsF headerMetrics(m_headerFont, QKPrintText::referenceDevice());
    const QFontMetricsF itemMetrics(m_itemFont, QKPrintText::referenceDevice());
    m_widths.fill(0, m_columns.size());
    qreal numericWidth = 0;
    for (int column = 1; column < m_columns.size(); ++column) {
        qreal widest = widestWord(headerMetrics, headers.at(column));
        for (const QStringList &row : cells)
            widest = qMax(widest, widestLine(itemMetrics, row.at(column)));
        // Room for the whole header on one line when it costs little.
        const qreal header = widestLine(headerMetrics, headers.at(column));
        if (header <= widest * 1.25)
            widest = qMax(widest, header);
        m_widths[column] = widest + 2 * CellPadding + 2;
        numericWidth += m_widths[column];
    }
    // The description keeps at least 30 % of the table; only a table of many wide figures
    // squeezes them.
    const qreal available = m_width * 0.7;
    if (numericWidth > available && numericWidth > 0) {
        const qreal scale = available / numericWidth;
        for (int column = 1; column < m_columns.size(); ++column)
            m_widths[column] *= scale;
        numericWidth = available;
    }
    m_widths[0] = qMax<qreal>(0, m_width - numericWidth);
    qreal offset = 0;
    m_offsets.clear();
    for (qreal width : std::as_const(m_widths)) {
        m_offsets.append(offset);
        offset += width;
    }
}

QKItemsTableLayout::Row QKItemsTableLayout::makeRow(const QStringList &texts, const QList<qreal> &widths,
    const QList<bool> &numeric, const QFont &font, bool isHeader) const
{
    Row row;
    row.cells.reserve(texts.size());
    qreal height = QKPrintText::lineHeight(font);
    for (int column = 0; column < texts.size(); ++column) {
        const qreal width = qMax<qreal>(1, widths.at(column) - 2 * CellPadding);
        // Figures never break: one that is wider than its column overflows to the left.
        QKPrintText text(texts.at(column), font, width,
            numeric.at(column) ? QKPrintTextAlignment::Right : QKPrintTextAlignment::Left,
            !numeric.at(column) || isHeader);
        height = qMax(height, text.height());
        row.cells.push_back(std::move(text));
    }
    row.height = height + 2 * CellPadding;
    return row;
}

void QKItemsTableLayout::makeSummary(const QKPrintContext &context)
{
    const QVariantList rates = context.documentValue(QKPrintableDocumentField::VATSummary).toList();
    if (rates.isEmpty())
        return;
    const QStringList headers {context.label(Label::VATRate), context.label(Label::VATBase), context.label(Label::VAT),
        context.label(Label::VATTotal)};
    QList<QStringList> cells;
    for (const QVariant &rate : rates) {
        const QVariantMap values = rate.toMap();
        cells.append({context.percentageText(values.value(QStringLiteral("vatPercentage")).value<QKDecimal>()),
            context.amountText(values.value(QStringLiteral("VATExclusive")).value<QKDecimal>()),
            context.amountText(values.value(QStringLiteral("VAT")).value<QKDecimal>()),
            context.amountText(values.value(QStringLiteral("VATInclusive")).value<QKDecimal>())});
    }
    const QFontMetricsF headerMetrics(m_headerFont, QKPrintText::referenceDevice());
    const QFontMetricsF itemMetrics(m_itemFont, QKPrintText::referenceDevice());
    m_summaryWidths.fill(0, headers.size());
    qreal total = 0;
    for (int column = 0; column < headers.size(); ++column) {
        qreal widest = headerMetrics.horizontalAdvance(headers.at(column));
        for (const QStringList &row : std::as_const(cells))
            widest = qMax(widest, itemMetrics.horizontalAdvance(row.at(column)));
        // Evenly wide amount columns read as one block.
        m_summaryWidths[column] = qMax<qreal>(widest + 4 * CellPadding, 60);
        total += m_summaryWidths[column];
    }
    if (total > m_width && total > 0) {
        for (qreal &width : m_summaryWidths)
            width *= m_width / total;
        total = m_width;
    }
    m_summaryOffset = m_width - total;
    const QList<bool> numeric {true, true, true, true};
    m_summaryTitle = QKPrintText(context.fieldTitle(QKPrintableDocumentField::VATSummary), m_headerFont, total);
    m_summaryHeader = makeRow(headers, m_summaryWidths, numeric, m_headerFont, true);
    for (const QStringList &row : std::as_const(cells))
        m_summaryRows.push_back(makeRow(row, m_summaryWidths, numeric, m_itemFont, false));
}

qreal QKItemsTableLayout::summaryHeight() const
{
    if (!hasSummary())
        return 0;
    qreal height = SummaryGap + m_summaryTitle.height() + CellPadding + m_summaryHeader.height;
    for (const Row &row : m_summaryRows)
        height += row.height;
    return height;
}

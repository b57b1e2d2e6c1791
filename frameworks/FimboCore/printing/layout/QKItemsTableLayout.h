#pragma once

#include "FimboCore/printing/layout/QKPrintText.h"

#include <QFont>
#include <QList>

#include <vector>

class QKContextItemsElement;
class QKPrintContext;

// The measured table of a document's lines: which columns it has, their widths, the header row,
// every row's height and the VAT summary per rate below the rows. The pagination splits it
// between rows; the renderer draws the slices from these measurements.
class QKItemsTableLayout
{
public:
    // Number, Date and Company are the invoices overview's: one row per invoice or advance bill.
    // PurchasePrice and SellPrice are the storage overview's, one row per storage item.
    // The journey log has a row per journey: Date, Text (route and purpose), the two readings,
    // the distance and the distance so far.
    enum class Column {
        Text,
        Count,
        UnitPrice,
        VATRate,
        VATExclusive,
        VAT,
        Total,
        Number,
        Date,
        Company,
        PurchasePrice,
        SellPrice,
        MileageBefore,
        MileageAfter,
        Distance,
        RunningTotal,
    };

    struct Row
    {
        std::vector<QKPrintText> cells; // one per column
        qreal height = 0;
    };

    static constexpr qreal CellPadding = 3;
    static constexpr qreal SummaryGap = 10;

    QKItemsTableLayout(const QKContextItemsElement &element, const QKPrintContext &context);

    qreal width() const { return m_width; }
    const QList<Column> &columns() const { return m_columns; }
    // Left edges relative to the table, and widths.
    const QList<qreal> &columnOffsets() const { return m_offsets; }
    const QList<qreal> &columnWidths() const { return m_widths; }
    static bool isNumeric(Column column)
    {
        return column != Column::Text && column != Column::Number && column != Column::Date
            && column != Column::Company;
    }

    const Row &header() const { return m_header; }
    const std::vector<Row> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }

    // The VAT summary per rate (rate, base, VAT, total), drawn at the right of the table; none
    // for a non-payer, a document without prices or a table that does not ask for it.
    bool hasSummary() const { return !m_summaryRows.empty(); }
    const QKPrintText &summaryTitle() const { return m_summaryTitle; }
    const Row &summaryHeader() const { return m_summaryHeader; }
    const std::vector<Row> &summaryRows() const { return m_summaryRows; }
    // A VAT payer's document in a foreign currency also states its VAT per rate and in total in
    // the account's currency, with the exchange rate used: its title names both, its rows are
    // the rates and a last one of the totals, under the summary's header and in its columns.
    bool hasHomeSummary() const { return !m_homeSummaryRows.empty(); }
    const QKPrintText &homeSummaryTitle() const { return m_homeSummaryTitle; }
    const std::vector<Row> &homeSummaryRows() const { return m_homeSummaryRows; }
    // Left edge of the summary relative to the table, and its column widths.
    qreal summaryOffset() const { return m_summaryOffset; }
    const QList<qreal> &summaryWidths() const { return m_summaryWidths; }
    // From the end of the rows to the end of the summaries, their gaps included (0 without one).
    qreal summaryHeight() const;

    const QFont &headerFont() const { return m_headerFont; }
    const QFont &itemFont() const { return m_itemFont; }

private:
    // A document's lines (or the invoices overview's rows) and the VAT summary below them.
    void makeDocumentLines(const QKContextItemsElement &element, const QKPrintContext &context);
    void makeJourneyLog(const QKPrintContext &context);
    void makeRows(const QList<QStringList> &cells, const QStringList &headers);
    void measureColumns(const QList<QStringList> &cells, const QStringList &headers);
    Row makeRow(const QStringList &texts, const QList<qreal> &widths, const QList<bool> &numeric, const QFont &font,
        bool isHeader) const;
    void makeSummary(const QKPrintContext &context);
    // The storage overview: the items the print setup chooses, in the storage's order, and a
    // closing row with the value of the goods in stock at both prices.
    void makeStorageOverview(const QKContextItemsElement &element, const QKPrintContext &context);
    // The account's overviews (types 103 to 106): the table their print setup makes.
    void makeAccountOverview(const QKPrintContext &context);

    qreal m_width = 0;
    QFont m_headerFont;
    QFont m_itemFont;
    QList<Column> m_columns;
    QList<qreal> m_offsets;
    QList<qreal> m_widths;
    Row m_header;
    std::vector<Row> m_rows;
    QKPrintText m_summaryTitle;
    Row m_summaryHeader;
    std::vector<Row> m_summaryRows;
    QKPrintText m_homeSummaryTitle;
    std::vector<Row> m_homeSummaryRows;
    qreal m_summaryOffset = 0;
    QList<qreal> m_summaryWidths;
};

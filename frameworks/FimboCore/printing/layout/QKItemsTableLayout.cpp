/*
 * Builds the table of a printed template as measured rows of wrapped cells. The constructor picks
 * one of four makers by template type: document lines, storage, journey log or account overview.
 * Each settles the columns, collects the cell texts, measures the column widths from them and only
 * then makes the rows, because a cell's wrapping and height depend on its final width. Document
 * lines may be followed by a VAT summary at the right, and by a second one in the home currency.
 * Columns, headers, cells and widths share one index, so their lengths must agree.
 */
#include "FimboCore/printing/layout/QKItemsTableLayout.h"

#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKObjectWithCurrency.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKPrice.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKInvoicesOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKJourneyLogPrintSetup.h"
#include "FimboCore/printing/model/QKOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"
#include "FimboCore/printing/model/QKStorageOverviewPrintSetup.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKToday.h"

#include <QDate>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>

#include <optional>

namespace {

using Column = QKItemsTableLayout::Column;
using Label = QKPrintLabels::Label;

// The switch has no default, so a compiler can warn about a new column without a label; Total
// leaves by its break and takes the final return. Callers replace some of these labels where a
// table needs other words, such as the count of the storage overview or prices that include VAT.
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
    case Column::Number:
        return Label::OverviewNumber;
    case Column::Date:
        return Label::OverviewDate;
    case Column::Company:
        return Label::OverviewCompany;
    case Column::PurchasePrice:
        return Label::StoragePurchasePrice;
    case Column::SellPrice:
        return Label::StorageSellPrice;
    case Column::MileageBefore:
        return Label::MileageBefore;
    case Column::MileageAfter:
        return Label::MileageAfter;
    case Column::Distance:
        return Label::Distance;
    case Column::RunningTotal:
        return Label::RunningTotal;
    case Column::Total:
        break;
    }
    return Label::ItemTotal;
}

QString overviewCellText(Column column, const QKPrintedObjectItem &item, const QKPrintContext &context)
{
    // An item that offers no overview row still gets its cells, only blank, so the row keeps one
    // cell per column.
    const std::optional<QKPrintedObjectItem::OverviewRow> row = item.overviewRow();
    if (!row)
        return QString();
    switch (column) {
    case Column::Number:
        return row->number;
    case Column::Date:
        return context.dateText(row->date);
    case Column::Company:
        return row->companyName;
    default:
        break;
    }
    return QString();
}

QString rowText(const QKPrintedObjectItem &item, const QKPrintContext &context)
{
    QString text = item.text();
    // A bill without a text of its own still says what is paid.
    if (text.isEmpty()) {
        if (const std::optional<QKPrintedObjectItem::OverviewRow> row = item.overviewRow(); row && row->isAdvanceBill) {
            text = context.label(Label::AdvanceBillTitle);
            if (row->paidInvoiceNumber)
                text += QLatin1Char(' ') + *row->paidInvoiceNumber;
        }
    }
    // The discount stands on a line of its own under the item's text, and is left out with the
    // prices. A usable percentage wins over an amount; when both are NaN or zero, only the word
    // itself is printed, followed by the sale's text in brackets if it has one.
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

// The overview lists invoices of several currencies side by side: an amount not in crowns says
// in which currency it is.
QString withForeignCurrency(const QString &amount, const QKPrintedObjectItem &item, const QKPrintContext &context)
{
    if (context.templateType() != QKPrintTemplateType::InvoicesOverview)
        return amount;
    const std::optional<QKPrintedObjectItem::OverviewRow> row = item.overviewRow();
    const QString currency = row ? row->currencyAbbreviation : QString();
    // Case is ignored in the comparison, and a row without a currency is left bare like one in the
    // home currency, so only an amount known to be foreign gets a suffix.
    if (currency.isEmpty()
        || currency.compare(QKCurrencyConversion::homeCurrencyAbbreviation(), Qt::CaseInsensitive) == 0)
        return amount;
    return amount + QLatin1Char(' ') + currency;
}

// The unit price with its VAT, on the footing of the line total beside it.
QKDecimal unitPriceVATInclusive(const QKPrintedObjectItem &item)
{
    const QKDecimal rate = item.VATPercentage();
    // A price that already includes VAT, or an item without a usable rate, is returned as it
    // stands. Otherwise the VAT is put on top: 100 at 21 % becomes 121.
    if (item.unitPriceType_Temp() == int(QKUnitPriceType::VATInclusive) || rate.isNaN())
        return item.unitPrice();
    return QKPrice::fromVATExclusive(item.unitPrice(), rate, QDate()).VATInclusive();
}

// `pricesIncludeVAT`: a VAT payer's table without VAT columns, whose only amount per line is
// its total with VAT.
QString cellText(Column column, const QKPrintedObjectItem &item, const QKPrintContext &context, bool pricesIncludeVAT)
{
    switch (column) {
    case Column::Number:
    case Column::Date:
    case Column::Company:
        return overviewCellText(column, item, context);
    case Column::PurchasePrice:
    case Column::SellPrice:
        // The storage overview's own; its rows are no printed items.
        return QString();
    case Column::Text:
        return rowText(item, context);
    case Column::Count:
        return context.quantityText(item.unitCount());
    case Column::UnitPrice:
        // Here the total includes VAT, so the unit price has to as well: 2 pieces shown at 100
        // beside a total of 242 would not multiply out, while 121 does.
        return context.amountText(pricesIncludeVAT ? unitPriceVATInclusive(item) : item.unitPrice());
    case Column::VATRate:
        return context.percentageText(item.VATPercentage());
    case Column::VATExclusive:
        return withForeignCurrency(context.amountText(item.VATExclusive()), item, context);
    case Column::VAT:
        return withForeignCurrency(context.amountText(item.VAT()), item, context);
    case Column::MileageBefore:
    case Column::MileageAfter:
    case Column::Distance:
    case Column::RunningTotal:
        // The journey log's own columns; no document line has them.
        return QString();
    case Column::Total:
        break;
    }
    return withForeignCurrency(context.amountText(item.VATInclusive()), item, context);
}

// How a document in a foreign currency converts to the account's.
struct HomeConversion
{
    QKCurrencyConversion conversion;
    QString currency;
};

// None for a document in the account's currency, or one whose rate cannot convert (it prints
// no figures in crowns rather than wrong ones).
std::optional<HomeConversion> homeConversion(const QKPrintContext &context)
{
    // A printed object that carries no currency, like no object at all, ends as a null pointer
    // here and is treated as being in the home currency, so makeSummary adds no second table for
    // it.
    const auto *document = dynamic_cast<const QKObjectWithCurrency *>(context.printedObject());
    const QKCurrency *currency = document ? document->currency() : nullptr;
    if (!currency || currency->abbreviation().isEmpty()
        || currency->abbreviation().compare(context.homeCurrencyText(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (!currency->conversion().isValid()) {
        // Logged because the printed page itself gives no hint that the second summary was left
        // out.
        QK_LOG(QStringLiteral("The exchange rate of %1 cannot convert; the VAT in %2 is not printed.")
                   .arg(currency->abbreviation(), context.homeCurrencyText()));
        return std::nullopt;
    }
    return HomeConversion {currency->conversion(), currency->abbreviation()};
}

qreal widestLine(const QFontMetricsF &metrics, const QString &text)
{
    // horizontalAdvance measures a string as a single line, so a text with hard line breaks is
    // split first and counts as wide as its longest line, not as all of them side by side.
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Headers may wrap between words, never inside one.
// The width that breaks `text` at one of its spaces into two lines as even as they come (one line
// for a single word).
qreal widestOfTwoLines(const QFontMetricsF &metrics, const QString &text)
{
    // Starts from the width in one line and tries a break at each space, keeping the break whose
    // wider half is narrowest. With words 30, 20 and 22 wide and spaces of 3, one line takes 78;
    // breaking after the first word gives 30 and 45, after the second 53 and 22, so the result is
    // 45. A text that already has hard breaks is taken as it is.
    qreal best = widestLine(metrics, text);
    if (text.contains(QLatin1Char('\n')))
        return best;
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        best = qMin(best, qMax(metrics.horizontalAdvance(text.left(at)), metrics.horizontalAdvance(text.mid(at + 1))));
    return best;
}

qreal widestWord(const QFontMetricsF &metrics, const QString &text)
{
    // The least a header can do with: a column narrower than its longest word would force a break
    // inside that word. Runs of white space count as one separator, and an empty header gives 0.
    qreal widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The document's lines, or on the invoices overview the rows the invoice book shows, in its order.
QList<const QKPrintedObjectItem *> itemsToPrint(const QKPrintContext &context, bool overview)
{
    const QKPrintableObject *object = context.printedObject();
    QList<const QKPrintedObjectItem *> items = object ? object->printedItems() : QList<const QKPrintedObjectItem *>();
    if (const auto *shown = dynamic_cast<const QKInvoicesOverviewPrintSetup *>(context.setup().additionalContext());
        shown && overview) {
        // The printed object's own items are replaced only when the template is the invoices
        // overview and the setup is that overview's own; otherwise they stand. A filtered row that
        // cannot print as an item is left out. The list holds plain pointers and owns nothing, so
        // it must not outlive the objects behind it.
        items.clear();
        for (const QKObject *row : shown->filteredItems()) {
            if (const auto *item = dynamic_cast<const QKPrintedObjectItem *>(row))
                items.append(item);
        }
    }
    return items;
}

// Which of a document's columns the table shows.
struct LineColumns
{
    bool prices;
    bool vat;
    // A VAT payer's table without VAT columns, whose only amount per line is its total with VAT.
    bool pricesIncludeVAT;
    bool counts;
};

LineColumns lineColumns(const QKContextItemsElement &element, const QKPrintContext &context,
    const QList<const QKPrintedObjectItem *> &items, bool overview)
{
    // VAT columns need three things at once: printed prices, an account that pays VAT and an
    // element that asks for them. When only the element's wish is missing, a document falls back
    // to prices that include VAT, so vat and pricesIncludeVAT are never both true.
    const bool prices = context.printsPrices();
    const bool vat = prices && context.paysVAT() && element.showsVATColumns();
    const bool pricesIncludeVAT = prices && context.paysVAT() && !vat && !overview;
    // Without prices the count is shown in any case, as it is all a line has beside its text. With
    // prices, one item that asks for the column is enough to show it for the whole table.
    bool counts = !prices;
    for (const QKPrintedObjectItem *item : items)
        counts = counts || item->shouldPrintUnitCountColumn();
    return {prices, vat, pricesIncludeVAT, counts};
}

QList<Column> columnsOf(const LineColumns &shown, bool overview, bool paysVAT)
{
    QList<Column> columns;
    // The order of appending is the order on paper, since headers and cells are made by walking
    // this list. The overview looks only at whether the account pays VAT, not at the element's
    // setting for VAT columns, and has neither a count nor a unit price.
    if (overview) {
        columns << Column::Number << Column::Date << Column::Company << Column::Text;
        if (paysVAT)
            columns << Column::VATExclusive << Column::VAT;
        columns.append(Column::Total);
    } else {
        columns.append(Column::Text);
        if (shown.counts)
            columns.append(Column::Count);
        if (shown.prices) {
            columns.append(Column::UnitPrice);
            if (shown.vat)
                columns << Column::VATRate << Column::VATExclusive << Column::VAT;
            columns.append(Column::Total);
        }
    }
    return columns;
}

QStringList headerTexts(const QList<Column> &columns, const LineColumns &shown,
    const QList<const QKPrintedObjectItem *> &items, const QKPrintContext &context, bool overview)
{
    // The headers say that the prices include VAT where a line has any.
    bool namesVAT = false;
    for (const QKPrintedObjectItem *item : items) {
        const QKDecimal rate = item->VATPercentage();
        // One line with a real rate changes the headers for the whole table; when every rate is
        // NaN or zero, the plain headers stay, as there is no VAT in the prices to speak of.
        namesVAT = namesVAT || (shown.pricesIncludeVAT && !rate.isNaN() && !rate.isZero());
    }
    QStringList headers;
    for (Column column : columns) {
        Label header = overview && column == Column::Text ? Label::OverviewText : headerLabel(column);
        if (namesVAT && column == Column::UnitPrice)
            header = Label::ItemUnitPriceVATInclusive;
        else if (namesVAT && column == Column::Total)
            header = Label::ItemTotalVATInclusive;
        headers.append(context.label(header));
    }
    return headers;
}

} // namespace

QKItemsTableLayout::QKItemsTableLayout(const QKContextItemsElement &element, const QKPrintContext &context)
    : m_width(element.width())
    , m_headerFont(QKPrintText::font(element.headerFont()))
    , m_itemFont(QKPrintText::font(element.itemFont()))
{
    // Width and fonts are set in the initialiser list because every maker measures with them. A
    // type without a case here, the invoices overview among them, is made as document lines.
    switch (context.templateType()) {
    case QKPrintTemplateType::StorageOverview:
        makeStorageOverview(element, context);
        return;
    case QKPrintTemplateType::JourneyLog:
        makeJourneyLog(context);
        return;
    case QKPrintTemplateType::IncomeExpenseOverview:
    case QKPrintTemplateType::CashflowOverview:
    case QKPrintTemplateType::VATOverview:
    case QKPrintTemplateType::YearlyOverview:
        makeAccountOverview(context);
        return;
    default:
        break;
    }
    makeDocumentLines(element, context);
}

void QKItemsTableLayout::makeDocumentLines(const QKContextItemsElement &element, const QKPrintContext &context)
{
    const bool overview = context.templateType() == QKPrintTemplateType::InvoicesOverview;
    // The items come first because they decide whether the count column shows; the columns come
    // next because headers and cells both follow their order.
    const QList<const QKPrintedObjectItem *> items = itemsToPrint(context, overview);
    const LineColumns shown = lineColumns(element, context, items, overview);
    m_columns = columnsOf(shown, overview, context.paysVAT());
    const QStringList headers = headerTexts(m_columns, shown, items, context, overview);
    QList<QStringList> cells;
    cells.reserve(items.size());
    for (const QKPrintedObjectItem *item : items) {
        QStringList row;
        for (Column column : std::as_const(m_columns))
            row.append(cellText(column, *item, context, shown.pricesIncludeVAT));
        cells.append(row);
    }
    makeRows(cells, headers);

    // Goes by the element's summary setting, not by its VAT columns, so a table that shows only
    // prices with VAT can still end in a breakdown by rate.
    if (shown.prices && context.paysVAT() && element.showsVATSummary())
        makeSummary(context);
}

void QKItemsTableLayout::makeRows(const QList<QStringList> &cells, const QStringList &headers)
{
    // All texts have to be known before the first row is made, since makeRow wraps each one to the
    // widths measured here. Needs m_columns filled and every row of cells, like the headers, to
    // hold one text per column.
    measureColumns(cells, headers);
    QList<bool> numeric;
    for (Column column : std::as_const(m_columns))
        numeric.append(isNumeric(column));
    m_header = makeRow(headers, m_widths, numeric, m_headerFont, true);
    m_rows.reserve(cells.size());
    for (const QStringList &row : std::as_const(cells))
        m_rows.push_back(makeRow(row, m_widths, numeric, m_itemFont, false));
}

void QKItemsTableLayout::makeJourneyLog(const QKPrintContext &context)
{
    m_columns = {Column::Date, Column::Text, Column::MileageBefore, Column::MileageAfter, Column::Distance,
        Column::RunningTotal};
    const QStringList headers {context.label(Label::OverviewDate), context.label(Label::JourneyRoute),
        context.label(Label::MileageBefore), context.label(Label::MileageAfter), context.label(Label::Distance),
        context.label(Label::RunningTotal)};

    // The months of one year the sheet chose; without its choice (the template editor's
    // preview) the whole current year.
    const auto *car = dynamic_cast<const QKCar *>(context.printedObject());
    const auto *chosen = dynamic_cast<const QKJourneyLogPrintSetup *>(context.setup().additionalContext());
    // A setup whose year is 0 falls back to the current year but keeps its chosen months; only a
    // missing setup opens all twelve.
    const int year = chosen && chosen->year() != 0 ? chosen->year() : QKToday::date().year();
    const QKMonth months = chosen ? chosen->months() : QKMonth::allMonths();
    QList<const QKCarItem *> journeys;
    if (car) {
        for (const QKCarItem *journey : car->journeys()) {
            if (journey->date().year() == year && months.contains(journey->date().month()))
                journeys.append(journey);
        }
    }
    // By date, then by mileage within a day, because the running total below adds up in this
    // order. The sort is stable, so journeys equal in both keep the order the car gave them.
    std::stable_sort(journeys.begin(), journeys.end(), [](const QKCarItem *a, const QKCarItem *b) {
        return a->date() != b->date() ? a->date() < b->date() : a->mileageBefore() < b->mileageBefore();
    });

    const QLocale &locale = context.locale();
    QList<QStringList> cells;
    cells.reserve(journeys.size() + 1);
    // 64-bit: a sum of 32-bit distances never wraps.
    qint64 total = 0;
    for (const QKCarItem *journey : std::as_const(journeys)) {
        QString route = journey->from();
        // Each part brings its separator only when something stands before it: A and B with a
        // purpose give "A – B" and the purpose on the next line, while B alone gives no leading
        // dash.
        if (!journey->to().isEmpty())
            route += (route.isEmpty() ? QString() : QStringLiteral(" \u2013 ")) + journey->to();
        if (!journey->purpose().isEmpty())
            route += (route.isEmpty() ? QString() : QStringLiteral("\n")) + journey->purpose();
        // Added before the row is built, so the last column already includes this journey:
        // distances of 12 and 30 print running totals of 12 and 42.
        total += journey->distance();
        cells.append({context.dateText(journey->date()), route, locale.toString(journey->mileageBefore()),
            locale.toString(journey->mileageAfter()), locale.toString(journey->distance()), locale.toString(total)});
    }
    // The total distance closes the table.
    cells.append({QString(), context.label(Label::ItemTotal), QString(), QString(), locale.toString(total), QString()});
    // The closing row is part of the cells, so its sum counts towards the column's width. A period
    // without journeys still prints that row, with a distance of 0.
    makeRows(cells, headers);
}

void QKItemsTableLayout::makeAccountOverview(const QKPrintContext &context)
{
    // The setup works out the whole table, figures included. Without it, or when its table is
    // empty, the layout is left with no columns and no rows.
    const auto *choice = dynamic_cast<const QKOverviewPrintSetup *>(context.setup().additionalContext());
    if (!choice)
        return;
    const QKOverviewTable table = choice->tableForAccount(context.setup().account(), context.language());
    if (table.isEmpty())
        return;
    // These columns serve measureColumns, which gives the spare width to the first Text one.
    // Alignment comes from the table's own numeric flags instead of isNumeric, which is why the
    // rows are made here and not by makeRows.
    for (qsizetype i = 0; i < table.headers.size(); ++i)
        m_columns.append(table.numeric.value(i) ? Column::Total : Column::Text);
    measureColumns(table.rows, table.headers);
    m_header = makeRow(table.headers, m_widths, table.numeric, m_headerFont, true);
    m_rows.reserve(table.rows.size());
    for (const QStringList &row : table.rows)
        m_rows.push_back(makeRow(row, m_widths, table.numeric, m_itemFont, false));
}

void QKItemsTableLayout::makeStorageOverview(const QKContextItemsElement &, const QKPrintContext &context)
{
    const auto *storage = dynamic_cast<const QKStorage *>(context.printedObject());
    const auto *choice = dynamic_cast<const QKStorageOverviewPrintSetup *>(context.setup().additionalContext());
    // Without a setup the widest print is made: goods out of stock, items other than goods and
    // purchase prices are all included.
    const bool otherThanGoods = !choice || choice->includesItemsOtherThanGoods();
    const bool onlyInStock = choice && choice->onlyItemsInStock();
    const bool purchasePrices = !choice || choice->includesPurchasePrices();

    m_columns << Column::Number << Column::Text << Column::Count;
    if (purchasePrices)
        m_columns.append(Column::PurchasePrice);
    m_columns.append(Column::SellPrice);
    QStringList headers;
    for (Column column : std::as_const(m_columns))
        headers.append(context.label(column == Column::Count ? Label::StorageInStock
                : column == Column::Text                     ? Label::OverviewText
                                                             : headerLabel(column)));

    QList<QStringList> cells;
    QKDecimal purchaseValue;
    QKDecimal sellValue;
    for (const QKStorageItem *item : storage ? storage->items() : QList<QKStorageItem *>()) {
        // The condition asks a different question of each kind. Goods answer to the in-stock
        // choice alone, so a count of 0 drops them only when that choice is made; anything else
        // answers to the choice about items other than goods and is never tested for stock.
        if (item->isGoods() ? onlyInStock && !(item->numberOfItems() > QKDecimal(0)) : !otherThanGoods)
            continue;
        QStringList row;
        for (Column column : std::as_const(m_columns)) {
            switch (column) {
            case Column::Number:
                row.append(item->itemID());
                break;
            case Column::Text:
                row.append(item->text());
                break;
            case Column::Count:
                // Only goods keep a count.
                row.append(item->isGoods() ? context.quantityText(item->numberOfItems()) : QString());
                break;
            case Column::PurchasePrice:
                row.append(context.amountText(item->purchasePrice()));
                break;
            // Of the columns chosen above only the sell price is left for this branch; a new
            // column needs a case of its own or it would print that price.
            default:
                row.append(context.amountText(item->sellPrice()));
                break;
            }
        }
        cells.append(row);
        // A price that is no number (an old import) would make the whole value one.
        if (item->isGoods() && !item->numberOfItems().isNaN()) {
            // Each price is tested by itself, so an unusable purchase price does not keep the item
            // out of the sales value. 3 pieces bought at 50 and sold at 80 add 150 and 240.
            if (!item->purchasePrice().isNaN())
                purchaseValue = purchaseValue + item->numberOfItems() * item->purchasePrice();
            if (!item->sellPrice().isNaN())
                sellValue = sellValue + item->numberOfItems() * item->sellPrice();
        }
    }
    QStringList totals;
    // The sums are rounded once, when complete, so the rounding of single items cannot pile up.
    // Columns without a sum get a blank cell, because the row must have as many cells as the table
    // has columns.
    for (Column column : std::as_const(m_columns)) {
        if (column == Column::Text)
            totals.append(context.label(Label::StorageValue));
        else if (column == Column::PurchasePrice)
            totals.append(context.amountText(QKMoneyRounding::total(purchaseValue)));
        else if (column == Column::SellPrice)
            totals.append(context.amountText(QKMoneyRounding::total(sellValue)));
        else
            totals.append(QString());
    }
    cells.append(totals);
    // Measured only after the totals row has joined the cells, so that the sums count towards the
    // widths too.
    measureColumns(cells, headers);

    QList<bool> numeric;
    for (Column column : std::as_const(m_columns))
        numeric.append(isNumeric(column));
    m_header = makeRow(headers, m_widths, numeric, m_headerFont, true);
    m_rows.reserve(cells.size());
    // The last row holds the totals and is set in the header's font. makeRows sets every row in
    // the item font, so the rows are made here instead.
    for (qsizetype row = 0; row < cells.size(); ++row)
        m_rows.push_back(
            makeRow(cells.at(row), m_widths, numeric, row + 1 == cells.size() ? m_headerFont : m_itemFont, false));
}

// Fills m_widths and m_offsets in three steps: wishes per column, a choice among them by the room
// there is, then a squeeze if even the least is too much. In a table without a Text column,
// indexOf gives -1, which the maximum turns into 0, so the first column stretches instead. There
// must be at least one column, as the stretching one is written to without a check.
void QKItemsTableLayout::measureColumns(const QList<QStringList> &cells, const QStringList &headers)
{
    const QFontMetricsF headerMetrics(m_headerFont, QKPrintText::referenceDevice());
    const QFontMetricsF itemMetrics(m_itemFont, QKPrintText::referenceDevice());
    m_widths.fill(0, m_columns.size());
    // Every column but the description takes its widest cell; the description takes the rest.
    const int stretch = std::max<int>(0, int(m_columns.indexOf(Column::Text)));
    // makeRow takes CellPadding off both sides again; the 2 on top is slack, so the widest text
    // does not land exactly on its wrapping limit.
    const qreal padding = 2 * CellPadding + 2;
    // Each column's least width (its widest cell and header word), the width that holds its
    // header in two lines, and in one.
    QList<qreal> least(m_columns.size()), twoLines(m_columns.size()), oneLine(m_columns.size());
    for (int column = 0; column < m_columns.size(); ++column) {
        if (column == stretch)
            continue;
        qreal widest = widestWord(headerMetrics, headers.at(column));
        for (const QStringList &row : cells)
            widest = qMax(widest, widestLine(itemMetrics, row.at(column)));
        least[column] = widest + padding;
        oneLine[column] = qMax(widest, widestLine(headerMetrics, headers.at(column))) + padding;
        twoLines[column] = qMax(widest, widestOfTwoLines(headerMetrics, headers.at(column))) + padding;
    }
    // Headers are read in their words: the columns widen to hold them in one line, or two,
    // while the description keeps at least 40 % of the table.
    const qreal roomForHeaders = m_width * 0.6;
    // The stretching column is left out of the sum, since its width is whatever the others leave
    // over.
    const auto sum = [&](const QList<qreal> &widths) {
        qreal total = 0;
        for (int column = 0; column < m_columns.size(); ++column)
            total += column == stretch ? 0 : widths.at(column);
        return total;
    };
    // The wishes are tried from the widest down, and the least widths stand if neither fits,
    // whatever they add up to. In a table 500 wide the limit is 300: sums of 340 in one line, 290
    // in two and 250 at least choose the two-line widths.
    const QList<qreal> *chosen = &least;
    for (const QList<qreal> *wanted : {&oneLine, &twoLines}) {
        if (sum(*wanted) <= roomForHeaders) {
            chosen = wanted;
            break;
        }
    }
    for (int column = 0; column < m_columns.size(); ++column)
        m_widths[column] = column == stretch ? 0 : chosen->at(column);
    qreal fixedWidth = sum(*chosen);
    // The description keeps at least 30 % of the table; only a table of many wide figures
    // squeezes them.
    const qreal available = m_width * 0.7;
    // Only the least widths can get here, as the other two were accepted within 60 %. All columns
    // shrink by one factor: at a table width of 500, 350 is available, so a wanted 420 scales by
    // 350/420 and a column of 84 becomes 70. A figure may then be wider than its column.
    if (fixedWidth > available && fixedWidth > 0) {
        const qreal scale = available / fixedWidth;
        for (int column = 0; column < m_columns.size(); ++column) {
            if (column != stretch)
                m_widths[column] *= scale;
        }
        fixedWidth = available;
    }
    m_widths[stretch] = qMax<qreal>(0, m_width - fixedWidth);
    // Each offset is the sum of the widths before it: widths of 150, 200 and 150 give 0, 150 and
    // 350. They are derived last because the squeeze and the stretching column change the widths.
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
    // Starting from one line of the font keeps a row of empty cells as high as a line of text.
    // From there the tallest cell decides, so one description wrapped to three lines lifts the
    // whole row.
    qreal height = QKPrintText::lineHeight(font);
    for (int column = 0; column < texts.size(); ++column) {
        // A column squeezed below its two paddings would give a width of zero or less to wrap to,
        // hence the least of 1.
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
    // The document supplies one map per VAT rate. With no rates the method returns before it sets
    // anything, so the table ends with its last row.
    const QVariantList rates = context.documentValue(QKPrintableDocumentField::VATSummary).toList();
    if (rates.isEmpty())
        return;
    const QStringList headers {context.label(Label::VATRate), context.label(Label::VATBase), context.label(Label::VAT),
        context.label(Label::VATTotal)};
    QList<QStringList> cells;
    for (const QVariant &rate : rates) {
        // The keys have to match those in the document's value: a missing one raises no error but
        // yields a default-constructed decimal.
        const QVariantMap values = rate.toMap();
        cells.append({context.percentageText(values.value(QStringLiteral("vatPercentage")).value<QKDecimal>()),
            context.amountText(values.value(QStringLiteral("VATExclusive")).value<QKDecimal>()),
            context.amountText(values.value(QStringLiteral("VAT")).value<QKDecimal>()),
            context.amountText(values.value(QStringLiteral("VATInclusive")).value<QKDecimal>())});
    }
    const std::optional<HomeConversion> home = homeConversion(context);
    QList<QStringList> homeCells;
    if (home) {
        // Each converted figure is money in crowns: to 0.01, and the totals add up what is shown.
        const auto inHome = [&home](const QVariant &amount) {
            return QKMoneyRounding::total(home->conversion.toHomeCurrency(amount.value<QKDecimal>()));
        };
        QKDecimal base;
        QKDecimal vat;
        for (const QVariant &rate : rates) {
            const QVariantMap values = rate.toMap();
            // Base and VAT are rounded first and the total is their sum, not a third conversion,
            // so every row adds up as printed. Converted parts of 251.234 and 52.764 show 251.23
            // and 52.76 with a total of 303.99, where rounding their exact sum would show 304.00.
            const QKDecimal rateBase = inHome(values.value(QStringLiteral("VATExclusive")));
            const QKDecimal rateVAT = inHome(values.value(QStringLiteral("VAT")));
            homeCells.append({context.percentageText(values.value(QStringLiteral("vatPercentage")).value<QKDecimal>()),
                context.amountText(rateBase), context.amountText(rateVAT), context.amountText(rateBase + rateVAT)});
            base = base + rateBase;
            vat = vat + rateVAT;
        }
        homeCells.append({context.label(Label::ItemTotal), context.amountText(base), context.amountText(vat),
            context.amountText(base + vat)});
    }

    const QFontMetricsF headerMetrics(m_headerFont, QKPrintText::referenceDevice());
    const QFontMetricsF itemMetrics(m_itemFont, QKPrintText::referenceDevice());
    // Both summaries share one set of widths, so their columns line up under each other. The
    // converted figures therefore have to be ready before this point, and a longer one widens the
    // first table as well.
    m_summaryWidths.fill(0, headers.size());
    qreal total = 0;
    for (int column = 0; column < headers.size(); ++column) {
        qreal widest = headerMetrics.horizontalAdvance(headers.at(column));
        for (const QStringList &row : std::as_const(cells))
            widest = qMax(widest, itemMetrics.horizontalAdvance(row.at(column)));
        // The totals' row is set in the header's font.
        for (const QStringList &row : std::as_const(homeCells))
            widest = qMax(widest, headerMetrics.horizontalAdvance(row.at(column)));
        // Evenly wide amount columns read as one block.
        m_summaryWidths[column] = qMax<qreal>(widest + 4 * CellPadding, 60);
        total += m_summaryWidths[column];
    }
    // Shrinks only a summary wider than the table: columns that add up to 600 in a table of 500
    // each keep five sixths. The total is then set to the table's width, which makes the offset
    // below 0.
    if (total > m_width && total > 0) {
        for (qreal &width : m_summaryWidths)
            width *= m_width / total;
        total = m_width;
    }
    // Moves the summary to the table's right edge: 320 wide in a table of 500, it starts at 180.
    m_summaryOffset = m_width - total;
    const QList<bool> numeric {true, true, true, true};
    m_summaryTitle = QKPrintText(context.fieldTitle(QKPrintableDocumentField::VATSummary), m_headerFont, total);
    m_summaryHeader = makeRow(headers, m_summaryWidths, numeric, m_headerFont, true);
    for (const QStringList &row : std::as_const(cells))
        m_summaryRows.push_back(makeRow(row, m_summaryWidths, numeric, m_itemFont, false));
    // The summary in the document's own currency is complete here; what follows needs the
    // conversion.
    if (!home)
        return;
    // The title's second line gives the rate behind the converted figures. The currency is filled
    // in by arg on the label alone, before the rest is joined on, so nothing in the later text can
    // be taken for a placeholder.
    const QString title = context.label(Label::VATSummaryInHomeCurrency).arg(context.homeCurrencyText())
        + QLatin1Char('\n') + context.fieldTitle(QKPrintableDocumentField::ExchangeRate) + QStringLiteral(": ")
        + context.exchangeRateText(home->conversion, home->currency);
    m_homeSummaryTitle = QKPrintText(title, m_headerFont, total);
    for (qsizetype row = 0; row < homeCells.size(); ++row) {
        // The closing row was appended last and is set in the header's font. The first summary has
        // no such row, so all of its rows use the item font.
        const bool totals = row + 1 == homeCells.size();
        m_homeSummaryRows.push_back(
            makeRow(homeCells.at(row), m_summaryWidths, numeric, totals ? m_headerFont : m_itemFont, false));
    }
}

qreal QKItemsTableLayout::summaryHeight() const
{
    // Zero without a summary, so the result can be added to the height of the rows without asking
    // first.
    if (!hasSummary())
        return 0;
    qreal height = SummaryGap + m_summaryTitle.height() + CellPadding + m_summaryHeader.height;
    for (const Row &row : m_summaryRows)
        height += row.height;
    // The second table repeats the first one's header, so the height of m_summaryHeader is counted
    // again here. A gap or part added to the summaries has to be added to this sum too, or the
    // space reserved would be too small.
    if (hasHomeSummary()) {
        height += SummaryGap + m_homeSummaryTitle.height() + CellPadding + m_summaryHeader.height;
        for (const Row &row : m_homeSummaryRows)
            height += row.height;
    }
    return height;
}

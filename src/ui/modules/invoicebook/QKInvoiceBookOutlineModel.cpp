/*
 * Holds a snapshot of the module's years, invoices and advance bills and serves it to a tree view
 * through Qt's item model interface. reloadData rebuilds the nodes inside a model reset; until the
 * next call, questions about rows and parents are answered from that snapshot, while cell values
 * and colours are asked of the module on each request. An index carries its node's position in
 * m_nodes, and nodeForIndex turns it back into the node for the other methods. Sorting goes to the
 * module, whose new order appears here with the next reload.
 */
#include "ui/modules/invoicebook/QKInvoiceBookOutlineModel.h"

#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKDecimal.h"
#include "QKCoreUI/QKImage.h"

#include <QDate>
#include <QFont>
#include <QLocale>

// Titles stand in the order of the Column enum, because headerData picks them by section. The two
// icon columns have an empty title and are named by a tooltip instead. The tree stays empty until
// reloadData is called.
QKInvoiceBookOutlineModel::QKInvoiceBookOutlineModel(QKInvoiceBookModule *module, QObject *parent)
    : QAbstractItemModel(parent)
    , m_module(module)
{
    // The VAT columns retitle theirs by the account's settings (setHeaderData).
    m_headerTitles = {Localized("Number"), QString(), QString(), Localized("Text"), Localized("Company"),
        Localized("VAT Incl"), Localized("VAT Excl"), Localized("VAT"), Localized("Due Date")};
}

QKInvoiceBookOutlineModel::~QKInvoiceBookOutlineModel() = default;

void QKInvoiceBookOutlineModel::reloadData()
{
    // Ids in existing indexes are positions in the list cleared below; afterwards they could name
    // a different node or run past the end. The reset has to enclose the whole rebuild so that
    // views let go of those indexes.
    beginResetModel();
    m_root = Node();
    m_nodes.clear();
    if (m_module)
        buildChildren(m_root);
    endResetModel();
}

// Goes depth first, numbering a child before descending into it. Years branch off to
// buildInvoices, which fills both levels below them; other expandable items recurse here.
void QKInvoiceBookOutlineModel::buildChildren(Node &node)
{
    const int count = m_module->numberOfChildrenOfItem(node.item);
    node.children.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Node &child = node.children[size_t(i)];
        child.item = m_module->childOfItem(i, node.item);
        child.parent = &node;
        child.row = i;
        addNode(child);
        if (child.item.isYear())
            buildInvoices(child);
        else if (m_module->isItemExpandable(child.item))
            buildChildren(child);
    }
}

// Rows restart at 0 under each parent while ids run on through the tree. If the first year has two
// invoices and the first of these has one bill, the ids are year 0, invoice 1, bill 2, invoice 3.
void QKInvoiceBookOutlineModel::buildInvoices(Node &year)
{
    // The year's invoices are read as one list: asking the module row by row looks the year up
    // and copies its list once per invoice, the larger part of a filter change in a big book.
    const QList<QKInvoice *> invoices = m_module->searchResults(year.item.year);
    year.children.resize(size_t(invoices.size()));
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        Node &child = year.children[size_t(i)];
        child.item = QKInvoiceBookModule::Item::ofInvoice(invoices.at(i));
        child.parent = &year;
        child.row = int(i);
        addNode(child);
        const QList<QKAdvanceBill *> bills = invoices.at(i)->advanceBills();
        if (bills.isEmpty())
            continue;
        child.children.resize(size_t(bills.size()));
        for (qsizetype b = 0; b < bills.size(); ++b) {
            Node &bill = child.children[size_t(b)];
            bill.item = QKInvoiceBookModule::Item::ofAdvanceBill(bills.at(b));
            bill.parent = &child;
            bill.row = int(b);
            addNode(bill);
        }
    }
}

// The id is taken before the push, so it equals the node's position. Because the address is
// stored, the node must already sit in its final vector, not in a local variable.
void QKInvoiceBookOutlineModel::addNode(Node &node)
{
    node.id = quintptr(m_nodes.size());
    m_nodes.push_back(&node);
}

// An invalid index stands for the root, as Qt's tree convention has it. The position is not range
// checked, so the index must come from this model and from the current build.
const QKInvoiceBookOutlineModel::Node *QKInvoiceBookOutlineModel::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return &m_root;
    return m_nodes[size_t(index.internalId())];
}

QKInvoiceBookModule::Item QKInvoiceBookOutlineModel::itemForIndex(const QModelIndex &index) const
{
    // An index of another model, such as a proxy's, carries an id that means nothing here, so it
    // gives the root item instead of a lookup.
    if (!index.isValid() || index.model() != this)
        return {};
    return nodeForIndex(index)->item;
}

// Compares pointers across the snapshot without dereferencing the object. Year rows have no object
// and are never the result.
QModelIndex QKInvoiceBookOutlineModel::indexOfObject(const QObject *object) const
{
    if (!object)
        return {};
    for (const Node &year : m_root.children) {
        for (const Node &invoice : year.children) {
            if (invoice.item.invoice == object)
                return createIndex(invoice.row, 0, invoice.id);
            for (const Node &bill : invoice.children) {
                if (bill.item.advanceBill == object)
                    return createIndex(bill.row, 0, bill.id);
            }
        }
    }
    return {};
}

QModelIndex QKInvoiceBookOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeForIndex(parent);
    if (row < 0 || column < 0 || column >= QKInvoiceBookModule::ColumnCount || size_t(row) >= node->children.size())
        return {};
    return createIndex(row, column, node->children[size_t(row)].id);
}

// A year's parent is the root, which has no index of its own, so the result is invalid. Other
// parents are given in column 0, the column that rowCount and hasChildren allow to have children.
QModelIndex QKInvoiceBookOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const Node *parent = nodeForIndex(child)->parent;
    if (!parent || parent == &m_root)
        return {};
    return createIndex(parent->row, 0, parent->id);
}

int QKInvoiceBookOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeForIndex(parent)->children.size());
}

int QKInvoiceBookOutlineModel::columnCount(const QModelIndex &) const
{
    return QKInvoiceBookModule::ColumnCount;
}

bool QKInvoiceBookOutlineModel::hasChildren(const QModelIndex &parent) const
{
    // Has to agree with rowCount: if other columns answered too, the same subtree would hang under
    // each cell of the row.
    if (parent.isValid() && parent.column() != 0)
        return false;
    return !nodeForIndex(parent)->children.empty();
}

// Each name is loaded once and kept for the model's life, since data asks for icons whenever cells
// are painted.
QIcon QKInvoiceBookOutlineModel::imageNamed(const QString &name) const
{
    auto found = m_images.constFind(name);
    if (found == m_images.cend())
        found = m_images.insert(name, QKImage::named(name));
    return *found;
}

QVariant QKInvoiceBookOutlineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_module)
        return {};
    const QKInvoiceBookModule::Item &item = nodeForIndex(index)->item;
    const int column = index.column();
    if (item.isYear()) {
        // The year is handed over as text because Qt's standard delegate formats a number by
        // locale, which could turn 2024 into 2,024.
        if (role == Qt::DisplayRole && column == 0)
            return m_module->objectValueForColumn(column, item).toString();
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const bool isImageColumn
        = column == QKInvoiceBookModule::IncomeOutcomeColumn || column == QKInvoiceBookModule::PaidColumn;
    switch (role) {
    case Qt::DisplayRole: {
        // The value of these columns is an image name, served under DecorationRole; returned here
        // it would be painted as text.
        if (isImageColumn)
            return {};
        // The value's type selects the formatting below. Text passes through unchanged, and a
        // column without a value yields an empty variant, leaving the cell blank.
        const QVariant value = m_module->objectValueForColumn(column, item);
        if (value.metaType() == QMetaType::fromType<QKDecimal>()) {
            // A foreign amount says its currency: the totals line is in the account's own.
            const QKInvoice *invoice = item.invoice ? item.invoice : item.advanceBill->invoice();
            const QString amount = value.value<QKDecimal>().toLocaleString(2);
            // A bill takes its currency from its invoice. An amount text of 12.00 with the
            // abbreviation EUR reads "12.00 EUR"; lacking an invoice, currency or abbreviation,
            // the bare amount is shown.
            if (invoice && invoice->currency() && !invoice->currency()->abbreviation().isEmpty())
                return amount + QLatin1Char(' ') + invoice->currency()->abbreviation();
            return amount;
        }
        if (value.metaType() == QMetaType::fromType<QDate>()) {
            const QDate date = value.toDate();
            return QKDateFormat::shortText(date);
        }
        return value;
    }
    case Qt::DecorationRole:
        if (isImageColumn)
            return imageNamed(m_module->objectValueForColumn(column, item).toString());
        return {};
    case Qt::ToolTipRole:
        if (column == QKInvoiceBookModule::IncomeOutcomeColumn) {
            const QString image = m_module->objectValueForColumn(column, item).toString();
            // Derived from the image name so that icon and tooltip agree. Names other than
            // SentInvoice read as received, so renaming that image in the module means changing it
            // here too; PaidInvoice below works the same way.
            return image == QLatin1String("SentInvoice") ? Localized("Sent") : Localized("Received");
        }
        if (column == QKInvoiceBookModule::PaidColumn) {
            const QString image = m_module->objectValueForColumn(column, item).toString();
            return image == QLatin1String("PaidInvoice") ? Localized("Paid") : Localized("Unpaid");
        }
        return {};
    case Qt::TextAlignmentRole:
        if (column == QKInvoiceBookModule::VATInclColumn || column == QKInvoiceBookModule::VATExclColumn
            || column == QKInvoiceBookModule::VATColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (isImageColumn)
            return int(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole: {
        const QBrush color = m_module->textColorForItem(item);
        // No brush means the standard colour. It must become an empty variant, or the view would
        // take the styleless brush as the text's own.
        return color.style() == Qt::NoBrush ? QVariant() : QVariant(color);
    }
    default:
        return {};
    }
}

QVariant QKInvoiceBookOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headerTitles.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headerTitles.at(section);
    if (role == Qt::ToolTipRole && section == QKInvoiceBookModule::IncomeOutcomeColumn)
        return Localized("Received or Sent");
    if (role == Qt::ToolTipRole && section == QKInvoiceBookModule::PaidColumn)
        return Localized("Paid");
    return {};
}

// Both accepted roles write the one title that headerData returns for display. A title set here
// survives reloadData, which leaves the titles alone.
bool QKInvoiceBookOutlineModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headerTitles.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headerTitles[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags QKInvoiceBookOutlineModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Read only: rows are chosen, never edited. A row without children keeps none until the next
    // reload, which resets the model: saying so spares the view its expanded-row lookups for it.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (nodeForIndex(index)->children.empty())
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

// Nodes are not reordered here: the module sorts its own lists, and the rows follow once
// reloadData reads them again.
void QKInvoiceBookOutlineModel::sort(int column, Qt::SortOrder order)
{
    if (m_module)
        m_module->sortDescriptorsDidChange(column, order);
}

/*
 * Presents the mass-printing rows to a table view without owning them. A tick set in the view goes
 * through setData to the row, whose change signal comes back as dataChanged, so ticks set from
 * elsewhere reach the view by the same path.
 */
#include "ui/modules/printing/QKMassPrintingTableModel.h"

#include "QKCore/Localized.h"
#include "ui/modules/printing/QKMassPrintingObject.h"

QKMassPrintingTableModel::QKMassPrintingTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void QKMassPrintingTableModel::setRows(const QList<QKMassPrintingObject *> &rows)
{
    beginResetModel();
    // Rows that live on after leaving the list must stop signalling here, and a row set again
    // would otherwise be connected twice.
    for (const QPointer<QKMassPrintingObject> &row : std::as_const(m_rows))
        if (row)
            disconnect(row, nullptr, this, nullptr);
    m_rows.clear();
    for (int i = 0; i < rows.size(); ++i) {
        QKMassPrintingObject *row = rows.at(i);
        m_rows.append(row);
        connect(row, &QKMassPrintingObject::isEnabledChanged, this, [this, row] {
            // The position is looked up when the signal arrives, so the connection stores no index
            // that could go stale.
            for (int r = 0; r < m_rows.size(); ++r)
                if (m_rows.at(r) == row)
                    emit dataChanged(index(r, EnabledColumn), index(r, EnabledColumn), {Qt::CheckStateRole});
        });
    }
    endResetModel();
}

int QKMassPrintingTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QKMassPrintingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QKMassPrintingTableModel::data(const QModelIndex &index, int role) const
{
    // value() yields a null pointer for a row outside the list, such as the -1 of an invalid
    // index, and a deleted row reads as null too.
    const QKMassPrintingObject *row = m_rows.value(index.row());
    if (!row)
        return {};
    if (index.column() == EnabledColumn && role == Qt::CheckStateRole)
        return row->isEnabled() ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == TitleColumn)
        return row->title();
    if (index.column() == IdentifierColumn)
        return row->itemIdentifier();
    return {};
}

bool QKMassPrintingTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QKMassPrintingObject *row = m_rows.value(index.row());
    if (!row || index.column() != EnabledColumn || role != Qt::CheckStateRole)
        return false;
    // The row's own signal announces the change, so nothing is emitted here; setting the value it
    // already has stays silent.
    row->setIsEnabled(value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags QKMassPrintingTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == EnabledColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant QKMassPrintingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case EnabledColumn:
        return Localized("Print");
    case TitleColumn:
        return Localized("Document");
    case IdentifierColumn:
        return Localized("Number");
    }
    return {};
}

#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class QKMassPrintingObject;

// The mass-printing list as a table: the tick (bound to each row's isEnabled both ways), the
// title and the identifier.
class QKMassPrintingTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { EnabledColumn, TitleColumn, IdentifierColumn, ColumnCount };

    explicit QKMassPrintingTableModel(QObject *parent = nullptr);

    void setRows(const QList<QKMassPrintingObject *> &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QPointer<QKMassPrintingObject>> m_rows;
};

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractItemView;
class QItemSelectionModel;
class QKArrayController;
class QKEditor;
class QKKeyPathObserver;

// A table model over the arranged objects of an array controller: one row per object, one
// column per key path. Rows follow the arrangement; a cell changes when its key path's value
// does. Sorting by a column sets the controller's sort descriptors.
class QKArrayControllerModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        // A plain read-only text column.
        static Column named(const QString &keyPath, const QString &title)
        {
            Column column;
            column.keyPath = keyPath;
            column.title = title;
            return column;
        }

        QString keyPath;
        QString title;
        // Editable cells write back through the key path (and the transformer's reverse).
        bool editable = false;
        // A check box in place of text: the value read as a Boolean.
        bool checkable = false;
        QString valueTransformerName;
        // Display text from the (transformed) value; without one, QKDecimal and doubles show
        // as locale text and other values as they are.
        std::function<QVariant(const QVariant &)> displayFormatter;
        // Decimal and floating-point values show (and edit) with exactly this many places; -1
        // shows the value's own.
        int decimals = -1;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // The arranged object of a row, as QObject*.
    static constexpr int ObjectRole = Qt::UserRole + 1;

    explicit QKArrayControllerModel(QKArrayController *controller, QObject *parent = nullptr);
    ~QKArrayControllerModel() override;

    QKArrayController *controller() const { return m_controller; }
    QList<Column> columns() const { return m_columns; }
    void setColumns(const QList<Column> &columns);
    void addColumn(const QString &keyPath, const QString &title, bool editable = false);

    QObject *objectAtRow(int row) const;
    int rowOfObject(const QObject *object) const;

    // Keeps a view's selection and the controller's in step, both ways. A row change that the
    // controller refuses (a pending edit that cannot be committed) is undone in the view.
    void bindSelectionModel(QItemSelectionModel *selectionModel);
    // Shows the model in the view, binds its selection and registers its cell editor with the
    // controller, so that the controller's commitEditing() commits a cell being edited.
    void attachView(QAbstractItemView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column's title can be renamed after the columns were set (display role only).
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void rebuild();
    void observeRows(bool columnsChanged);
    void observeObject(QObject *object);
    QVariant transformedValue(const QModelIndex &index) const;
    void selectionFromController();
    void selectionFromView();

    QPointer<QKArrayController> m_controller;
    QList<Column> m_columns;
    QList<QObject *> m_rows;
    QHash<const QObject *, int> m_rowOfObject;
    // One observer per column for every arranged object, kept while the object stays arranged.
    QHash<const QObject *, QList<QKKeyPathObserver *>> m_observers;
    QList<QKEditor *> m_viewEditors;
    bool m_lastSetDataFailed = false;
    // The cell whose open editor is being committed: its change is not sent back into the editor.
    QPersistentModelIndex m_cellKeptInEditor;
    friend class QKArrayControllerViewEditor;
    QPointer<QItemSelectionModel> m_selectionModel;
    bool m_syncingSelection = false;
};

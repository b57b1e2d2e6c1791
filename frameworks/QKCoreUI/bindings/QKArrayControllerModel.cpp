/*
 * Presents a controller's arranged objects as table rows and carries edits, sorting and selection
 * back to it. Reads go from a cell's key path through an optional transformer to a display or edit
 * value; setData() runs the same way backwards. rebuild() replaces the rows inside a model reset,
 * keeps the observers of objects that stay, and then restores the selection that the reset
 * cleared. The view editor lets the controller commit an open cell editor; it shares
 * m_lastSetDataFailed and m_cellKeptInEditor with the model, since a view's commit reports no
 * result. m_syncingSelection stops selection changes from echoing back.
 */
#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include "QKCore/QKDateFormat.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/keyvalue/QKKeyPathObserver.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKValueConversion.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include "QKCoreUI/bindings/QKEditor.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMetaProperty>

#include <algorithm>

namespace {

// Picks the values that are shown as locale text with a set number of places. Integers are left
// out, so data() hands them on unchanged.
bool isFractional(const QVariant &value)
{
    const QMetaType type = value.metaType();
    return type == QMetaType::fromType<QKDecimal>() || type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

// The view's editing state is protected; this reads it without subclassing every view.
struct ViewStateAccess : QAbstractItemView
{
    using QAbstractItemView::EditingState;
    using QAbstractItemView::state;
};

bool isEditing(const QAbstractItemView *view)
{
    // The using declaration opens the access but leaves the pointer a member of QAbstractItemView,
    // so it applies to a view of any class without a cast.
    const auto state = &ViewStateAccess::state;
    return (view->*state)() == ViewStateAccess::EditingState;
}

} // namespace

// A view's open cell editor, seen by the controller as one of its editors.
//
// A commit writes the editor's value and leaves the editor open as the user left it: a save
// or an autosave in the middle of typing must not end the edit, or the next key would start
// a new one and replace what was typed. Rows that change go with a reset, which closes editors.
class QKArrayControllerViewEditor : public QKEditor
{
public:
    QKArrayControllerViewEditor(QKArrayControllerModel *model, QAbstractItemView *view)
        : m_model(model)
        , m_view(view)
    { }

    // The editing state alone is not enough: a committed editor stays open, and counts again once
    // its value differs from the committed one.
    bool hasPendingEdit() const override
    {
        if (!m_view || !isEditing(m_view))
            return false;
        const QList<QWidget *> editors = openEditors();
        // The view is editing but shows no child widget to compare, so the edit is taken as
        // pending.
        if (editors.isEmpty())
            return true;
        for (QWidget *editor : editors) {
            if (isPending(editor))
                return true;
        }
        return false;
    }

    // The value travels from commitData through the delegate to the model's setData(). A refused
    // value leaves its editor open and pending and makes the result false, while the remaining
    // editors are still tried.
    bool commitEditing() override
    {
        if (!hasPendingEdit())
            return true;
        bool committed = true;
        for (QWidget *editor : openEditors()) {
            if (!isPending(editor))
                continue;
            // Cleared before the commit, or a failure left over from an earlier edit would be read
            // as this one's.
            m_model->m_lastSetDataFailed = false;
            // The written value comes back as a change of the cell; the editor keeps its own text
            // (and the cursor) rather than the model's formatting of it.
            m_model->m_cellKeptInEditor = m_view->currentIndex();
            // A protected slot, reached by name through the meta-object. It returns nothing, hence
            // the flag.
            QMetaObject::invokeMethod(m_view, "commitData", Q_ARG(QWidget *, editor));
            m_model->m_cellKeptInEditor = QPersistentModelIndex();
            if (m_model->m_lastSetDataFailed) {
                committed = false;
                continue;
            }
            // isPending() compares against this from now on: after a commit of "12", typing "123"
            // makes the editor pending, and deleting the 3 settles it again.
            editor->setProperty(CommittedValueProperty, editorValue(editor));
        }
        return committed;
    }

    // Closes the editors without writing them, so the cells keep the model's values. With nothing
    // pending, open editors are left alone.
    void discardEditing() override
    {
        if (!hasPendingEdit())
            return;
        for (QWidget *editor : openEditors())
            close(editor);
    }

    QAbstractItemView *view() const { return m_view; }

private:
    // Cell editors are the viewport's child widgets; commitData ignores any other widget.
    QList<QWidget *> openEditors() const
    {
        QList<QWidget *> editors;
        if (!m_view)
            return editors;
        for (QWidget *child : m_view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo asks whether the child would show once the viewport does, so an editor
            // in a view that is itself hidden still counts.
            if (child->isVisibleTo(m_view->viewport()))
                editors.append(child);
        }
        return editors;
    }

    static QVariant editorValue(const QWidget *editor)
    {
        // The property a widget class marks as its user property, such as the text of a QLineEdit.
        const QMetaProperty property = editor->metaObject()->userProperty();
        return property.isValid() ? property.read(editor) : QVariant();
    }

    // An editor holds a pending edit until a commit took what it shows now.
    static bool isPending(const QWidget *editor)
    {
        const QVariant committed = editor->property(CommittedValueProperty);
        // A newly opened editor has no committed value and so counts as pending even before a key
        // is pressed.
        return !committed.isValid() || committed != editorValue(editor);
    }

    // Kept as a dynamic property on the editor widget, so the mark goes away with it and the next
    // editor starts without one.
    static constexpr const char *CommittedValueProperty = "qkCommittedEditorValue";

    void close(QWidget *editor)
    {
        QMetaObject::invokeMethod(m_view, "closeEditor", Q_ARG(QWidget *, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }

    QKArrayControllerModel *m_model;
    // The view may be destroyed first; the pointer is then null and there is nothing to commit.
    QPointer<QAbstractItemView> m_view;
};

QKArrayControllerModel::QKArrayControllerModel(QKArrayController *controller, QObject *parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
{
    if (controller) {
        connect(controller, &QKArrayController::arrangedObjectsChanged, this, &QKArrayControllerModel::rebuild);
        connect(
            controller, &QKArrayController::selectionChanged, this, &QKArrayControllerModel::selectionFromController);
        // The QPointer is already null when destroyed is emitted, so rebuild() finds no controller
        // and empties the table.
        connect(controller, &QObject::destroyed, this, &QKArrayControllerModel::rebuild);
    }
    rebuild();
}

// Unregistering comes before the delete, so that the controller is not left with a pointer to a
// dead editor.
QKArrayControllerModel::~QKArrayControllerModel()
{
    for (QKEditor *editor : std::as_const(m_viewEditors)) {
        if (m_controller)
            m_controller->unregisterEditor(editor);
        delete editor;
    }
    // observeObject() gives the observers no parent, so the model has to delete them itself.
    for (const QList<QKKeyPathObserver *> &observers : std::as_const(m_observers))
        qDeleteAll(observers);
}

void QKArrayControllerModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    // An observer is tied to the key path and number of its column, so a new column list makes the
    // old ones useless; true replaces them all.
    observeRows(true);
    endResetModel();
}

// Goes through setColumns(), so every added column resets the model and observes all rows anew.
// Several columns are cheaper to set in one call.
void QKArrayControllerModel::addColumn(const QString &keyPath, const QString &title, bool editable)
{
    Column column;
    column.keyPath = keyPath;
    column.title = title;
    column.editable = editable;
    setColumns(m_columns + QList<Column> {column});
}

QObject *QKArrayControllerModel::objectAtRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

// A lookup by address that does not follow the pointer; -1 when the object is not arranged.
int QKArrayControllerModel::rowOfObject(const QObject *object) const
{
    return m_rowOfObject.value(object, -1);
}

// The rows are copied from the controller, so the table stays as announced to its views until the
// next reset.
void QKArrayControllerModel::rebuild()
{
    beginResetModel();
    m_rows = m_controller ? m_controller->arrangedObjects() : QList<QObject *>();
    m_rowOfObject.clear();
    // An object arranged twice keeps its last row: for a, b, a the row of a is 2.
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowOfObject.insert(m_rows.at(row), row);
    observeRows(false);
    endResetModel();
    // Comes after endResetModel(), because the reset clears the selection model.
    selectionFromController();
}

// Carries observers over from the previous arrangement, so that a mere re-sort creates none.
void QKArrayControllerModel::observeRows(bool columnsChanged)
{
    QHash<const QObject *, QList<QKKeyPathObserver *>> previous;
    previous.swap(m_observers);
    for (QObject *object : std::as_const(m_rows)) {
        if (m_observers.contains(object))
            continue;
        if (!columnsChanged) {
            // A kept observer whose root died belonged to an earlier object at this address.
            const auto kept = previous.find(object);
            if (kept != previous.end() && (kept->isEmpty() || kept->first()->root() == object)) {
                m_observers.insert(object, kept.value());
                // Taken out of previous, so that the last loop deletes just the observers that are
                // no longer used.
                previous.erase(kept);
                continue;
            }
        }
        observeObject(object);
    }
    for (const QList<QKKeyPathObserver *> &observers : std::as_const(previous))
        qDeleteAll(observers);
}

void QKArrayControllerModel::observeObject(QObject *object)
{
    QList<QKKeyPathObserver *> observers;
    observers.reserve(m_columns.size());
    for (int column = 0; column < m_columns.size(); ++column) {
        auto *observer = new QKKeyPathObserver(object, m_columns.at(column).keyPath);
        connect(observer, &QKKeyPathObserver::changed, this, [this, observer, column] {
            // Looked up at the time of the change: a kept observer outlives re-sorts that move its
            // object. The captured column number holds until setColumns() replaces the observers.
            const int row = rowOfObject(observer->root());
            if (row >= 0 && !(m_cellKeptInEditor.row() == row && m_cellKeptInEditor.column() == column)) {
                const QModelIndex cell = index(row, column);
                emit dataChanged(cell, cell);
            }
        });
        observers.append(observer);
    }
    m_observers.insert(object, observers);
}

int QKArrayControllerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QKArrayControllerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Callers check the index first; row and column are used here as they come. A name without a
// transformer leaves the value as it is.
QVariant QKArrayControllerModel::transformedValue(const QModelIndex &index) const
{
    const Column &column = m_columns.at(index.column());
    const QVariant value = QKKeyValueCoding::valueForKeyPath(m_rows.at(index.row()), column.keyPath);
    if (column.valueTransformerName.isEmpty())
        return value;
    const auto transformer = QKValueTransformer::transformer(column.valueTransformerName);
    return transformer ? transformer->transformedValue(value) : value;
}

QVariant QKArrayControllerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Column &column = m_columns.at(index.column());
    switch (role) {
    case ObjectRole:
        return QVariant::fromValue(m_rows.at(index.row()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::CheckStateRole:
        if (!column.checkable)
            return {};
        return transformedValue(index).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole: {
        if (column.checkable)
            return {};
        const QVariant value = transformedValue(index);
        // Asked before the null test, so a formatter also decides how a missing value looks.
        if (column.displayFormatter)
            return column.displayFormatter(value);
        if (QKKeyValueCoding::isNull(value) || QKValueTransformer::isNullObject(value))
            return {};
        if (isFractional(value))
            return QKValueConversion::displayText(value, column.decimals);
        // Dates with their four-digit year; the item delegate would print the locale's two.
        if (value.metaType().id() == QMetaType::QDate)
            return QKDateFormat::shortText(value.toDate());
        if (value.metaType().id() == QMetaType::QDateTime)
            return QKDateFormat::shortText(value.toDateTime());
        return value;
    }
    case Qt::EditRole: {
        // Decimals edit as locale text: item delegates have no editor for QKDecimal.
        const QVariant value = transformedValue(index);
        return isFractional(value) ? QVariant(QKValueConversion::displayText(value, column.decimals)) : value;
    }
    default:
        return {};
    }
}

bool QKArrayControllerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const Column &column = m_columns.at(index.column());
    QVariant modelValue;
    // Checked becomes true; Unchecked and PartiallyChecked both become false.
    if (column.checkable && role == Qt::CheckStateRole)
        modelValue = value.toInt() == Qt::Checked;
    else if (column.editable && role == Qt::EditRole)
        modelValue = value;
    else
        return false;
    if (!column.valueTransformerName.isEmpty()) {
        const auto transformer = QKValueTransformer::transformer(column.valueTransformerName);
        if (transformer) {
            // Without a way back the cell cannot be written, even in a column marked editable.
            if (!transformer->allowsReverseTransformation())
                return false;
            QKError error;
            modelValue = transformer->reverseTransformedValue(modelValue, &error);
            if (error) {
                m_lastSetDataFailed = true;
                return false;
            }
        }
    }
    QObject *object = m_rows.at(index.row());
    QKError error;
    // The editor may deliver text where the property holds a number or a date, so the value is
    // converted to the property's type first. If that fails the write is skipped and the object
    // keeps its value.
    modelValue = QKValueConversion::valueForProperty(
        modelValue, QKValueConversion::propertyType(object, column.keyPath), &error);
    const bool written = !error && QKKeyValueCoding::setValueForKeyPath(object, column.keyPath, modelValue);
    m_lastSetDataFailed = !written;
    return written;
}

QVariant QKArrayControllerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get Qt's default, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section).alignment);
    return {};
}

bool QKArrayControllerModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Changed in place without a reset, so the selection and open editors survive a rename.
    m_columns[section].title = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags QKArrayControllerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.column() >= m_columns.size())
        return flags;
    const Column &column = m_columns.at(index.column());
    if (column.checkable)
        flags |= Qt::ItemIsUserCheckable;
    else if (column.editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Moves no rows itself; they move when the controller announces a new arrangement and rebuild()
// runs. The descriptor names the key path, not the transformer or formatter. Column -1, which Qt
// uses for no sorting, changes nothing.
void QKArrayControllerModel::sort(int column, Qt::SortOrder order)
{
    if (!m_controller || column < 0 || column >= m_columns.size())
        return;
    m_controller->setSortDescriptors({QKSortDescriptor(m_columns.at(column).keyPath, order == Qt::AscendingOrder)});
}

void QKArrayControllerModel::bindSelectionModel(QItemSelectionModel *selectionModel)
{
    // Otherwise an earlier selection model would go on calling selectionFromView().
    if (m_selectionModel)
        disconnect(m_selectionModel, nullptr, this, nullptr);
    m_selectionModel = selectionModel;
    if (!selectionModel)
        return;
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, &QKArrayControllerModel::selectionFromView);
    selectionFromController();
}

void QKArrayControllerModel::attachView(QAbstractItemView *view)
{
    if (!view)
        return;
    // setModel() gives the view a new selection model, so binding has to come second. One
    // selection model is bound at a time; attaching another view moves the link to that view.
    view->setModel(this);
    bindSelectionModel(view->selectionModel());
    if (!m_controller)
        return;
    auto *editor = new QKArrayControllerViewEditor(this, view);
    m_viewEditors.append(editor);
    m_controller->registerEditor(editor);
    connect(view, &QObject::destroyed, this, [this, editor] {
        if (m_controller)
            m_controller->unregisterEditor(editor);
        // Off the list before the delete, or the destructor would delete the editor again.
        m_viewEditors.removeAll(editor);
        delete editor;
    });
}

void QKArrayControllerModel::selectionFromController()
{
    // The selection model may have been given another model since, for which these indexes would
    // be foreign.
    if (!m_selectionModel || !m_controller || m_syncingSelection || m_selectionModel->model() != this)
        return;
    m_syncingSelection = true;
    QItemSelection selection;
    for (int row : m_controller->selectionIndexes()) {
        // Whole rows are selected: with three columns the range runs from column 0 to column 2. An
        // index beyond the rows last copied by rebuild() is skipped.
        if (row < m_rows.size())
            selection.select(index(row, 0), index(row, std::max(0, int(m_columns.size()) - 1)));
    }
    m_selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    const QList<int> rows = m_controller->selectionIndexes();
    // NoUpdate moves the current cell without touching the selection just made.
    if (!rows.isEmpty())
        m_selectionModel->setCurrentIndex(index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    m_syncingSelection = false;
}

void QKArrayControllerModel::selectionFromView()
{
    if (!m_selectionModel || !m_controller || m_syncingSelection)
        return;
    QList<int> rows;
    // Selected cells are listed singly, so two full rows of three columns give six entries,
    // reduced here to two rows.
    for (const QModelIndex &cell : m_selectionModel->selectedIndexes()) {
        if (!rows.contains(cell.row()))
            rows.append(cell.row());
    }
    // The comparison below depends on the order, and the cells come in no fixed one.
    std::sort(rows.begin(), rows.end());
    // A refused change (an edit that cannot be committed) puts the view back.
    if (!m_controller->setSelectionIndexes(rows) || m_controller->selectionIndexes() != rows)
        selectionFromController();
}

/*
 * Builds the rows, table columns and lines table of a detail pane as static helpers that keep no
 * state of their own. Each row helper creates its widgets under the given parent, binds them to
 * the object controller by key path and adds them to the caller's layout, so from then on values
 * travel through the bindings and not through this code. What the bindings do not enable or
 * disable themselves follows the controller's content through enableWithSelection. The lines table
 * stacks an array controller, a model and a view, and a small helper object attached to the view
 * keeps its text column readable.
 */
#include "ui/modules/abstract/QKDetailPaneForm.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/QKContactCreatorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"
#include "ui/views/QKElidingLabel.h"

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The text column of every lines table; it takes the width the others leave.
constexpr int LinesTextColumn = 1;
// Narrower than this, a line's text is unreadable: the table scrolls sideways instead.
constexpr int LinesTextMinimumWidth = 140;

// The text column takes what the other columns leave, but never less than its minimum.
class LinesTextColumnFitter : public QObject
{
public:
    // The table is the parent, so the fitter lives exactly as long as the table it points to and
    // callers need not keep it.
    explicit LinesTextColumnFitter(QTableView *table)
        : QObject(table)
        , m_table(table)
    {
        // Two things change the room for the text: the viewport's width, seen through the event
        // filter, and the width of another column, seen through sectionResized. The text column's
        // own resizes are left out, because fit() causes them itself and would be called again
        // from within.
        table->viewport()->installEventFilter(this);
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logicalIndex) {
            if (logicalIndex != LinesTextColumn)
                fit();
        });
    }

    // The event is looked at and then passed on, so the viewport still handles its resize as
    // usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_table->viewport())
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Compares what the visible other columns leave with the minimum and picks the text column's
    // resize mode. With a viewport of 600 and 420 taken by the others, 180 is left and the column
    // stretches. With 480 taken, 120 is left, so the column is set to 140 and the table scrolls by
    // the 20 that do not fit. A header without a text column yet is left alone.
    void fit()
    {
        QHeaderView *header = m_table->horizontalHeader();
        if (header->count() <= LinesTextColumn)
            return;
        int others = 0;
        for (int section = 0; section < header->count(); ++section) {
            if (section != LinesTextColumn && !header->isSectionHidden(section))
                others += header->sectionSize(section);
        }
        const bool roomy = m_table->viewport()->width() - others >= LinesTextMinimumWidth;
        const QHeaderView::ResizeMode wanted = roomy ? QHeaderView::Stretch : QHeaderView::Interactive;
        // Acting just on a change of mode keeps a width the user gave the column while it is
        // interactive, and avoids a new layout on each resize.
        if (header->sectionResizeMode(LinesTextColumn) == wanted)
            return;
        // The mode is switched first: a stretched section gets its width from the header, so a
        // width set before the switch would not hold.
        header->setSectionResizeMode(LinesTextColumn, wanted);
        if (!roomy)
            header->resizeSection(LinesTextColumn, LinesTextMinimumWidth);
    }

    QTableView *m_table;
};

} // namespace

// The number is shown in a label, so it cannot be edited in the pane.
QLabel *QKDetailPaneForm::addNumberRow(QFormLayout *form, QWidget *parent, QKObjectController *controller)
{
    auto *number = new QLabel(parent);
    number->setObjectName(QStringLiteral("itemIDLabel"));
    QKBinding::bind(number, QKBinding::Binding::Title, controller, QStringLiteral("selection.itemID"));
    form->addRow(Localized("Number:"), number);
    return number;
}

QLineEdit *QKDetailPaneForm::addTextFieldRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
    const QString &label, const QString &name, const QString &keyPath)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKBinding::bind(field, QKBinding::Binding::Value, controller, keyPath, enabledWithSelection);
    form->addRow(label, field);
    return field;
}

// Sets the state once now and again on each contentChanged. The first call is needed because the
// signal reports later changes, and the controller may already have an entity or have none. The
// widget is the context of the connection, so the connection ends with the widget and the captured
// pointer is not used after it.
void QKDetailPaneForm::enableWithSelection(QWidget *widget, QKObjectController *controller)
{
    auto update = [widget, controller] { widget->setEnabled(controller->content() != nullptr); };
    QObject::connect(controller, &QKObjectController::contentChanged, widget, update);
    update();
}

// The caller creates the button; this gives it its title, its owner and its place. The name gets
// the stretch, so it takes the spare width and is also what shrinks when the pane gets narrow,
// while the button keeps its size.
QKElidingLabel *QKDetailPaneForm::addSelectorRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
    const QString &label, const QString &name, const QString &keyPath, const QString &placeholder,
    QKSelectorButton *button, QKSelectorButtonOwner *owner)
{
    auto *row = new QHBoxLayout();
    auto *shown = new QKElidingLabel(parent);
    shown->setObjectName(name);
    // Room for the placeholder and a short name stays.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(placeholder + QStringLiteral(" XX")));
    QKBindingOptions none;
    none.nullPlaceholder = placeholder;
    QKBinding::bind(shown, QKBinding::Binding::Title, controller, keyPath, none);
    button->setText(Localized("Choose..."));
    button->setOwner(owner);
    enableWithSelection(button, controller);
    row->addWidget(shown, 1);
    row->addWidget(button);
    form->addRow(label, row);
    return shown;
}

// Call this right after the row it belongs to has been added, since it finds that row by being the
// last. The form must already have a row with something in its field place.
QKContactCreatorButton *QKDetailPaneForm::addContactCreator(
    QFormLayout *form, QWidget *parent, QKObjectController *controller, QKSelectorButtonOwner *owner)
{
    auto *contactCreator = new QKContactCreatorButton(parent);
    contactCreator->setObjectName(QStringLiteral("contactCreatorButton"));
    contactCreator->setText(Localized("New..."));
    contactCreator->setToolTip(Localized("Create a new contact"));
    contactCreator->setOwner(owner);
    contactCreator->setObjectController(controller);
    enableWithSelection(contactCreator, controller);
    // The field place holds a box layout when the row came from addSelectorRow or
    // addFieldWithSelectorRow. For a row with a single widget there, the cast gives null and the
    // button is returned without being put into a layout.
    if (auto *row = qobject_cast<QBoxLayout *>(form->itemAt(form->rowCount() - 1, QFormLayout::FieldRole)->layout()))
        row->addWidget(contactCreator);
    return contactCreator;
}

// The field and the button are enabled in two ways: the field by its binding's option, the button,
// which has no binding here, by enableWithSelection.
QLineEdit *QKDetailPaneForm::addFieldWithSelectorRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
    const QString &label, const QString &name, const QString &keyPath, QKSelectorButton *button,
    QKSelectorButtonOwner *owner)
{
    auto *row = new QHBoxLayout();
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKBinding::bind(field, QKBinding::Binding::Value, controller, keyPath, enabledWithSelection);
    button->setText(Localized("Choose..."));
    button->setOwner(owner);
    enableWithSelection(button, controller);
    row->addWidget(field, 1);
    row->addWidget(button);
    form->addRow(label, row);
    return field;
}

QDateEdit *QKDetailPaneForm::addDateRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
    const QString &label, const QString &name, const QString &keyPath)
{
    auto *field = new QKDateField(parent);
    field->setObjectName(name);
    field->setCalendarPopup(true);
    // The earliest day stands for "unset", so no real date is read back as it.
    field->setMinimumDate(QDate(1900, 1, 1));
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    enabledWithSelection.nullPlaceholder = QStringLiteral("\u2014");
    QKBinding::bind(field, QKBinding::Binding::Value, controller, keyPath, enabledWithSelection);
    form->addRow(label, field);
    return field;
}

// The result has one entry per total, in the order of `totals`, so a caller can match them by
// position or hide a label together with its field.
QList<QKDetailPaneForm::TotalField> QKDetailPaneForm::addTotalsRow(
    QBoxLayout *layout, QWidget *parent, QKObjectController *controller, const QList<Total> &totals)
{
    auto *row = new QHBoxLayout();
    // The stretch comes before the fields, which pushes them to the right edge.
    row->addStretch();
    QKBindingOptions money;
    money.decimals = 2;
    QList<TotalField> fields;
    for (const Total &total : totals) {
        auto *field = new QLineEdit(parent);
        field->setObjectName(total.name);
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFocusPolicy(Qt::NoFocus);
        QKBinding::bind(field, QKBinding::Binding::Value, controller, total.keyPath, money);
        auto *label = new QLabel(total.label, parent);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        fields.append({label, field});
    }
    layout->addLayout(row);
    return fields;
}

// The stored index counts from zero, so index 0 is shown as "1" and index 9 as "10". Only the
// displayed value is shifted; the model's key path still gives the stored one.
QKArrayControllerModel::Column QKDetailPaneForm::indexColumn()
{
    QKArrayControllerModel::Column index;
    index.keyPath = QStringLiteral("index");
    index.title = QStringLiteral("#");
    index.displayFormatter = [](const QVariant &value) { return QVariant(QString::number(value.toInt() + 1)); };
    return index;
}

// This has to be the second of the columns given to addLinesTable, because the stretching and the
// minimum width go by LinesTextColumn and not by key path.
QKArrayControllerModel::Column QKDetailPaneForm::textColumn()
{
    QKArrayControllerModel::Column text;
    text.keyPath = QStringLiteral("text");
    text.title = Localized("Text");
    text.editable = true;
    return text;
}

QKArrayControllerModel::Column QKDetailPaneForm::decimalColumn(
    const QString &keyPath, const QString &title, bool editable, int decimals)
{
    QKArrayControllerModel::Column column;
    column.keyPath = keyPath;
    column.title = title;
    column.editable = editable;
    column.decimals = decimals;
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

QKArrayControllerModel::Column QKDetailPaneForm::checkBoxColumn(const QString &keyPath, const QString &title)
{
    QKArrayControllerModel::Column column;
    column.keyPath = keyPath;
    column.title = title;
    column.checkable = true;
    column.alignment = Qt::AlignCenter;
    return column;
}

// Data goes from "selection.items" through the array controller and the model to the view. The
// array controller and the model belong to `owner`, the view to `parent`. The buttons come back
// without a click connected, so the caller decides what adding and removing mean.
QKDetailPaneForm::LinesTable QKDetailPaneForm::addLinesTable(QBoxLayout *layout, QWidget *parent, QObject *owner,
    QKObjectController *controller, const QList<QKArrayControllerModel::Column> &columns,
    QAbstractItemDelegate *cellDelegate, const QString &addName, const QString &removeName)
{
    LinesTable lines;
    lines.arrayController = new QKArrayController(owner);
    lines.arrayController->setObjectName(QStringLiteral("itemsArrayController"));
    lines.arrayController->bindContent(controller, QStringLiteral("selection.items"));
    lines.arrayController->setAutomaticallyRearrangesObjects(true);
    lines.model = new QKArrayControllerModel(lines.arrayController, owner);
    lines.model->setColumns(columns);

    lines.tableView = new QTableView(parent);
    QKLayoutBuilder::setUpRowTable(lines.tableView, QStringLiteral("itemsTableView"));
    lines.tableView->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its item delegate, so the table is made its parent to have
    // it deleted with the table.
    cellDelegate->setParent(lines.tableView);
    lines.tableView->setItemDelegate(cellDelegate);
    lines.model->attachView(lines.tableView);
    QHeaderView *header = lines.tableView->horizontalHeader();
    // This call sets the mode of the whole header, so it has to come before the text column gets
    // its own mode or it would overwrite it.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every edited cell re-measures the columns; the rows in view and a few more are enough,
    // where all of a long document's lines made one price edit cost several milliseconds.
    header->setResizeContentsPrecision(32);
    // A mode for a single section needs that section to exist, so the columns are set and the
    // model attached before this, and `columns` must reach at least LinesTextColumn.
    header->setSectionResizeMode(LinesTextColumn, QHeaderView::Stretch);
    new LinesTextColumnFitter(lines.tableView);
    header->setSectionsClickable(false);
    layout->addWidget(lines.tableView, 1);

    lines.buttons = new QHBoxLayout();
    const QKLayoutBuilder::PlusMinusButtons plusMinus = QKLayoutBuilder::addPlusMinusButtons(
        lines.buttons, parent, addName, removeName, Localized("Add Item"), Localized("Remove Item"));
    lines.addButton = plusMinus.add;
    lines.removeButton = plusMinus.remove;
    // Nothing to add to or remove from without a document.
    enableWithSelection(lines.addButton, controller);
    enableWithSelection(lines.removeButton, controller);
    layout->addLayout(lines.buttons);
    return lines;
}

// Does nothing when the table or the model is null or the line has no row in the model. The row is
// looked up through the model because the array controller may have sorted the new line away from
// the end.
void QKDetailPaneForm::editNewLine(QTableView *table, QKArrayControllerModel *model, QObject *line, int column)
{
    const int row = table && model ? model->rowOfObject(line) : -1;
    if (row < 0)
        return;
    // The order matters: the table takes the focus, the cell becomes current, and then its editor
    // opens. Focusing the table after that would take the keyboard away from the editor.
    table->setFocus(Qt::OtherFocusReason);
    const QModelIndex cell = model->index(row, column);
    table->setCurrentIndex(cell);
    table->edit(cell);
    // Once editing has begun, indexWidget gives the cell's open editor; it is null if none was
    // opened, and the focus then stays on the table.
    if (QWidget *editor = table->indexWidget(cell))
        editor->setFocus();
}

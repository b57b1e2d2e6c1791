/*
 * Puts an editable table over an array controller, with add and remove buttons and a message line
 * below it. A cell edit goes to ValidatingModel::setData(), which asks the owner's validator and
 * then either shows the refusal or lets the base model write the value. The buttons change nothing
 * themselves: they emit addClicked() and removeClicked(), and the owner acts on its data.
 */
#include "ui/controllers/preferences/QKPreferenceListEditor.h"

#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemEditorFactory>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Asks the editor's validator before a cell's value reaches the object.
class ValidatingModel : public QKArrayControllerModel
{
public:
    ValidatingModel(QKArrayController *controller, QKPreferenceListEditor *editor)
        : QKArrayControllerModel(controller, editor)
        , m_editor(editor)
    { }

    // While no validator is set, edits go straight to the base model.
    QKPreferenceListEditor::Validator validator;

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (validator && index.isValid() && index.column() < columns().size()) {
            const Column &column = columns().at(index.column());
            // A check box sends a Qt::CheckState number, but the validator should see a plain
            // bool: Checked (2) becomes true, Unchecked (0) false. The base model still receives
            // the original value and role.
            const QVariant proposed
                = column.checkable && role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : value;
            const QString refusal = validator(objectAtRow(index.row()), column.keyPath, proposed);
            if (!refusal.isEmpty()) {
                m_editor->showMessage(refusal);
                return false;
            }
        }
        const bool written = QKArrayControllerModel::setData(index, value, role);
        // A successful write clears an old refusal. If the base model rejects the value, the
        // message line is left alone.
        if (written)
            m_editor->showMessage(QString());
        return written;
    }

private:
    QKPreferenceListEditor *m_editor;
};

// Date cells are edited in a date field: a four-digit year, and a date typed in one go.
QItemEditorFactory *cellEditorFactory()
{
    // One factory serves the tables of all editors and lives until the program ends, since a
    // delegate does not own the factory it is given. Types not registered here fall back to Qt's
    // default editors.
    static QItemEditorFactory *const factory = [] {
        auto *made = new QItemEditorFactory;
        made->registerEditor(QMetaType::QDate, new QStandardItemEditorCreator<QKDateField>());
        return made;
    }();
    return factory;
}

} // namespace

QKPreferenceListEditor::QKPreferenceListEditor(
    QKArrayController *controller, const QList<Column> &columns, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_model(new ValidatingModel(controller, this))
    , m_tableView(new QTableView(this))
    , m_messageLabel(new QLabel(this))
{
    // The columns come before attachView(), and the resize modes further down come after it: a
    // header section must exist before its mode can be set.
    m_model->setColumns(columns);
    QKLayoutBuilder::setUpRowTable(m_tableView, QStringLiteral("listTableView"));
    m_tableView->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_tableView->horizontalHeader()->setStretchLastSection(false);
    m_tableView->setAlternatingRowColors(true);
    m_model->attachView(m_tableView);
    if (auto *delegate = qobject_cast<QStyledItemDelegate *>(m_tableView->itemDelegate()))
        delegate->setItemEditorFactory(cellEditorFactory());
    // Text shares the width; check boxes take what their title needs.
    for (int column = 0; column < columns.size(); ++column)
        m_tableView->horizontalHeader()->setSectionResizeMode(
            column, columns.at(column).checkable ? QHeaderView::ResizeToContents : QHeaderView::Stretch);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    const QKLayoutBuilder::PlusMinusButtons plusMinus = QKLayoutBuilder::addPlusMinusButtons(
        buttons, this, QStringLiteral("addButton"), QStringLiteral("removeButton"));
    m_addButton = plusMinus.add;
    m_removeButton = plusMinus.remove;
    for (QPushButton *button : {m_addButton, m_removeButton}) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
        // Otherwise Enter pressed in a dialogue could trigger one of these buttons.
        button->setAutoDefault(false);
    }
    connect(m_addButton, &QPushButton::clicked, this, &QKPreferenceListEditor::addClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &QKPreferenceListEditor::removeClicked);

    m_messageLabel->setObjectName(QStringLiteral("listMessageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setStyleSheet(QStringLiteral("color: #d0021b;"));
    m_messageLabel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView, 1);
    buttons->addSpacing(8);
    buttons->addWidget(m_messageLabel, 1);
    buttons->addStretch();
    layout->addLayout(buttons);
}

QKPreferenceListEditor::~QKPreferenceListEditor() = default;

void QKPreferenceListEditor::setValidator(Validator validator)
{
    // The cast holds because the constructor creates m_model as a ValidatingModel and nothing
    // replaces it. The header knows just the base type, as the class is local to this file.
    static_cast<ValidatingModel *>(m_model)->validator = std::move(validator);
}

void QKPreferenceListEditor::showMessage(const QString &message)
{
    m_messageLabel->setText(message);
    // A hidden label takes no room in the button row.
    m_messageLabel->setVisible(!message.isEmpty());
}

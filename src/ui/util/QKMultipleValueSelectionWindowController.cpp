/*
 * Lets the user tick any of the given values in a sheet and reports the ticked ones to a delegate.
 * The factory wraps each allowed value in an item; loadWindow() builds the dialog, and
 * windowDidLoad() ties the items to its table through an array controller and a model, so that a
 * tick lands in the item. done() and cancel() both close the sheet first and then call the
 * delegate. Without a delegate at that moment the result is dropped.
 */
#include "ui/util/QKMultipleValueSelectionWindowController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Escape and the window's close button reject a dialog; here they cancel as the Cancel
// button does, so the delegate always hears how the sheet ended.
class SelectionDialog : public QDialog
{
public:
    explicit SelectionDialog(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    { }

    // QDialog::reject() is deliberately not called: the dialog does not close itself but leaves
    // that to closeSheet().
    void reject() override { m_cancel(); }

private:
    std::function<void()> m_cancel;
};

} // namespace

_QKMultipleValueSelectionItem::_QKMultipleValueSelectionItem(
    const QString &title, const QVariant &representedObject, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_representedObject(representedObject)
{ }

void _QKMultipleValueSelectionItem::setSelected(bool selected)
{
    // Setting the same value again emits nothing, so observers hear only of real changes.
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged();
}

QKMultipleValueSelectionWindowController::QKMultipleValueSelectionWindowController(QObject *parent)
    : QKWindowController(QStringLiteral("QKMultipleValueSelectionWindowController"), parent)
{ }

QKMultipleValueSelectionWindowController::~QKMultipleValueSelectionWindowController() = default;

QKMultipleValueSelectionWindowController *
QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues(
    const QList<QKMultipleValueSelectionItem> &allowedValues, QObject *parent)
{
    auto *controller = new QKMultipleValueSelectionWindowController(parent);
    controller->m_allowedValues = allowedValues;
    // Each item is a child of the controller, so the raw pointers in `_items` are freed with it.
    // Their order is that of the allowed values.
    for (const QKMultipleValueSelectionItem &value : allowedValues)
        controller->_items.append(new _QKMultipleValueSelectionItem(value.title, value.representedValue, controller));
    return controller;
}

QWidget *QKMultipleValueSelectionWindowController::loadWindow()
{
    // Should the dialog outlive the controller, the guarded pointer turns its reject() into a call
    // that does nothing.
    QPointer<QKMultipleValueSelectionWindowController> self(this);
    auto *window = new SelectionDialog([self] {
        if (self)
            self->cancel();
    });
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("Choose the items to include:"), window));
    auto *table = new QTableView(window);
    table->setObjectName(QStringLiteral("tableView"));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(window);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton *done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    layout->addWidget(buttons);
    // The buttons decide; the dialog's own accept would end it without a report.
    connect(done, &QPushButton::clicked, this, [this] { this->done(); });
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
    window->resize(420, 320);
    // windowDidLoad() attaches the model to this table, so it has to be set here.
    m_tableView = table;
    return window;
}

void QKMultipleValueSelectionWindowController::windowDidLoad()
{
    _controller = new QKArrayController(this);
    _controller->setContent(_items);
    m_model = new QKArrayControllerModel(_controller, this);
    QKArrayControllerModel::Column selected;
    // The key path names the item's property; being editable and checkable, the column writes the
    // user's tick back to the item, where done() reads it.
    selected.keyPath = QStringLiteral("selected");
    selected.editable = true;
    selected.checkable = true;
    QKArrayControllerModel::Column title;
    title.keyPath = QStringLiteral("title");
    title.title = Localized("Name");
    m_model->setColumns({selected, title});
    m_model->attachView(m_tableView);
    // Column 0 is the tick box, first in setColumns(). The width is set after the model is
    // attached, because the header has no sections before that.
    m_tableView->setColumnWidth(0, 28);
    // Runs once the window is complete, as the texts in loadWindow() are plain English literals.
    QKInterfaceLocalization::localize(window());
}

void QKMultipleValueSelectionWindowController::closeSheet(int response)
{
    QWidget *sheet = window();
    // A sheet is ended with its response, 1 for done and 0 for cancelled, and then hidden; a
    // window shown on its own is only hidden. The ticks live in the items and so outlast the
    // closing.
    if (isSheet(sheet))
        endSheet(response);
    sheet->hide();
}

void QKMultipleValueSelectionWindowController::done(QObject *)
{
    // Closed before the report, so the delegate can already show something else on the same parent
    // window.
    closeSheet(1);
    if (!m_delegate)
        return;
    // Values come in the order of the items, not of the ticking: with A, B and C, ticking C and
    // then A reports A, C. No ticks give an empty list, which is still reported as done and not as
    // a cancel.
    QVariantList values;
    for (const _QKMultipleValueSelectionItem *item : std::as_const(_items)) {
        if (item->selected())
            values.append(item->representedObject());
    }
    m_delegate->multipleValueSelectionWindowController(this, values);
}

void QKMultipleValueSelectionWindowController::cancel(QObject *)
{
    // The ticks made so far are neither reported nor undone.
    closeSheet(0);
    if (m_delegate)
        m_delegate->multipleValueSelectionWindowControllerDidCancel(this);
}

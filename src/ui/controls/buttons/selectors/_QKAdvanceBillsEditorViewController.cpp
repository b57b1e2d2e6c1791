/*
 * Lets the user list, add, edit, remove and print an invoice's advance bills while watching their
 * total. The array controller feeds the table, and its selection puts the first selected bill into
 * the object controller, to which the form fields are bound. The bills are held twice, by the
 * invoice and by the array controller, which is filled from the invoice once in loadView; adding
 * and removing must therefore change both. Totals are read from the invoice by _refreshTotal, on a
 * timer as well as after an add or remove. Unfinished edits are committed before a bill is added
 * or printed.
 */
#include "ui/controls/buttons/selectors/_QKAdvanceBillsEditorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

using Column = QKArrayControllerModel::Column;

namespace {

constexpr int totalRefreshInterval = 1000;

// The invoice asks nothing to pay until it has lines.
QKDecimal invoiceSum(const QKInvoice *invoice)
{
    // A missing invoice and a NaN sum both end as a default QKDecimal, so _refreshTotal has a
    // number to compare with and to show.
    const QKDecimal sum = invoice ? invoice->roundedSum() : QKDecimal();
    return sum.isNaN() ? QKDecimal() : sum;
}

} // namespace

_QKAdvanceBillsEditorViewController::_QKAdvanceBillsEditorViewController(QKInvoice *invoice, QKSelectorButton *button)
    : QKInvoiceSelectorButtonViewController(invoice, button, QStringLiteral("_QKAdvanceBillsEditorViewController"))
{ }

_QKAdvanceBillsEditorViewController::~_QKAdvanceBillsEditorViewController()
{
    // The sheet hangs from the account window, which outlives this popover's controller.
    delete _printSetupWindowController.data();
}

QWidget *_QKAdvanceBillsEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);

    auto *table = new QTableView(view);
    QKLayoutBuilder::setUpRowTable(table, QStringLiteral("tableView"));
    table->setMinimumSize(380, 140);
    layout->addWidget(table);
    m_tableView = table;

    auto *buttons = new QHBoxLayout;
    const auto [add, remove] = QKLayoutBuilder::addPlusMinusButtons(
        buttons, view, QStringLiteral("addButton"), QStringLiteral("removeButton"));
    buttons->addStretch();
    QPushButton *print
        = QKLayoutBuilder::addButton(buttons, view, QStringLiteral("printButton"), Localized("Print..."));
    layout->addLayout(buttons);

    // The order matters from here on: addTotalsRow makes the labels _refreshTotal writes to,
    // setUpBillsTable makes the array controller and needs m_tableView, and bindBillForm makes the
    // object controller that tableViewSelectionDidChange fills. The connections and the first
    // content come after them.
    const BillForm form = addBillForm(layout, view);
    addTotalsRow(layout, view);
    setUpBillsTable();
    bindBillForm(form);

    connect(_arrayController, &QKArrayController::selectionChanged, this,
        &_QKAdvanceBillsEditorViewController::tableViewSelectionDidChange);
    connect(add, &QPushButton::clicked, this, [this, add] { addBill(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeBill(remove); });
    connect(print, &QPushButton::clicked, this, [this, print] { this->print(print); });

    if (QKInvoice *invoice = this->invoice())
        _arrayController->setContent(invoice->advanceBills());
    // Called directly so that the form shows the right bill, or none, even if filling the list did
    // not change the selection.
    tableViewSelectionDidChange();

    _totalRefreshTimer = new QTimer(this);
    _totalRefreshTimer->setInterval(totalRefreshInterval);
    connect(_totalRefreshTimer, &QTimer::timeout, this, &_QKAdvanceBillsEditorViewController::_refreshTotal);
    _refreshTotal();
    _totalRefreshTimer->start();
    return view;
}

_QKAdvanceBillsEditorViewController::BillForm _QKAdvanceBillsEditorViewController::addBillForm(
    QVBoxLayout *layout, QWidget *view)
{
    // The fields are handed back instead of being kept as members, since only bindBillForm uses
    // them; the widgets belong to the view.
    BillForm fields;
    auto *form = new QFormLayout;
    fields.itemID = new QLineEdit(view);
    fields.itemID->setObjectName(QStringLiteral("itemIDField"));
    form->addRow(Localized("Number:"), fields.itemID);
    fields.text = new QLineEdit(view);
    fields.text->setObjectName(QStringLiteral("textField"));
    form->addRow(Localized("Text:"), fields.text);
    fields.value = new QLineEdit(view);
    fields.value->setObjectName(QStringLiteral("valueField"));
    fields.value->setAlignment(Qt::AlignRight);
    form->addRow(Localized("Value:"), fields.value);
    fields.dueDate = new QKDateField(view);
    fields.dueDate->setObjectName(QStringLiteral("payDueDateField"));
    fields.dueDate->setCalendarPopup(true);
    form->addRow(Localized("Due date:"), fields.dueDate);
    fields.paidDate = new QKDateField(view);
    fields.paidDate->setObjectName(QStringLiteral("paidDateField"));
    fields.paidDate->setCalendarPopup(true);
    form->addRow(Localized("Paid:"), fields.paidDate);
    layout->addLayout(form);
    return fields;
}

void _QKAdvanceBillsEditorViewController::addTotalsRow(QVBoxLayout *layout, QWidget *view)
{
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(Localized("Advance bills total:"), view));
    _totalsField = new QLabel(view);
    _totalsField->setObjectName(QStringLiteral("totalsField"));
    totals->addWidget(_totalsField);
    totals->addStretch();
    totals->addWidget(new QLabel(Localized("Invoice total:"), view));
    m_invoiceSumField = new QLabel(view);
    m_invoiceSumField->setObjectName(QStringLiteral("invoiceSumField"));
    totals->addWidget(m_invoiceSumField);
    layout->addLayout(totals);
    // Taken before the label can turn red, so that _refreshTotal can build the red palette from it
    // and later put the normal one back.
    m_normalTotalsPalette = _totalsField->palette();
}

void _QKAdvanceBillsEditorViewController::setUpBillsTable()
{
    _arrayController = new QKArrayController(this);
    m_model = new QKArrayControllerModel(_arrayController, this);
    Column value = Column::named(QStringLiteral("value"), Localized("Value"));
    value.decimals = 2;
    value.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Column paid = Column::named(QStringLiteral("isPaid"), Localized("Paid"));
    paid.checkable = true;
    m_model->setColumns({Column::named(QStringLiteral("itemID"), Localized("Number")),
        Column::named(QStringLiteral("text"), Localized("Text")), value, paid});
    m_model->attachView(m_tableView);
    // The section numbers follow the column order given to setColumns: 0 number, 1 text, 2 value,
    // 3 paid. Moving a column means moving its resize mode too; the text column takes the width
    // the others leave.
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
}

void _QKAdvanceBillsEditorViewController::bindBillForm(const BillForm &form)
{
    _objectController = new QKObjectController(this);
    QKBindingOptions editable;
    editable.conditionallySetsEnabled = true;
    // Copied after conditionallySetsEnabled is set, so the money and date options carry it too.
    QKBindingOptions money = editable;
    money.decimals = 2;
    QKBindingOptions date = editable;
    date.nullPlaceholder = QStringLiteral("—");
    const auto bind = [this](QWidget *field, const char *keyPath, const QKBindingOptions &options) {
        QKBinding::bind(field, QKBinding::Binding::Value, _objectController, QLatin1String(keyPath), options);
    };
    // Each key path goes through the controller's selection, so replacing the controller's content
    // moves all five fields to another bill without binding them again.
    bind(form.itemID, "selection.itemID", editable);
    bind(form.text, "selection.text", editable);
    bind(form.value, "selection.value", money);
    bind(form.dueDate, "selection.payDueDate", date);
    bind(form.paidDate, "selection.paidDate", date);
}

void _QKAdvanceBillsEditorViewController::viewWillAppear()
{
    // loadView has already started the timer for the first showing; this restarts it after
    // viewDidDisappear stopped it. The check keeps a running timer from beginning its interval
    // anew.
    if (_totalRefreshTimer && !_totalRefreshTimer->isActive())
        _totalRefreshTimer->start();
    _refreshTotal();
}

void _QKAdvanceBillsEditorViewController::viewDidDisappear()
{
    // The timer is this controller's; nothing ticks for a closed popover.
    if (_totalRefreshTimer)
        _totalRefreshTimer->stop();
}

void _QKAdvanceBillsEditorViewController::_refreshTotal()
{
    // Ticks are dropped until the view is loaded and its window visible, so the warning sheet
    // below has a shown window to hang from.
    QWidget *window = viewWindow();
    if (!isViewLoaded() || !window || !window->isVisible() || !_totalsField)
        return;
    QKInvoice *invoice = this->invoice();
    if (!invoice)
        return;
    const QKDecimal combined = invoice->combinedValueOfAdvanceBills();
    const QKDecimal sum = invoiceSum(invoice);
    _totalsField->setText(combined.toLocaleString(2));
    if (m_invoiceSumField)
        m_invoiceSumField->setText(sum.toLocaleString(2));

    // With a sum of 1000 and a combined value of 1200 the first tick warns and colours the total
    // red; later ticks keep it red in silence. Once the bills come down to 1000 they are no longer
    // over, so colour and flag are reset and the next crossing warns again.
    if (combined > sum) {
        if (!_firstTimeOverInvoiceValue) {
            // Set before the alert is shown, so a tick that comes while it is open does not raise
            // a second one.
            _firstTimeOverInvoiceValue = true;
            QKAlert alert;
            alert.setMessageText(
                Localized("The combined value of advance bills is larger than the value of the invoice."));
            alert.setInformativeText(Localized("Please review amounts of the advance bills."));
            alert.addButton(Localized("OK"));
            alert.beginSheetModal(window);
        }
        QPalette red = m_normalTotalsPalette;
        red.setColor(QPalette::WindowText, Qt::red);
        _totalsField->setPalette(red);
    } else {
        _firstTimeOverInvoiceValue = false;
        _totalsField->setPalette(m_normalTotalsPalette);
    }
}

void _QKAdvanceBillsEditorViewController::tableViewSelectionDidChange()
{
    if (_objectController)
        _objectController->setContent(firstSelectedBill());
}

QKAdvanceBill *_QKAdvanceBillsEditorViewController::firstSelectedBill() const
{
    if (!_arrayController)
        return nullptr;
    // With several rows selected only the first counts, for the form as well as for removing and
    // printing; nothing selected gives null.
    const QList<QObject *> selected = _arrayController->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<QKAdvanceBill *>(selected.first());
}

void _QKAdvanceBillsEditorViewController::addBill(QObject *)
{
    QKInvoice *invoice = this->invoice();
    QKAccount *account = ownerAccount();
    if (!invoice || !account || !_arrayController) {
        QApplication::beep();
        return;
    }
    // Pending edits of the selected bill land before the proposal reads the bills.
    if (!_arrayController->commitEditing() || (_objectController && !_objectController->commitEditing())) {
        QApplication::beep();
        return;
    }
    auto *bill = new QKAdvanceBill(account);
    // The proposal is asked for before the bill joins the invoice, so the new bill cannot enter
    // into its own proposed value.
    bill->setValue(invoice->proposedAdvanceBillValue());
    invoice->addAdvanceBill(bill);
    _arrayController->addObject(bill);
    // Put into the form directly, so the user edits the new bill whether or not adding it changed
    // the table's selection.
    if (_objectController)
        _objectController->setContent(bill);
    _refreshTotal();
}

void _QKAdvanceBillsEditorViewController::removeBill(QObject *)
{
    // The bill asked about is the one removed, whatever happens to the list meanwhile.
    QPointer<QKAdvanceBill> bill = firstSelectedBill();
    if (!bill) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove advance bill %@?", bill->itemID()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addCancelButton();
    // Cancel is added first, so Remove is the second button and SecondButtonReturn stands for it;
    // adding them the other way round would make the test below take Cancel for a yes.
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    if (alert.runModal() != QKAlert::SecondButtonReturn || !bill)
        return;
    if (_arrayController)
        _arrayController->removeObject(bill);
    if (QKInvoice *invoice = this->invoice())
        invoice->removeAdvanceBill(bill);
    // Reads the selection again, so the form does not stay on the removed bill.
    tableViewSelectionDidChange();
    _refreshTotal();
}

void _QKAdvanceBillsEditorViewController::print(QObject *)
{
    QKAdvanceBill *bill = firstSelectedBill();
    if (!bill) {
        QApplication::beep();
        return;
    }
    // The bill prints what is still being typed into it.
    if (_objectController && !_objectController->commitEditing()) {
        QApplication::beep();
        return;
    }
    // The account window: the button's, which is the popover's parent window.
    QWidget *accountWindow = selectorButton() ? selectorButton()->window() : nullptr;
    if (!accountWindow && viewWindow() && viewWindow()->parentWidget())
        accountWindow = viewWindow()->parentWidget()->window();
    // A second print first closes the sheet still open, since the member tracks one controller at
    // a time.
    if (_printSetupWindowController)
        printSetupWindowControllerShouldDismiss(_printSetupWindowController);
    _printSetupWindowController
        = QKPrintSetupWindowController::printSetupWindowController<QKBasicDocumentPrintSetupWindowController>(
            QKPrintSetup(bill));
    _printSetupWindowController->setDelegate(this);
    _printSetupWindowController->beginSheet(accountWindow);
}

void _QKAdvanceBillsEditorViewController::printSetupWindowControllerShouldDismiss(
    QKPrintSetupWindowController *controller)
{
    if (!controller)
        return;
    if (controller->isWindowLoaded()) {
        QWidget *sheet = controller->window();
        if (QKWindowController::isSheet(sheet))
            QKWindowController::endSheet(sheet, 0);
        sheet->hide();
    }
    // Cleared at once because deleteLater leaves a QPointer set until the object is really gone.
    // The comparison keeps a late request from an older controller from dropping the current one.
    if (_printSetupWindowController == controller)
        _printSetupWindowController = nullptr;
    // The request may come from the controller's own code, so the controller has to outlive this
    // call.
    controller->deleteLater();
}

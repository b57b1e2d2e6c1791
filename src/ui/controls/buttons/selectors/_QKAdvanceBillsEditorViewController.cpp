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

namespace {

constexpr int totalRefreshInterval = 1000;

// The invoice asks nothing to pay until it has lines.
QKDecimal invoiceSum(const QKInvoice *invoice)
{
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

    auto *buttons = new QHBoxLayout;
    const auto [add, remove] = QKLayoutBuilder::addPlusMinusButtons(
        buttons, view, QStringLiteral("addButton"), QStringLiteral("removeButton"));
    buttons->addStretch();
    QPushButton *print
        = QKLayoutBuilder::addButton(buttons, view, QStringLiteral("printButton"), Localized("Print..."));
    layout->addLayout(buttons);

    auto *form = new QFormLayout;
    auto *itemID = new QLineEdit(view);
    itemID->setObjectName(QStringLiteral("itemIDField"));
    form->addRow(Localized("Number:"), itemID);
    auto *text = new QLineEdit(view);
    text->setObjectName(QStringLiteral("textField"));
    form->addRow(Localized("Text:"), text);
    auto *value = new QLineEdit(view);
    value->setObjectName(QStringLiteral("valueField"));
    value->setAlignment(Qt::AlignRight);
    form->addRow(Localized("Value:"), value);
    auto *dueDate = new QKDateField(view);
    dueDate->setObjectName(QStringLiteral("payDueDateField"));
    dueDate->setCalendarPopup(true);
    form->addRow(Localized("Due date:"), dueDate);
    auto *paidDate = new QKDateField(view);
    paidDate->setObjectName(QStringLiteral("paidDateField"));
    paidDate->setCalendarPopup(true);
    form->addRow(Localized("Paid:"), paidDate);
    layout->addLayout(form);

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
    m_normalTotalsPalette = _totalsField->palette();

    _arrayController = new QKArrayController(this);
    m_model = new QKArrayControllerModel(_arrayController, this);
    QKArrayControllerModel::Column number;
    number.keyPath = QStringLiteral("itemID");
    number.title = Localized("Number");
    QKArrayControllerModel::Column billText;
    billText.keyPath = QStringLiteral("text");
    billText.title = Localized("Text");
    QKArrayControllerModel::Column billValue;
    billValue.keyPath = QStringLiteral("value");
    billValue.title = Localized("Value");
    billValue.decimals = 2;
    billValue.alignment = Qt::AlignRight | Qt::AlignVCenter;
    QKArrayControllerModel::Column paid;
    paid.keyPath = QStringLiteral("isPaid");
    paid.title = Localized("Paid");
    paid.checkable = true;
    m_model->setColumns({number, billText, billValue, paid});
    m_model->attachView(table);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_tableView = table;

    _objectController = new QKObjectController(this);
    QKBindingOptions editable;
    editable.conditionallySetsEnabled = true;
    QKBindingOptions money = editable;
    money.decimals = 2;
    QKBindingOptions date = editable;
    date.nullPlaceholder = QStringLiteral("—");
    QKBinding::bind(itemID, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.itemID"), editable);
    QKBinding::bind(text, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.text"), editable);
    QKBinding::bind(value, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.value"), money);
    QKBinding::bind(
        dueDate, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.payDueDate"), date);
    QKBinding::bind(paidDate, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.paidDate"), date);

    connect(_arrayController, &QKArrayController::selectionChanged, this,
        &_QKAdvanceBillsEditorViewController::tableViewSelectionDidChange);
    connect(add, &QPushButton::clicked, this, [this, add] { addBill(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeBill(remove); });
    connect(print, &QPushButton::clicked, this, [this, print] { this->print(print); });

    if (QKInvoice *invoice = this->invoice())
        _arrayController->setContent(invoice->advanceBills());
    tableViewSelectionDidChange();

    _totalRefreshTimer = new QTimer(this);
    _totalRefreshTimer->setInterval(totalRefreshInterval);
    connect(_totalRefreshTimer, &QTimer::timeout, this, &_QKAdvanceBillsEditorViewController::_refreshTotal);
    _refreshTotal();
    _totalRefreshTimer->start();
    return view;
}

void _QKAdvanceBillsEditorViewController::viewWillAppear()
{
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

    if (combined > sum) {
        if (!_firstTimeOverInvoiceValue) {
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
    bill->setValue(invoice->proposedAdvanceBillValue());
    invoice->addAdvanceBill(bill);
    _arrayController->addObject(bill);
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
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    if (alert.runModal() != QKAlert::SecondButtonReturn || !bill)
        return;
    if (_arrayController)
        _arrayController->removeObject(bill);
    if (QKInvoice *invoice = this->invoice())
        invoice->removeAdvanceBill(bill);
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
    if (_printSetupWindowController == controller)
        _printSetupWindowController = nullptr;
    controller->deleteLater();
}

/*
 * Builds the invoice detail pane and carries out the commands on an invoice's lines.
 * createDetailView puts the pane together from row helpers that bind widgets to key paths of one
 * object controller, and addItemsTable fills the controller, model and view pointers on which the
 * line commands rely. A row number always means a position among the array controller's arranged
 * objects. The price and discount popovers share _editedInvoiceItem, which is set before a popover
 * is shown and reset when it closes. An edited price reaches its line through the popover's
 * delegate calls, not through the command that opened it.
 */
#include "ui/modules/invoices/QKInvoicesBaseModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controls/buttons/selectors/QKAdvanceBillsEditorButton.h"
#include "ui/controls/buttons/selectors/QKAlarmCreatorButton.h"
#include "ui/controls/buttons/selectors/QKCancelationEditorButton.h"
#include "ui/controls/buttons/selectors/QKPriceEditorViewController.h"
#include "ui/controls/buttons/selectors/QKSaleEditorViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/modules/invoices/_QKInvoiceItemCellDelegate.h"
#include "ui/views/QKElidingLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QKInvoicesBaseModule::QKInvoicesBaseModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName)
    : QKListBasedModule(account, delegate, moduleNibName)
{
    // Both popovers are made once and reused: each opening only replaces the content view
    // controller, so the line being edited has to be remembered separately in _editedInvoiceItem.
    _priceEditorPopover = new QKPopover(this);
    _saleEditorPopover = new QKPopover(this);
}

QKInvoicesBaseModule::~QKInvoicesBaseModule()
{
    // The view lets go of the model while both still exist, so the teardown that follows cannot
    // make it ask a half-destroyed model for data. The pointer is already null if the view went
    // first.
    if (m_itemsTableView)
        m_itemsTableView->setModel(nullptr);
}

QKInvoice *QKInvoicesBaseModule::selectedInvoice() const
{
    // The cast gives null both for an empty selection and for an item that is not an invoice, so
    // callers need a single test.
    return qobject_cast<QKInvoice *>(selectedItem());
}

QKInvoiceItem *QKInvoicesBaseModule::selectedInvoiceItem() const
{
    if (!m_itemsArrayController)
        return nullptr;
    // With several lines selected the first one counts. Before the pane is built there is no
    // controller and the answer is null, the same as for an empty selection.
    const QList<QObject *> selected = m_itemsArrayController->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<QKInvoiceItem *>(selected.first());
}

QKInvoiceItem *QKInvoicesBaseModule::invoiceItemAtRow(int row) const
{
    if (!m_itemsArrayController)
        return nullptr;
    // Rows count through the arranged objects, in the order the table shows them, and not through
    // the invoice's own list. With three lines, rows 0 to 2 give a line, while -1 and 3 give null.
    const QList<QObject *> arranged = m_itemsArrayController->arrangedObjects();
    if (row < 0 || row >= arranged.size())
        return nullptr;
    return qobject_cast<QKInvoiceItem *>(arranged.at(row));
}

QKInvoiceItem *QKInvoicesBaseModule::invoiceItemForCommand(int row)
{
    // The line is looked up before the commit, so if committing changes the order of the rows the
    // command still acts on the line the caller meant.
    QKInvoiceItem *item = invoiceItemAtRow(row);
    if (!item) {
        // A negative row means that no line was named and is passed over silently; a row past the
        // end, such as 5 in a table of three lines, beeps.
        if (row >= 0)
            QApplication::beep();
        return nullptr;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return nullptr;
    }
    return item;
}

void QKInvoicesBaseModule::reportRemovalError(const QKError &error) const
{
    // An error that tests false means success, so callers can hand over the result of a removal
    // without looking at it first.
    if (!error)
        return;
    QKAlert alert(error);
    alert.runModal();
}

QRect QKInvoicesBaseModule::cellRect(int row, int column) const
{
    if (!m_itemsTableView || !m_itemsModel)
        return {};
    // The rectangle is in the coordinates of the table's viewport, which is why the popovers are
    // shown relative to viewport() and not to the table itself. Without a table or model the
    // rectangle is null.
    return m_itemsTableView->visualRect(m_itemsModel->index(row, column));
}

QWidget *QKInvoicesBaseModule::createDetailView(QWidget *parent)
{
    // The order of the calls below is the order on screen. Party and payment rows fill the left
    // form; the right one takes the module's own fields first, then the two shared dates and the
    // editor buttons. The lines table and the totals go under both columns, straight into the
    // outer layout.
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    // Two columns of fields keep the lines table in view on a small screen: who and what on the
    // left, the invoice's dates on the right.
    auto *columns = new QHBoxLayout();
    auto *form = new QFormLayout();
    auto *dates = new QFormLayout();
    // Dates and pop-ups need no more than their own width; the room goes to names and texts.
    dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The stretch factors divide the width 3 to 2: of 1000 pixels to share, the form gets 600 and
    // the dates 400, as long as no minimum width stands in the way.
    columns->addLayout(form, 3);
    columns->addSpacing(12);
    columns->addLayout(dates, 2);
    layout->addLayout(columns);

    QBoxLayout *contactRow = addPartyRows(form, detail);
    addInvoiceFields(dates, detail);
    addDateField(dates, detail, QStringLiteral("dateOfTaxableSupplyField"), Localized("Date of Taxable Supply:"),
        QStringLiteral("selection.dateOfTaxableSupply"));
    addDateField(dates, detail, QStringLiteral("payDueDateField"), Localized("Due Date:"),
        QStringLiteral("selection.payDueDate"));
    addPaymentRows(form, detail);
    QBoxLayout *editorsRow = addEditorsRow(dates, detail);
    QBoxLayout *itemButtons = addItemsTable(layout, detail);
    QBoxLayout *totalsRow = addTotalsRow(layout, detail);

    // In a small window the columns, the rows' labels and the rows of buttons stack.
    const QFormLayout::RowWrapPolicy wideRows = form->rowWrapPolicy();
    // The callback runs after this method has returned, so it captures the layout pointers by
    // value. Compact mode also gives the table a minimum height of eight text lines, 128 pixels
    // for a font 16 pixels high; going back to wide sets it to 0, which lifts the limit.
    new QKCompactablePane(detail, [=, this](bool compact) {
        // The cast gives the braced list a single element type. The null test below is needed
        // because the contact and totals rows come from a qobject_cast, which gives null when the
        // row is not a box layout.
        for (QBoxLayout *row : {static_cast<QBoxLayout *>(columns), contactRow, editorsRow, itemButtons, totalsRow}) {
            if (row)
                row->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        }
        // Both forms return to the policy that was read from the left one, so a different wide
        // policy set on the dates form alone would be lost after the first switch.
        for (QFormLayout *rows : {form, dates})
            rows->setRowWrapPolicy(compact ? QFormLayout::WrapAllRows : wideRows);
        // The pane scrolls down then: a few lines stay in view.
        if (m_itemsTableView)
            m_itemsTableView->setMinimumHeight(compact ? 8 * m_itemsTableView->fontMetrics().height() : 0);
    });
    return detail;
}

QBoxLayout *QKInvoicesBaseModule::addPartyRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKDetailPaneForm::addNumberRow(form, detail, controller);
    m_textField = QKDetailPaneForm::addTextFieldRow(
        form, detail, controller, Localized("Text:"), QStringLiteral("textField"), QStringLiteral("selection.text"));
    auto *contactButton = new QKContactSelectorButton(detail);
    contactButton->setObjectName(QStringLiteral("contactSelectorButton"));
    // The button only reports a choice. contactSelectorButton() writes it to the invoice, and the
    // label follows through its binding to selection.contact.name.
    contactButton->setDelegate(this);
    m_contactLabel = QKDetailPaneForm::addSelectorRow(form, detail, controller, Localized("Contact:"),
        QStringLiteral("contactLabel"), QStringLiteral("selection.contact.name"), Localized("No Contact"),
        contactButton, this);
    // Picks up the row that addSelectorRow has just appended: with rowCount() at 3, that is row 2.
    // It has to stay directly after that call, since another row added in between would be taken
    // instead. The row must hold something in its field role, as the result of itemAt() is used
    // without a test.
    QBoxLayout *contactRow
        = qobject_cast<QBoxLayout *>(form->itemAt(form->rowCount() - 1, QFormLayout::FieldRole)->layout());
    // A contact that is not in the address book yet is made right here, beside the chooser.
    QKDetailPaneForm::addContactCreator(form, detail, controller, this);

    auto *symbolButton = new QKConstantSymbolSelectorButton(detail);
    symbolButton->setObjectName(QStringLiteral("constantSymbolSelectorButton"));
    symbolButton->setDelegate(this);
    // The field can be typed into as well as filled by the button. A choice from the button
    // arrives in constantSymbolSelectorButton() and comes back to the field through the binding.
    QLineEdit *constantSymbolField
        = QKDetailPaneForm::addFieldWithSelectorRow(form, detail, controller, Localized("Constant Symbol:"),
            QStringLiteral("constantSymbolField"), QStringLiteral("selection.constantSymbol"), symbolButton, this);
    // A constant symbol has up to ten digits.
    constantSymbolField->setMinimumWidth(
        constantSymbolField->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")));
    return contactRow;
}

void QKInvoicesBaseModule::addPaymentRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    auto *paymentType = new QComboBox(detail);
    paymentType->setObjectName(QStringLiteral("paymentTypeField"));
    // In the order of the stored values: 0 bank transfer, 1 cash.
    paymentType->addItems({Localized("Bank Transfer"), Localized("Cash")});
    // The combo box index itself is what the binding stores, so the position of an entry is part
    // of the saved data. A new payment type can only be appended; put in front, it would turn
    // every stored 0 and 1 into something else.
    QKBinding::bind(paymentType, QKBinding::Binding::CurrentIndex, controller, QStringLiteral("selection.paymentType"),
        enabledWithSelection);
    form->addRow(Localized("Payment Type:"), paymentType);

    auto *variableSymbolField = new QLineEdit(detail);
    variableSymbolField->setObjectName(QStringLiteral("variableSymbolField"));
    QKBinding::bind(variableSymbolField, QKBinding::Binding::Value, controller,
        QStringLiteral("selection.variableSymbol"), enabledWithSelection);
    form->addRow(Localized("Variable Symbol:"), variableSymbolField);
}

QBoxLayout *QKInvoicesBaseModule::addEditorsRow(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    auto *editorsRow = new QHBoxLayout();
    auto *advanceBills = new QKAdvanceBillsEditorButton(detail);
    advanceBills->setObjectName(QStringLiteral("advanceBillsEditorButton"));
    advanceBills->setText(Localized("Advance Bills..."));
    // The owner and the object controller are handed to each of the three buttons separately, so a
    // button added here needs both calls and a place in the loop below.
    advanceBills->setOwner(this);
    advanceBills->setObjectController(controller);
    auto *cancelation = new QKCancelationEditorButton(detail);
    cancelation->setObjectName(QStringLiteral("cancelationEditorButton"));
    cancelation->setText(Localized("Cancellation..."));
    cancelation->setOwner(this);
    cancelation->setObjectController(controller);
    // The pay-due day into the user's calendar, with an alarm.
    auto *alarm = new QKAlarmCreatorButton(detail);
    alarm->setObjectName(QStringLiteral("alarmCreatorButton"));
    alarm->setText(Localized("Alarm..."));
    alarm->setToolTip(Localized("Add the due date to a calendar"));
    alarm->setOwner(this);
    alarm->setObjectController(controller);
    // The casts give the list one element type, because a braced list of three different button
    // classes would not compile.
    for (QWidget *editor :
        {static_cast<QWidget *>(advanceBills), static_cast<QWidget *>(cancelation), static_cast<QWidget *>(alarm)}) {
        QKDetailPaneForm::enableWithSelection(editor, controller);
        editorsRow->addWidget(editor);
    }
    // The stretch takes up the spare width and keeps the buttons together at the left.
    editorsRow->addStretch();
    // The empty label puts the buttons in the field column, in line with the fields above.
    form->addRow(QString(), editorsRow);
    return editorsRow;
}

QBoxLayout *QKInvoicesBaseModule::addItemsTable(QVBoxLayout *layout, QWidget *detail)
{
    QKObjectController *controller = objectController();
    auto *cellDelegate = new _QKInvoiceItemCellDelegate(nullptr);
    // The order of these columns has to match the ItemColumn enum: index 0, text 1, count 2, unit
    // price 3, VAT 4, discount 5, total 6. The check box handler, the double click and the popover
    // positions all use those numbers, so a column inserted here without changing the enum would
    // send them to the wrong cell.
    const QKDetailPaneForm::LinesTable lines = QKDetailPaneForm::addLinesTable(layout, detail, this, controller,
        {QKDetailPaneForm::indexColumn(), QKDetailPaneForm::textColumn(),
            QKDetailPaneForm::decimalColumn(QStringLiteral("unitCount"), Localized("Count"), true, -1),
            QKDetailPaneForm::decimalColumn(QStringLiteral("unitPrice"), Localized("Unit Price"), true, 2),
            QKDetailPaneForm::decimalColumn(QStringLiteral("VATPercentage"), Localized("VAT %"), false, -1),
            QKDetailPaneForm::checkBoxColumn(QStringLiteral("hasSale"), Localized("Discount")),
            QKDetailPaneForm::decimalColumn(QStringLiteral("VATInclusive"), Localized("Total"), false, 2)},
        cellDelegate, QStringLiteral("createInvoiceItemButton"), QStringLiteral("removeInvoiceItemButton"));
    m_itemsArrayController = lines.arrayController;
    // Sorting by the line's index keeps the rows in the order of the invoice's own numbering. All
    // row lookups go through this sorted arrangement.
    m_itemsArrayController->setSortDescriptors({QKSortDescriptor(QStringLiteral("index"), true)});
    m_itemsModel = lines.model;
    m_itemsTableView = lines.tableView;
    // Only the user's tick opens the discount popover; a reload or an undo changing the box does not.
    connect(cellDelegate, &_QKInvoiceItemCellDelegate::checkBoxToggled, this, [this](const QModelIndex &index) {
        if (index.column() == SaleColumn)
            didToggleInvoiceItemDiscount(index.row(), SaleColumn);
    });
    // The check box column keeps its identifier for styles and tests.
    m_itemsModel->setHeaderData(SaleColumn, Qt::Horizontal, Localized("Discount"));
    m_itemsTableView->setProperty("saleCheckboxColumn", QStringLiteral("QKSaleCheckboxColumn"));
    // Double clicks reach the price and discount editors from cells as well, in addition to the
    // button and the check box.
    connect(m_itemsTableView, &QAbstractItemView::doubleClicked, this, &QKInvoicesBaseModule::itemsTableDoubleClicked);
    addItemCommands(lines, detail);
    return lines.buttons;
}

void QKInvoicesBaseModule::addItemCommands(const QKDetailPaneForm::LinesTable &lines, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QHBoxLayout *buttons = lines.buttons;
    // The lines' commands have nothing to act on without an invoice.
    auto button = [detail, buttons, controller](const QString &name, const QString &title, const QString &toolTip) {
        QPushButton *b = QKLayoutBuilder::addButton(buttons, detail, name, title, toolTip);
        QKDetailPaneForm::enableWithSelection(b, controller);
        return b;
    };
    // The clicked signal carries a bool while the actions take a QObject sender, so lambdas stand
    // in between and leave the sender at its default of null.
    connect(lines.addButton, &QPushButton::clicked, this, [this] { createInvoiceItem(); });
    connect(lines.removeButton, &QPushButton::clicked, this, [this] { removeInvoiceItem(); });
    connect(button(QStringLiteral("duplicateInvoiceItemButton"), Localized("Duplicate"), Localized("Duplicate Item")),
        &QPushButton::clicked, this, [this] { duplicateInvoiceItem(); });
    connect(button(QStringLiteral("editInvoiceItemPriceButton"), Localized("Price..."), Localized("Edit Price")),
        &QPushButton::clicked, this, [this] {
            // The selected row decides which line is edited; UnitPriceColumn only says which cell
            // the popover points at.
            if (m_itemsArrayController)
                editInvoiceItemPrice(m_itemsArrayController->selectionIndex(), UnitPriceColumn);
        });
    // The module's own buttons come before the stretch, so they sit next to the shared ones and
    // not at the far right.
    addItemButtons(buttons, detail);
    buttons->addStretch();
}

QBoxLayout *QKInvoicesBaseModule::addTotalsRow(QVBoxLayout *layout, QWidget *detail)
{
    // The totals sit in one row under the lines, as on the printed invoice.
    const QList<QKDetailPaneForm::TotalField> totals = QKDetailPaneForm::addTotalsRow(layout, detail,
        objectController(),
        {{QStringLiteral("totalVATExclusiveField"), Localized("Total without VAT:"),
             QStringLiteral("selection.VATExclusive")},
            {QStringLiteral("totalVATField"), Localized("VAT:"), QStringLiteral("selection.VAT")},
            {QStringLiteral("totalVATInclusiveField"), Localized("Total:"), QStringLiteral("selection.VATInclusive")}});
    // The positions follow the order of the list passed above: 0 without VAT, 1 VAT, 2 with VAT.
    // Reordering that list means reordering these three lines too.
    m_totalVATExclusiveField = totals.at(0).field;
    m_totalVATField = totals.at(1).field;
    m_totalVATInclusiveField = totals.at(2).field;
    for (const QKDetailPaneForm::TotalField &total : totals)
        total.field->setMaximumWidth(140);
    // The totals row is the last item of the layout only until something else is added, so it is
    // fetched here at once. If it is not a box layout the result is null and the compact switch
    // passes it over.
    return qobject_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout());
}

void QKInvoicesBaseModule::addInvoiceFields(QFormLayout *, QWidget *) { }

QDateEdit *QKInvoicesBaseModule::addDateField(
    QFormLayout *form, QWidget *parent, const QString &name, const QString &label, const QString &keyPath)
{
    // addDateRow takes the label before the object name, the reverse of this method's own order.
    // Both are strings, so swapping them would compile without a word.
    return QKDetailPaneForm::addDateRow(form, parent, objectController(), label, name, keyPath);
}

void QKInvoicesBaseModule::addSubtypeRow(QFormLayout *form, QWidget *parent, QKSelectorButton *button)
{
    // The button's delegate is not set here; the calling module has to do that, since it alone
    // knows which delegate interface its selector button reports to.
    QKElidingLabel *subtype = QKDetailPaneForm::addSelectorRow(form, parent, objectController(), Localized("Subtype:"),
        QStringLiteral("subtypeLabel"), QStringLiteral("selection.subtype.name"), Localized("No Subtype"), button,
        this);
    // Subtype names are short: the column sizes to them.
    subtype->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QKInvoicesBaseModule::addItemButtons(QHBoxLayout *, QWidget *) { }

void QKInvoicesBaseModule::viewDidLoad()
{
    QKListBasedModule::viewDidLoad();
}

void QKInvoicesBaseModule::itemsTableDoubleClicked(const QModelIndex &index)
{
    // VAT and total cells open the price popover, and a discount cell opens the discount popover
    // if the line has one. Other cells, such as text or unit price, open nothing here.
    if (index.column() == VATPercentageColumn || index.column() == TotalColumn)
        editInvoiceItemPrice(index.row(), index.column());
    else if (index.column() == SaleColumn)
        editInvoiceItemSale(index.row(), index.column());
}

void QKInvoicesBaseModule::createInvoiceItem(QObject *)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !view())
        return;
    // Text still being typed goes to its own line before the selection moves on. If it is refused,
    // the command ends here with no line made.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    auto *item = new QKInvoiceItem(account());
    // The first line usually says what the whole invoice is for.
    if (invoice->items().isEmpty())
        item->setText(invoice->text());
    // The order matters: the line has to belong to the invoice before the controller can select
    // it, and it needs a row in the table before its text cell can be edited. The hook comes last,
    // so an override finds the line in place and selected.
    invoice->addInvoiceItem(item);
    m_itemsArrayController->setSelectedObjects({item});
    QKDetailPaneForm::editNewLine(m_itemsTableView, m_itemsModel, item, TextColumn);
    didAddInvoiceItem(item);
}

void QKInvoicesBaseModule::didAddInvoiceItem(QKInvoiceItem *) { }

void QKInvoicesBaseModule::duplicateInvoiceItem(QObject *)
{
    QKInvoiceItem *item = selectedInvoiceItem();
    QKInvoice *invoice = selectedInvoice();
    if (!item || !invoice) {
        QApplication::beep();
        return;
    }
    // Committing before the stock check means that a count just typed is the one compared and
    // copied.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    // Only items of type 0 are held to the stock. With 5 pieces left, a line of 6 is refused,
    // while a line of 5 passes and leaves 0. Other types skip the check but still have their
    // number reduced below.
    QKStorageItem *storageItem = item->storageItem();
    // The copy takes its pieces out of stock as the original did; a goods item cannot go below
    // what is there. Checked before anything is made, so a refusal leaves nothing behind.
    if (storageItem && storageItem->storageItemType() == 0 && item->unitCount() > storageItem->numberOfItems()) {
        QKAlert alert;
        alert.setAlertStyle(QKAlert::Style::Warning);
        alert.setMessageText(Localized("Cannot duplicate this item because there isn't enough items left in storage."));
        alert.setInformativeText(Localized("This item is tied to a storage item."));
        alert.addButton(Localized("OK"));
        alert.beginSheetModal(view()->window());
        return;
    }
    // Nothing has been changed up to here, so a copy that fails can simply end the command.
    auto *copy = qobject_cast<QKInvoiceItem *>(item->copy(true));
    if (!copy)
        return;
    // The stock goes down by the count of the copy: 10 pieces and a line of 3 leave 7. The change
    // is also logged against the copy, so stock and log stay in step.
    if (QKStorageItem *copyStorage = copy->storageItem()) {
        copyStorage->setNumberOfItems(copyStorage->numberOfItems() - copy->unitCount());
        copyStorage->addChange(
            Localized("Removing %@ items by duplicating invoice item %@ in invoice %@/%i.",
                copy->unitCount().toString(), copy->text(), invoice->itemID(), qint32(invoice->year())),
            copy);
    }
    invoice->addInvoiceItem(copy);
    m_itemsArrayController->setSelectedObjects({copy});
}

void QKInvoicesBaseModule::removeInvoiceItem(QObject *)
{
    QKInvoiceItem *item = selectedInvoiceItem();
    if (!item || !selectedInvoice()) {
        QApplication::beep();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove invoice item '%@'?", item->text()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    QPushButton *remove = alert.addButton(Localized("Remove"));
    QKAlert::setHasDestructiveAction(remove);
    // The answer acts on the line the question named, whatever is selected by then.
    QPointer<QKInvoiceItem> captured(item);
    // The invoice is taken from the line and not from the selection, which may have moved by the
    // time the question is answered. The guarded pointers turn null if an object is destroyed in
    // the meantime.
    QPointer<QKInvoice> invoice(item->invoice());
    QPointer<QKInvoicesBaseModule> self(this);
    // Remove was added second, so SecondButtonReturn is the only answer that deletes. A line
    // already marked as deleted is left alone even though its object still exists.
    alert.beginSheetModal(view()->window(), [self, captured, invoice](int response) {
        if (response != QKAlert::SecondButtonReturn || !self || !captured || !invoice || captured->isDeleted())
            return;
        // An editor open on this line is closed before the line goes. The pointer is reset here as
        // well, so the reset does not depend on the popover reporting its close.
        if (self->_editedInvoiceItem == captured) {
            self->_priceEditorPopover->close();
            self->_saleEditorPopover->close();
            self->_editedInvoiceItem = nullptr;
        }
        invoice->removeInvoiceItem(captured);
    });
}

void QKInvoicesBaseModule::editInvoiceItemPrice(int row, int column)
{
    // This also commits what is being typed, so the editor starts from the current price and not
    // from the one before the edit.
    QKInvoiceItem *item = invoiceItemForCommand(row);
    if (!item)
        return;
    // Has to be set before the popover is shown, because _takeEditedPrice() uses it to find the
    // line that receives the price.
    _editedInvoiceItem = item;
    _priceEditorPopover->setDelegate(this);
    _priceEditorPopover->setBehavior(QKPopover::Behavior::Semitransient);
    // The line's price as it stands, at the invoice's base date; a type the line does not
    // define reads as VAT-exclusive, as the line's own arithmetic does.
    _priceEditorPopover->setContentViewController(new QKPriceEditorViewController(item->price()));
    _priceEditorPopover->show(cellRect(row, column), m_itemsTableView->viewport(), QKRectEdge::MaxY);
}

void QKInvoicesBaseModule::editInvoiceItemSale(int row, int column)
{
    // Unlike the price command, this one looks up the row without committing a pending edit.
    // Out-of-range rows follow the same rule: a beep for a row past the end, silence for a
    // negative one.
    QKInvoiceItem *item = invoiceItemAtRow(row);
    if (!item) {
        if (row >= 0)
            QApplication::beep();
        return;
    }
    // A line without a discount has nothing to edit, so a double click on its cell does nothing.
    if (!item->sale())
        return;
    _editedInvoiceItem = item;
    _saleEditorPopover->setDelegate(this);
    _saleEditorPopover->setBehavior(QKPopover::Behavior::Semitransient);
    // The editor receives the line's own sale object. When this popover closes, the module writes
    // nothing back, in contrast to the price.
    auto *editor = new QKSaleEditorViewController(item->sale());
    editor->setObjectName(QStringLiteral("QKSaleEditorViewController"));
    _saleEditorPopover->setContentViewController(editor);
    _saleEditorPopover->show(cellRect(row, column), m_itemsTableView->viewport(), QKRectEdge::MaxY);
}

void QKInvoicesBaseModule::didToggleInvoiceItemDiscount(int row, int column)
{
    QKInvoiceItem *item = invoiceItemAtRow(row);
    // Ticking the box opens the editor because the line then has a sale; clearing it leaves none
    // and opens nothing. This relies on the line being updated before the delegate sends its
    // signal.
    if (item && item->sale())
        editInvoiceItemSale(row, column);
}

void QKInvoicesBaseModule::_takeEditedPrice()
{
    auto *editor = qobject_cast<QKPriceEditorViewController *>(_priceEditorPopover->contentViewController());
    if (!editor || !_editedInvoiceItem || _editedInvoiceItem->isDeleted())
        return;
    // Brings the editor's price up to date before it is read. This method can run twice for one
    // edit, on commit and again on close: after 100 is changed to 120 the first run writes 120,
    // and the second finds both prices equal and writes nothing.
    editor->updatePrice(nullptr);
    // Only an edit writes: an unchanged price leaves the line exactly as stored.
    if (!(editor->price() == _editedInvoiceItem->price()))
        _editedInvoiceItem->setPrice(editor->price());
}

bool QKInvoicesBaseModule::popoverCommitEditing(QKPopover *popover)
{
    if (popover == _priceEditorPopover)
        _takeEditedPrice();
    // Closing is never refused, whichever popover asks.
    return true;
}

void QKInvoicesBaseModule::popoverDidClose(QKPopover *popover)
{
    if (popover == _priceEditorPopover) {
        // The price has to be taken before the pointer is cleared, or there would be no line left
        // to write it to. A popover that is neither of the two leaves the pointer untouched.
        _takeEditedPrice();
        _editedInvoiceItem = nullptr;
    } else if (popover == _saleEditorPopover) {
        _editedInvoiceItem = nullptr;
    }
}

void QKInvoicesBaseModule::contactSelectorButton(QKContactSelectorButton *, QKSelectorButtonItem *didSelectContact)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !didSelectContact)
        return;
    // Only the invoice is changed here; the label in the pane is bound to the contact's name and
    // needs no update of its own.
    invoice->setContact(didSelectContact->representedObjectAs<QKContact>());
}

void QKInvoicesBaseModule::constantSymbolSelectorButton(
    QKConstantSymbolSelectorButton *, QKSelectorButtonItem *didSelectConstantSymbol)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !didSelectConstantSymbol)
        return;
    invoice->setConstantSymbol(didSelectConstantSymbol->stringValue());
}

std::optional<QKPredicate> QKInvoicesBaseModule::customSearchPredicate(const QString &searchString) const
{
    // The search string is captured by value because the predicate is used after this call has
    // returned. Objects that are not invoices never match.
    return QKPredicate([searchString](const QObject *object) {
        const auto *invoice = qobject_cast<const QKInvoice *>(object);
        return invoice && invoice->containsString(searchString);
    });
}

void QKInvoicesBaseModule::didCreateListItem(QKObject *)
{
    // Focus moves only in a window that is on screen. Selecting the whole text lets the first key
    // typed replace it.
    if (m_textField && m_textField->window() && m_textField->window()->isVisible()) {
        m_textField->setFocus(Qt::OtherFocusReason);
        m_textField->selectAll();
    }
}

QKListBasedModule::ValidationKeyPaths QKInvoicesBaseModule::validatingKeyPathsForPrinting(const QKObject *) const
{
    // The same three requirements apply to every invoice, as the entity passed in is not
    // consulted.
    return {
        std::make_shared<StringValidationKeyPath>(Localized("Text"), QStringLiteral("text")),
        std::make_shared<CollectionValidationKeyPath>(Localized("Items"), QStringLiteral("items")),
        std::make_shared<OptionalValidationKeyPath>(Localized("Contact"), QStringLiteral("contact")),
    };
}

/*
 * Gives received invoices their place in the account, their own fields and two further commands,
 * on top of the shared invoice pane. New, duplicated and imported invoices all end in
 * addReceivedInvoice() and differ only in what is set beforehand. The storage command works on one
 * line and shows its creator in a popover, while the investment command collects lines from the
 * whole invoice. Both commit pending edits before they read the model.
 */
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "QKCore/Localized.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

QKReceivedInvoicesModule::QKReceivedInvoicesModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKReceivedInvoicesModule"))
{
    // A popover separate from the two in the base class, so that closing it does not disturb the
    // line being edited there.
    _createStorageItemPopover = new QKPopover(this);
}

QString QKReceivedInvoicesModule::moduleName()
{
    return Localized("Received Invoices");
}

QList<QKReceivedInvoice *> QKReceivedInvoicesModule::allEntities() const
{
    return account()->invoices()->receivedInvoices();
}

void QKReceivedInvoicesModule::prepareAndInsert(QKReceivedInvoice *invoice)
{
    // The document number starts out as the invoice's own ID until the supplier's number is
    // entered. The ID therefore has to be assigned before this is called.
    invoice->setDocumentNumber(invoice->itemID());
    account()->invoices()->addReceivedInvoice(invoice);
}

void QKReceivedInvoicesModule::prepareAndInsertDuplicated(QKReceivedInvoice *invoice)
{
    // The copy gets its own ID here too, so it does not keep the document number of the original.
    invoice->setDocumentNumber(invoice->itemID());
    const QDate today = QKToday::date();
    // Today is used only if it falls in the invoice's year. A copy that belongs to 2023 but is
    // made in 2024 keeps the date it came with.
    if (invoice->year() == today.year())
        invoice->setReceivedDate(today);
    account()->invoices()->addReceivedInvoice(invoice);
}

void QKReceivedInvoicesModule::insertImported(QKReceivedInvoice *invoice)
{
    // An imported invoice goes in as it is; its document number and dates are not touched.
    account()->invoices()->addReceivedInvoice(invoice);
}

void QKReceivedInvoicesModule::remove(QKReceivedInvoice *invoice)
{
    // The result goes straight to the report, which stays silent when the removal succeeded.
    reportRemovalError(account()->invoices()->removeReceivedInvoice(invoice));
}

void QKReceivedInvoicesModule::print(QObject *sender)
{
    // Naming the class makes this a direct call; a plain print(sender) would call this method
    // again.
    QKInvoicesBaseModule::print(sender);
}

QList<std::shared_ptr<QKToolbarItem>> QKReceivedInvoicesModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    std::shared_ptr<QKToolbarItem> printItem = QKToolbarItem::printItem(this);
    // A toolbar item may outlive the module, in which case the guarded pointer is null and a click
    // does nothing.
    QPointer<QKReceivedInvoicesModule> self(this);
    auto investItem = std::make_shared<QKToolbarItem>(Localized("Add to Investments..."),
        QKImage::named(QStringLiteral("Investments")), [self](QKToolbarItem *, QToolButton *button) {
            if (self)
                self->invest(button);
        });
    return {printItem, investItem};
}

void QKReceivedInvoicesModule::addInvoiceFields(QFormLayout *form, QWidget *parent)
{
    addDateField(form, parent, QStringLiteral("receivedDateField"), Localized("Received Date:"),
        QStringLiteral("selection.receivedDate"));
    // The supplier's own number of the bill, kept apart from the account's numbering.
    auto *documentNumber = new QLineEdit(parent);
    documentNumber->setObjectName(QStringLiteral("documentNumberField"));
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKBinding::bind(documentNumber, QKBinding::Binding::Value, objectController(),
        QStringLiteral("selection.documentNumber"), enabledWithSelection);
    form->addRow(Localized("Document Number:"), documentNumber);
    auto *button = new QKExpenseSubtypeSelectorButton(parent);
    button->setObjectName(QStringLiteral("expenseSubtypeSelectorButton"));
    // Set here because addSubtypeRow() leaves the delegate to its caller; without it a chosen
    // subtype would never reach the invoice.
    button->setDelegate(this);
    addSubtypeRow(form, parent, button);
}

void QKReceivedInvoicesModule::addItemButtons(QHBoxLayout *buttons, QWidget *parent)
{
    auto *button = new QPushButton(Localized("To Storage..."), parent);
    button->setObjectName(QStringLiteral("createStorageItemButton"));
    QKDetailPaneForm::enableWithSelection(button, objectController());
    connect(button, &QPushButton::clicked, this, [this] {
        // The selected line is the one used; TextColumn only places the popover.
        if (itemsArrayController())
            createStorageItemFromInvoiceItem(itemsArrayController()->selectionIndex(), TextColumn);
    });
    buttons->addWidget(button);
}

void QKReceivedInvoicesModule::createStorageItemFromInvoiceItem(int row, int column)
{
    // Pending edits are committed by this call, so the creator is given the line with its latest
    // values.
    QKInvoiceItem *item = invoiceItemForCommand(row);
    if (!item)
        return;
    _createStorageItemPopover->setBehavior(QKPopover::Behavior::Semitransient);
    // The base class answers this popover's delegate calls. It matches neither the price nor the
    // discount popover there, so closing it writes nothing to the line.
    _createStorageItemPopover->setDelegate(this);
    auto *creator = new QKStorageItemCreatorViewController(item, account());
    creator->setDelegate(this);
    _createStorageItemPopover->setContentViewController(creator);
    _createStorageItemPopover->show(cellRect(row, column), itemsTableView()->viewport(), QKRectEdge::MaxY);
}

void QKReceivedInvoicesModule::storageItemCreatorViewController(QKStorageItemCreatorViewController *, QKStorageItem *)
{
    // The creator reports back when an item has been made, and all that remains here is to close
    // the popover.
    _createStorageItemPopover->close();
}

void QKReceivedInvoicesModule::expenseSubtypeSelectorButton(
    QKExpenseSubtypeSelectorButton *, QKSelectorButtonItem *didSelectExpenseSubtype)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !didSelectExpenseSubtype)
        return;
    // The label in the subtype row is bound to the subtype's name and follows this change by
    // itself.
    invoice->setSubtype(didSelectExpenseSubtype->representedObjectAs<QKCashflowSubtype>());
}

void QKReceivedInvoicesModule::invest(QWidget *sender)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice) {
        QApplication::beep();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    QList<QKPotentialInvestmentItem *> candidates;
    for (QKInvoiceItem *item : invoice->items()) {
        // Lines that are already investments are left out, so a second run does not offer them
        // again: of four lines with one already invested, three go on.
        if (!item->isInvestment())
            candidates.append(item);
    }
    // The list is passed on even when it is empty, as for an invoice without lines. All candidates
    // share the invoice's base date and text.
    investWithItems(candidates, invoice->baseDate(), invoice->text(), sender);
}

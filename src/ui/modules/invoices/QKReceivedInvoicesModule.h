#pragma once

#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "ui/controls/buttons/selectors/QKExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKStorageItemCreatorViewController.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"
#include "ui/modules/invoices/QKInvoicesBaseModule.h"

#include <QCheckBox>

// The account's received invoices: the expense subtype, goods of a line put into storage and
// the lines turned into an investment.
class QKReceivedInvoicesModule : public QKTypedListModule<QKReceivedInvoice, QKInvoicesBaseModule>,
                                 public QKTypedItemImportingModule<QKReceivedInvoice>,
                                 public QKPrintableModule,
                                 public QKExpenseSubtypeSelectorButtonDelegate,
                                 public QKStorageItemCreatorViewControllerDelegate
{
    Q_OBJECT

public:
    QKReceivedInvoicesModule(QKAccount *account, QKModuleDelegate *delegate);

    static QString moduleIconName() { return QStringLiteral("ReceivedInvoices"); }
    static QString moduleName();

    // The list module's print: a received invoice prints only as the cash receipt of an
    // invoice paid in cash.
    void print(QObject *sender) override;
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

    QKPopover *createStorageItemPopover() const { return _createStorageItemPopover; }
    // Opens the storage item creator for the line at `row`, pointing at the cell.
    void createStorageItemFromInvoiceItem(int row, int column);
    void expenseSubtypeSelectorButton(
        QKExpenseSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectExpenseSubtype) override;
    // The lines not yet invested, offered to the investment maker at `sender`.
    void invest(QWidget *sender);
    void storageItemCreatorViewController(
        QKStorageItemCreatorViewController *creator, QKStorageItem *didCreateStorageItem) override;

protected:
    QList<QKReceivedInvoice *> allEntities() const override;
    void prepareAndInsert(QKReceivedInvoice *invoice) override;
    void prepareAndInsertDuplicated(QKReceivedInvoice *invoice) override;
    void insertImported(QKReceivedInvoice *invoice) override;
    void remove(QKReceivedInvoice *invoice) override;
    void addInvoiceFields(QFormLayout *form, QWidget *parent) override;
    void addItemButtons(QHBoxLayout *buttons, QWidget *parent) override;

private:
    QPointer<QKPopover> _createStorageItemPopover;
};

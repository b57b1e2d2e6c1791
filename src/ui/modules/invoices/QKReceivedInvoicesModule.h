#pragma once

#include "ui/controls/buttons/selectors/QKExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKStorageItemCreatorViewController.h"
#include "ui/modules/abstract/QKItemImportingModule.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/invoices/QKInvoicesBaseModule.h"
#include <QCheckBox>

// The account's received invoices: the expense subtype, goods of a line put into storage and
// the lines turned into an investment.
class QKReceivedInvoicesModule : public QKInvoicesBaseModule,
                                 public QKItemImportingModule,
                                 public QKPrintableModule,
                                 public QKExpenseSubtypeSelectorButtonDelegate,
                                 public QKStorageItemCreatorViewControllerDelegate
{
    Q_OBJECT

public:
    QKReceivedInvoicesModule(QKAccount *account, QKModuleDelegate *delegate);

    static QString moduleIconName() { return QStringLiteral("ReceivedInvoices"); }
    static QString moduleName();

    const QMetaObject *entityClass() const override;
    QList<QKObject *> allItems() const override;
    void prepareAndInsertEntity(QKObject *entity) override;
    void prepareAndInsertDuplicatedEntity(QKObject *entity) override;
    void insertImportedEntity(QKObject *entity) override;
    void removeEntity(QKObject *entity) override;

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
    void addInvoiceFields(QFormLayout *form, QWidget *parent) override;
    void addItemButtons(QHBoxLayout *buttons, QWidget *parent) override;

private:
    QPointer<QKPopover> _createStorageItemPopover;
};

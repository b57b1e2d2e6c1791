#pragma once

#include "FimboCore/model/cash/QKCashierDocument.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/QKContactSelectorButton.h"
#include "ui/controls/buttons/selectors/QKIncomeOrExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

class QFormLayout;
class QKArrayControllerModel;
class QKCashierDocumentItem;
class QKPopover;
class QToolButton;
class QVBoxLayout;

// The cash register: income or expense receipts, one kind listed at a time as the pop-up above
// the list chooses, with the selected receipt's lines (VAT-inclusive prices), lines taken from
// storage, expense lines turned into an investment, and the "State" and cash-movement popovers.
class QKCashierModule : public QKTypedListModule<QKCashierDocument>,
                        public QKTypedItemImportingModule<QKCashierDocument>,
                        public QKPrintableModule,
                        public QKContactSelectorButtonDelegate,
                        public QKIncomeOrExpenseSubtypeSelectorButtonDelegate,
                        public QKStorageItemSelectorButtonDelegate
{
    Q_OBJECT

public:
    // The pop-up's items, in the order of the stored `cashierDocumentType`.
    enum DocumentKind {
        IncomeDocuments = 0,
        ExpenseDocuments = 1,
    };
    // The columns of the lines table.
    enum ItemColumn {
        IndexColumn = 0,
        TextColumn = 1,
        PriceColumn = 2,
        VATPercentageColumn = 3,
        VATExclusiveColumn = 4,
        VATColumn = 5,
    };

    QKCashierModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKCashierModule() override;

    static QString moduleIconName() { return QStringLiteral("Cashier"); }
    static QString moduleName();

    bool isYearBased() const override { return true; }
    void didCreateListItem(QKObject *entity) override;
    std::optional<QKPredicate> customSearchPredicate(const QString &searchString) const override;
    // Moves the pop-up to the document's kind first, so a document of the other kind is listed.
    bool selectItem(QKObject *entity) override;

    // The list module's print: the checks, then the print setup sheet.
    void print(QObject *sender) override;
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

    QComboBox *incomeExpensePopUpButton() const { return m_incomeExpensePopUpButton; }
    DocumentKind shownKind() const;
    QKArrayController *itemsArrayController() const { return m_itemsArrayController; }
    QTableView *itemsTableView() const { return m_itemsTableView; }
    QKPopover *bankBalancePopover() const { return _bankBalancePopover; }
    QKPopover *cashMovementsPopover() const { return _cashMovementsPopover; }
    QKCashierDocument *selectedDocument() const;
    QKCashierDocumentItem *selectedDocumentItem() const;

    // Actions.
    void createCashierDocumentItem(QObject *sender = nullptr);
    void removeCashierDocumentItem(QObject *sender = nullptr);
    // The lines not yet invested of an expense document, offered to the investment maker at
    // `sender`; income documents are refused with an explanation.
    void invest(QWidget *sender);
    // Toggle their popovers next to `sender`, a toolbar button.
    void calculateState(QWidget *sender);
    void showCashMovements(QWidget *sender);

    void contactSelectorButton(QKContactSelectorButton *button, QKSelectorButtonItem *didSelectContact) override;
    void incomeOrExpenseSubtypeSelectorButton(
        QKIncomeOrExpenseSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectSubtype) override;
    bool incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
        QKIncomeOrExpenseSubtypeSelectorButton *button) override;
    QKObject *relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *button) override;
    QString referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *button) override;
    void storageItemSelectorButton(
        QKStorageItemSelectorButton *button, QKStorageItem *didSelectStorageItem, const QKDecimal &count) override;

    // The text of a line taken from storage: the count ("3", or "1.50" when it is not whole),
    // "x ", then the item's text.
    static QString storageLineText(const QKDecimal &count, const QString &itemText);

protected:
    QList<QKCashierDocument *> allEntities() const override;
    void prepareAndInsert(QKCashierDocument *document) override;
    void prepareAndInsertDuplicated(QKCashierDocument *document) override;
    void remove(QKCashierDocument *document) override;
    // Into the list the pop-up shows, as a duplicate goes.
    void insertImported(QKCashierDocument *document) override;
    QWidget *loadView() override;
    QWidget *createDetailView(QWidget *parent) override;
    void viewDidLoad() override;

private:
    // The detail pane's parts: who and what, the date and kind, the lines with their commands,
    // the totals.
    void addPartyRows(QFormLayout *form, QWidget *detail);
    void addKindRows(QFormLayout *form, QWidget *detail);
    void addItemsTable(QVBoxLayout *layout, QWidget *detail);
    void addTotalsRow(QVBoxLayout *layout, QWidget *detail);
    // One context per store: merging the register's changes is a no-op kept for the model's
    // contract.
    void refreshCashier() const;
    void showInvestmentsRefusal();
    // A non-payer's lines carry no VAT: its columns and totals are not shown.
    void updateVATVisibility();

    QPointer<QComboBox> m_incomeExpensePopUpButton;
    QPointer<QKArrayController> m_itemsArrayController;
    QPointer<QKArrayControllerModel> m_itemsModel;
    QPointer<QTableView> m_itemsTableView;
    QPointer<QLineEdit> m_operationField;
    QList<QPointer<QWidget>> m_VATWidgets;
    QPointer<QKPopover> _bankBalancePopover;
    QPointer<QKPopover> _cashMovementsPopover;
};

#pragma once

#include "FimboCore/bankfiles/QKBankStatementFile.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controllers/QKBankStatementFileImportWindowController.h"
#include "ui/controls/buttons/selectors/QKBankAccountsEditorButton.h"
#include "ui/controls/buttons/selectors/QKIncomeOrExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKPriceEditorButton.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"

#include <QPointer>
#include <QTableView>

class QKArrayControllerModel;
class QKBankAccount;
class QKBankStatementItem;
class QKPopover;

// The statements of one bank account at a time, as its pop-up above the list chooses, grouped
// by year; the selected statement's items with their subtype and price; imports of the five
// bank formats through the import sheet; the account's balance and cash movements; expense
// items turned into investments. The accounts themselves are kept in the editor beside the
// pop-up. Nothing here prints.
class QKBankStatementsModule : public QKTypedListModule<QKBankStatement>,
                               public QKTypedItemImportingModule<QKBankStatement>,
                               public QKIncomeOrExpenseSubtypeSelectorButtonDelegate,
                               public QKPriceEditorButtonDelegate,
                               public QKEntityPopUpButtonOwner
{
    Q_OBJECT

public:
    // The columns of the items table.
    enum ItemColumn { IndexColumn = 0, TextColumn = 1, TypeColumn = 2, SubtypeColumn = 3, PriceColumn = 4 };

    QKBankStatementsModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKBankStatementsModule() override;

    static QString moduleIconName() { return QStringLiteral("BankStatements"); }
    static QString moduleName();

    QKAccount *account() const override { return QKModule::account(); }
    bool isYearBased() const override { return true; }
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

    QKBankAccountsPopUpButton *bankAccountsPopUpButton() const { return m_bankAccountsPopUpButton; }
    QKBankAccountsEditorButton *bankAccountsEditorButton() const { return m_bankAccountsEditorButton; }
    QKArrayController *itemsArrayController() const { return m_itemsArrayController; }
    QTableView *itemsTableView() const { return m_itemsTableView; }
    QKPopover *bankBalancePopover() const { return _bankBalancePopover; }
    QKPopover *cashMovementsPopover() const { return _cashMovementsPopover; }
    QKBankStatementFileImportWindowController *bankStatementFileImportWindowController() const
    {
        return _bankStatementFileImportWindowController;
    }
    QKBankAccount *selectedBankAccount() const;
    QKBankStatementItem *selectedStatementItem() const;

    // Actions.
    void createBankStatementItem(QObject *sender = nullptr);
    void removeBankStatementItem(QObject *sender = nullptr);
    void importABOFile(QObject *sender = nullptr);
    void importCS_CSVFile(QObject *sender = nullptr);
    void importCSOB_TXTFile(QObject *sender = nullptr);
    void importGPCFile(QObject *sender = nullptr);
    void importMonetaXMLFile(QObject *sender = nullptr);
    // The import after the open panel: `path` read with `reader`, refused with an alert or
    // opened in the import sheet.
    void importStatementFile(const QString &path, QKBankStatementFile::Reader reader);
    void calculateState(QWidget *sender);
    void showCashMovements(QWidget *sender);
    void invest(QWidget *sender);

    void incomeOrExpenseSubtypeSelectorButton(
        QKIncomeOrExpenseSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectSubtype) override;
    bool incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
        QKIncomeOrExpenseSubtypeSelectorButton *button) override;
    QKPrice originalPriceForPriceEditorButton(QKPriceEditorButton *button) override;
    void priceEditorButton(QKPriceEditorButton *button, const QKPrice &didSelectPrice) override;

protected:
    QList<QKBankStatement *> allEntities() const override;
    void prepareAndInsert(QKBankStatement *statement) override;
    void prepareAndInsertDuplicated(QKBankStatement *statement) override;
    void remove(QKBankStatement *statement) override;
    void insertImported(QKBankStatement *statement) override;
    QWidget *loadView() override;
    QWidget *createDetailView(QWidget *parent) override;
    void viewDidLoad() override;
    // New and imported statements go into the chosen bank account: without one they wait.
    void populateItemMenu(QMenu *menu) override;

private:
    void updateCommandsNeedingABankAccount();
    void reloadBankAccounts();
    // Asks for a file (of `fileExtension` when given), reads it with `reader` and opens the
    // import sheet on it.
    void _importFromFileWithExtension(const QString &fileExtension, QKBankStatementFile::Reader reader);

    QPointer<QKBankAccountsPopUpButton> m_bankAccountsPopUpButton;
    QPointer<QKBankAccountsEditorButton> m_bankAccountsEditorButton;
    QPointer<QKArrayController> m_itemsArrayController;
    QPointer<QKArrayControllerModel> m_itemsModel;
    QPointer<QTableView> m_itemsTableView;
    QPointer<QKPopover> _bankBalancePopover;
    QPointer<QKBankStatementFileImportWindowController> _bankStatementFileImportWindowController;
    QPointer<QKPopover> _cashMovementsPopover;
};

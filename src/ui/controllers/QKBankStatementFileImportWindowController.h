#pragma once

#include "FimboCore/bankfiles/QKBankStatementFile.h"
#include "FimboCore/bankfiles/QKInvoicePaymentMatcher.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/QKIncomeOrExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QTableView>

#include <memory>
#include <optional>

class QKAccount;
class QKAdvanceBill;
class QKArrayControllerModel;
class QKBankStatementItem;
class QKFileItem;
class QKInvoice;
class QVBoxLayout;

// The sheet that turns a read statement file into a statement of a bank account: the rows are
// listed; selected rows are added as items (one each or one aggregated) under a chosen subtype,
// or pay invoices and advance bills, automatically by variable symbol and amount or by hand.
// Rows added or paired leave the list; the rest are dropped with Done.
class QKBankStatementFileImportWindowController : public QKWindowController,
                                                  public QKSelectorButtonOwner,
                                                  public QKIncomeOrExpenseSubtypeSelectorButtonDelegate
{
    Q_OBJECT
    Q_PROPERTY(
        QKCashflowSubtype *cashflowSubtype READ cashflowSubtype WRITE setCashflowSubtype NOTIFY cashflowSubtypeChanged)

public:
    // Asks for a free statement number when the file's is taken or missing, then makes the
    // statement (type "BV") in the bank account. None when the user cancels the question.
    static QKBankStatementFileImportWindowController *create(
        std::shared_ptr<QKBankStatementFile> file, QKBankAccount *bankAccount, QObject *parent = nullptr);
    ~QKBankStatementFileImportWindowController() override;

    QKAccount *account() const override;
    QKBankAccount *bankAccount() const { return m_bankAccount; }
    QKBankStatement *bankStatement() const { return m_bankStatement; }
    QKBankStatementFile *file() const { return m_file.get(); }
    QKArrayController *controller() const { return m_controller; }
    QTableView *tableView() const { return m_tableView; }
    QGroupBox *addButtonBox() const { return m_addButtonBox; }
    QCheckBox *aggregateButton() const { return m_aggregateButton; }

    QKCashflowSubtype *cashflowSubtype() const { return m_cashflowSubtype; }
    void setCashflowSubtype(QKCashflowSubtype *subtype);

    // Actions.
    void addSelectedItemsToBankStatement(QObject *sender = nullptr);
    void automaticallyPayInvoices(QObject *sender = nullptr);
    void payInvoice(QObject *sender = nullptr);
    void payAdvanceBill(QObject *sender = nullptr);
    void selectAll(QObject *sender = nullptr);
    void selectNone(QObject *sender = nullptr);
    void done(QObject *sender = nullptr);

    void tableViewSelectionDidChange();
    void incomeOrExpenseSubtypeSelectorButton(
        QKIncomeOrExpenseSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectSubtype) override;
    bool incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
        QKIncomeOrExpenseSubtypeSelectorButton *button) override;

    // "itemID/year (text)", as the pop-ups of the pairing questions title an invoice or bill.
    static QString menuItemTitle(const QKInvoice *invoice);
    static QString menuItemTitle(const QKAdvanceBill *bill);
    // A typed statement number: its value, none for text that is not a whole number ≥ 0.
    static std::optional<long long> statementNumberValue(const QString &text);

signals:
    void cashflowSubtypeChanged();

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    QKBankStatementFileImportWindowController(
        std::shared_ptr<QKBankStatementFile> file, QKBankAccount *bankAccount, QObject *parent);

    // The steps of loadWindow.
    void addSelectionRow(QVBoxLayout *layout, QWidget *window);
    void addItemsBox(QVBoxLayout *layout, QWidget *window);
    void setUpRowsTable();

    QList<QKFileItem *> selectedRows() const;
    QKFileItem *lastSelectedRow() const;
    // Whether the selection is all income or all expense (and not empty).
    bool selectionIsOfOneKind() const;
    void updatePairingButtons();
    void removeRows(const QList<QKFileItem *> &rows);
    QKBankStatementItem *statementItemFromRow(const QKFileItem *row) const;
    QKBankStatementItem *_aggregatedStatementItemFromSelection() const;
    // A statement of the bank account holding this number in `year`, compared as numbers.
    bool hasStatementNumbered(long long number, int year) const;

    QPointer<QGroupBox> m_addButtonBox;
    QPointer<QCheckBox> m_aggregateButton;
    QPointer<QKCashflowSubtype> m_cashflowSubtype;
    QPointer<QKArrayController> m_controller;
    QPointer<QKBankAccount> m_bankAccount;
    QPointer<QKBankStatement> m_bankStatement;
    std::shared_ptr<QKBankStatementFile> m_file;
    std::unique_ptr<QKInvoicePaymentMatcher> m_matcher;
    QPointer<QTableView> m_tableView;
    QKArrayControllerModel *m_model = nullptr;
    QList<QPointer<QWidget>> m_pairingButtons;
    QPointer<QWidget> m_automaticPaymentButton;
};

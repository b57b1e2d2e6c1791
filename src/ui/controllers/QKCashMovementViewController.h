#pragma once

#include "QKCore/keyvalue/QKSortDescriptor.h"
#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"

#include <QList>
#include <QPointer>
#include <QTableView>

class QKArrayControllerModel;
class QKBankAccount;
class QKCashMovement;
class QVBoxLayout;

Q_MOC_INCLUDE("FimboCore/model/bank/QKBankAccount.h")

// The cash movements between the cash register and one bank account, newest first: the user
// switches the account, adds a movement (it stands on top until the list is next rebuilt) and
// edits or removes the selected one. Changes go to the account's context at once; saving is
// the document's.
class QKCashMovementViewController : public QKViewController, public QKEntityPopUpButtonOwner
{
    Q_OBJECT
    Q_PROPERTY(QKBankAccount *selectedBankAccount READ selectedBankAccount NOTIFY selectedBankAccountChanged)

public:
    explicit QKCashMovementViewController(QKBankAccount *bankAccount, QObject *parent = nullptr);
    ~QKCashMovementViewController() override;

    // The account the listed bank account belongs to.
    QKAccount *account() const override;
    QKBankAccount *selectedBankAccount() const { return _selectedBankAccount; }
    QList<QKSortDescriptor> sortDescriptors() const { return m_sortDescriptors; }

    QKArrayController *arrayController() const { return _arrayController; }
    QKBankAccountsPopUpButton *bankAccountPopUpButton() const { return _bankAccountPopUpButton; }
    QTableView *tableView() const { return _tableView; }
    QKCashMovement *selectedCashMovement() const;

    // Actions.
    void _bankAccountChanged(QObject *sender = nullptr);
    void _createCashMovement(QObject *sender = nullptr);
    void _removeCashMovement(QObject *sender = nullptr);

signals:
    void selectedBankAccountChanged();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    // The steps of loadView.
    void setUpMovementsModel();
    void addMovementsTable(QVBoxLayout *layout, QWidget *view);
    void addMovementForm(QVBoxLayout *layout, QWidget *view);

    void _reload();
    // What the user is still typing reaches the movement; false when a field holds text
    // that cannot be stored (it stays marked).
    bool commitPendingEdits();

    QPointer<QKBankAccount> _selectedBankAccount;
    QList<QKSortDescriptor> m_sortDescriptors;
    QPointer<QKArrayController> _arrayController;
    QPointer<QKArrayControllerModel> m_model;
    QPointer<QKBankAccountsPopUpButton> _bankAccountPopUpButton;
    QPointer<QTableView> _tableView;
};

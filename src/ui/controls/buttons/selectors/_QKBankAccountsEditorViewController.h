#pragma once

#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/QKBankSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include <QPointer>
#include <QTableView>

class QKAccount;
class QHBoxLayout;
class QKArrayControllerModel;
class QLineEdit;

// The account's bank accounts: a list with add, remove and make-default, and the selected
// account's name, number, bank, IBAN and BIC. One account always remains. Changes act on the
// account at once; the account document saves them.
class _QKBankAccountsEditorViewController : public QKSelectorButtonViewController, public QKBankSelectorButtonDelegate
{
    Q_OBJECT

public:
    explicit _QKBankAccountsEditorViewController(QKSelectorButton *button);

    QKArrayController *arrayController() const { return _arrayController; }
    QKObjectController *objectController() const { return _objectController; }
    QTableView *tableView() const { return m_tableView; }

    void addBankAccount(QObject *sender = nullptr);
    void makeDefault(QObject *sender = nullptr);
    // Refuses to remove the only account; asks before removing the first selected one.
    void removeBankAccount(QObject *sender = nullptr);
    void tableViewSelectionDidChange();
    void bankSelectorButton(QKBankSelectorButton *button, QKSelectorButtonItem *didSelectBank) override;

protected:
    QWidget *loadView() override;
    // What is being typed reaches the account when the popover closes.
    void viewWillDisappear() override;

private:
    // The steps of loadView.
    struct DetailFields
    {
        QLineEdit *name = nullptr;
        QLineEdit *accountNumber = nullptr;
        QLineEdit *bankID = nullptr;
        QLineEdit *iban = nullptr;
        QLineEdit *bic = nullptr;
    };
    void addListColumn(QHBoxLayout *layout, QWidget *view);
    DetailFields addDetailsForm(QHBoxLayout *layout, QWidget *view);
    void setUpBankAccountsTable();
    void bindDetails(const DetailFields &fields);

    QKAccount *account() const;

    QPointer<QKArrayController> _arrayController;
    QPointer<QKObjectController> _objectController;
    QPointer<QTableView> m_tableView;
    QPointer<QKBankSelectorButton> m_bankSelectorButton;
    QKArrayControllerModel *m_model = nullptr;
};

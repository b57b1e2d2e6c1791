#include "ui/controls/buttons/selectors/_QKBankAccountsEditorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

_QKBankAccountsEditorViewController::_QKBankAccountsEditorViewController(QKSelectorButton *button)
    : QKSelectorButtonViewController(button, QStringLiteral("_QKBankAccountsEditorViewController"))
{ }

QKAccount *_QKBankAccountsEditorViewController::account() const
{
    QKSelectorButton *button = selectorButton();
    QKSelectorButtonOwner *owner = button ? button->owner() : nullptr;
    return owner ? owner->account() : nullptr;
}

QWidget *_QKBankAccountsEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QHBoxLayout(view);

    auto *listColumn = new QVBoxLayout;
    auto *table = new QTableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setMinimumSize(260, 200);
    listColumn->addWidget(table);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"), view);
    add->setObjectName(QStringLiteral("addButton"));
    add->setToolTip(Localized("Add Bank Account"));
    auto *remove = new QPushButton(QStringLiteral("−"), view);
    remove->setObjectName(QStringLiteral("removeButton"));
    remove->setToolTip(Localized("Remove Bank Account"));
    auto *makeDefault = new QPushButton(Localized("Make Default"), view);
    makeDefault->setObjectName(QStringLiteral("makeDefaultButton"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(makeDefault);
    listColumn->addLayout(buttons);
    layout->addLayout(listColumn, 1);

    auto *details = new QFormLayout;
    const auto field = [&](const char *name) {
        auto *edit = new QLineEdit(view);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(220);
        return edit;
    };
    QLineEdit *name = field("nameField");
    QLineEdit *number = field("accountNumberField");
    QLineEdit *bankCode = field("bankIDField");
    QLineEdit *iban = field("ibanField");
    QLineEdit *bic = field("bicField");
    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(bankCode, 1);
    auto *bankSelector = new QKBankSelectorButton(view);
    bankSelector->setObjectName(QStringLiteral("bankSelectorButton"));
    bankSelector->setText(Localized("Choose..."));
    bankSelector->setDelegate(this);
    bankSelector->setOwner(selectorButton() ? selectorButton()->owner() : nullptr);
    bankRow->addWidget(bankSelector);
    details->addRow(Localized("Name:"), name);
    details->addRow(Localized("Account number:"), number);
    details->addRow(Localized("Bank code:"), bankRow);
    details->addRow(Localized("IBAN:"), iban);
    details->addRow(Localized("BIC:"), bic);
    layout->addLayout(details, 1);
    QKInterfaceLocalization::localize(view);

    _arrayController = new QKArrayController(this);
    m_model = new QKArrayControllerModel(_arrayController, this);
    QKArrayControllerModel::Column isDefault;
    isDefault.keyPath = QStringLiteral("isDefault");
    isDefault.title = Localized("Default");
    isDefault.checkable = true;
    QKArrayControllerModel::Column title;
    title.keyPath = QStringLiteral("name");
    title.title = Localized("Name");
    QKArrayControllerModel::Column accountNumber;
    accountNumber.keyPath = QStringLiteral("accountNumber");
    accountNumber.title = Localized("Account Number");
    m_model->setColumns({isDefault, title, accountNumber});
    m_model->attachView(table);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_tableView = table;
    m_bankSelectorButton = bankSelector;

    _objectController = new QKObjectController(this);
    QKBindingOptions editable;
    editable.conditionallySetsEnabled = true;
    QKBinding::bind(name, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.name"), editable);
    QKBinding::bind(
        number, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.accountNumber"), editable);
    QKBinding::bind(
        bankCode, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.bankID"), editable);
    QKBinding::bind(iban, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.iban"), editable);
    QKBinding::bind(bic, QKBinding::Binding::Value, _objectController, QStringLiteral("selection.bic"), editable);

    connect(_arrayController, &QKArrayController::selectionChanged, this,
        &_QKBankAccountsEditorViewController::tableViewSelectionDidChange);
    connect(add, &QPushButton::clicked, this, [this, add] { addBankAccount(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeBankAccount(remove); });
    connect(makeDefault, &QPushButton::clicked, this, [this, makeDefault] { this->makeDefault(makeDefault); });

    QKAccount *account = this->account();
    _arrayController->setContent(
        account && account->bank() ? account->bank()->bankAccounts() : QList<QKBankAccount *>());
    tableViewSelectionDidChange();
    return view;
}

void _QKBankAccountsEditorViewController::viewWillDisappear()
{
    if (_objectController && !_objectController->commitEditing())
        QApplication::beep();
}

void _QKBankAccountsEditorViewController::tableViewSelectionDidChange()
{
    if (!_objectController || !_arrayController)
        return;
    const QList<QObject *> selected = _arrayController->selectedObjects();
    _objectController->setContent(selected.isEmpty() ? nullptr : selected.first());
    // A bank is chosen for the selected account only.
    if (m_bankSelectorButton)
        m_bankSelectorButton->setEnabled(!selected.isEmpty());
}

void _QKBankAccountsEditorViewController::addBankAccount(QObject *)
{
    QKAccount *account = this->account();
    if (!account || !account->bank() || !_arrayController) {
        QApplication::beep();
        return;
    }
    auto *bankAccount = new QKBankAccount(account);
    account->bank()->addBankAccount(bankAccount, QKBankAccountsDidChange);
    _arrayController->addObject(bankAccount);
    _objectController->setContent(bankAccount);
}

void _QKBankAccountsEditorViewController::makeDefault(QObject *)
{
    const QList<QObject *> selected = _arrayController ? _arrayController->selectedObjects() : QList<QObject *>();
    auto *bankAccount = selected.isEmpty() ? nullptr : qobject_cast<QKBankAccount *>(selected.first());
    QKAccount *account = this->account();
    if (!bankAccount || !account || !account->bank()) {
        QApplication::beep();
        return;
    }
    account->bank()->setDefaultBankAccount(bankAccount);
    if (QWidget *view = this->view())
        view->update();
    if (m_tableView)
        m_tableView->viewport()->update();
}

void _QKBankAccountsEditorViewController::removeBankAccount(QObject *)
{
    if (!_arrayController)
        return;
    if (_arrayController->arrangedObjects().size() < 2) {
        QKAlert alert;
        alert.setMessageText(Localized("You cannot remove your only bank account."));
        alert.setInformativeText(Localized("One bank account must always be present."));
        alert.addOKButton();
        alert.runModal();
        return;
    }
    const QList<QObject *> selected = _arrayController->selectedObjects();
    // The account asked about is the one removed, whatever happens meanwhile.
    QPointer<QKBankAccount> bankAccount
        = selected.isEmpty() ? nullptr : qobject_cast<QKBankAccount *>(selected.first());
    if (!bankAccount) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(
        Localized("Do you really want to remove bank account %@ including all bank statements?", bankAccount->name()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    if (alert.runModal() == QKAlert::FirstButtonReturn || !bankAccount)
        return;
    QKAccount *account = this->account();
    if (!account || !account->bank())
        return;
    _objectController->setContent(nullptr);
    _arrayController->removeObject(bankAccount);
    account->bank()->removeBankAccount(bankAccount, QKBankAccountsDidChange);
    const QList<QObject *> now = _arrayController->selectedObjects();
    _objectController->setContent(now.isEmpty() ? nullptr : now.first());
}

void _QKBankAccountsEditorViewController::bankSelectorButton(
    QKBankSelectorButton *, QKSelectorButtonItem *didSelectBank)
{
    const QList<QObject *> selected = _arrayController ? _arrayController->selectedObjects() : QList<QObject *>();
    auto *bankAccount = selected.isEmpty() ? nullptr : qobject_cast<QKBankAccount *>(selected.first());
    if (!bankAccount || !didSelectBank)
        return;
    bankAccount->setBankID(didSelectBank->stringValue());
}

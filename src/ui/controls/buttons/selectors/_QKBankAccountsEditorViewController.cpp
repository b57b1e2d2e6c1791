/*
 * Builds the bank account editor and carries out its actions. The left side is a table fed by an
 * array controller, the right side a form bound to an object controller. Whenever the table's
 * selection changes, its first selected account becomes the object controller's content, and the
 * form fields read and write through that. Adding, removing and choosing the default act on the
 * account's bank. Adding and removing also change the array controller's list themselves, so both
 * must be kept in step. The controllers exist only once loadView has run.
 */
#include "ui/controls/buttons/selectors/_QKBankAccountsEditorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKLayoutBuilder.h"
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

using Column = QKArrayControllerModel::Column;

_QKBankAccountsEditorViewController::_QKBankAccountsEditorViewController(QKSelectorButton *button)
    : QKSelectorButtonViewController(button, QStringLiteral("_QKBankAccountsEditorViewController"))
{ }

// Looked up afresh on each call by way of the button and its owner, and null as soon as one of
// these links is missing. Callers therefore test the result, and then its bank, before using
// either.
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
    addListColumn(layout, view);
    const DetailFields fields = addDetailsForm(layout, view);
    QKInterfaceLocalization::localize(view);

    // The widgets must exist by now: the table setup attaches the model to m_tableView, and the
    // bindings need the fields that addDetailsForm returned. Both controllers are made in these
    // two calls, so the connection below has to follow them.
    setUpBankAccountsTable();
    bindDetails(fields);
    connect(_arrayController, &QKArrayController::selectionChanged, this,
        &_QKBankAccountsEditorViewController::tableViewSelectionDidChange);

    QKAccount *account = this->account();
    // Without an account or a bank the table simply starts empty.
    _arrayController->setContent(
        account && account->bank() ? account->bank()->bankAccounts() : QList<QKBankAccount *>());
    // Called by hand as well, so that the form and the bank button are right even if setting the
    // content changed no selection, as with an empty list.
    tableViewSelectionDidChange();
    return view;
}

void _QKBankAccountsEditorViewController::addListColumn(QHBoxLayout *layout, QWidget *view)
{
    auto *listColumn = new QVBoxLayout;
    auto *table = new QTableView(view);
    QKLayoutBuilder::setUpRowTable(table, QStringLiteral("tableView"));
    table->setMinimumSize(260, 200);
    listColumn->addWidget(table);
    m_tableView = table;
    auto *buttons = new QHBoxLayout;
    const auto [add, remove] = QKLayoutBuilder::addPlusMinusButtons(buttons, view, QStringLiteral("addButton"),
        QStringLiteral("removeButton"), Localized("Add Bank Account"), Localized("Remove Bank Account"));
    buttons->addStretch();
    QPushButton *makeDefault
        = QKLayoutBuilder::addButton(buttons, view, QStringLiteral("makeDefaultButton"), Localized("Make Default"));
    listColumn->addLayout(buttons);
    layout->addLayout(listColumn, 1);

    connect(add, &QPushButton::clicked, this, [this, add] { addBankAccount(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeBankAccount(remove); });
    // The local button pointer has the same name as the method, so the call needs this-> to reach
    // the method.
    connect(makeDefault, &QPushButton::clicked, this, [this, makeDefault] { this->makeDefault(makeDefault); });
}

// Returns the fields instead of storing them, because only bindDetails needs them afterwards. The
// bank button is kept as a member, since it is enabled and disabled with the selection.
_QKBankAccountsEditorViewController::DetailFields _QKBankAccountsEditorViewController::addDetailsForm(
    QHBoxLayout *layout, QWidget *view)
{
    auto *details = new QFormLayout;
    const auto field = [&](const char *name) {
        auto *edit = new QLineEdit(view);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(220);
        return edit;
    };
    DetailFields fields;
    fields.name = field("nameField");
    fields.accountNumber = field("accountNumberField");
    fields.bankID = field("bankIDField");
    fields.iban = field("ibanField");
    fields.bic = field("bicField");
    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(fields.bankID, 1);
    auto *bankSelector = new QKBankSelectorButton(view);
    bankSelector->setObjectName(QStringLiteral("bankSelectorButton"));
    bankSelector->setText(Localized("Choose..."));
    // The chosen bank comes back through bankSelectorButton() below, which writes it to the
    // selected account.
    bankSelector->setDelegate(this);
    // The inner button gets the same owner as the button that opened this editor, or none if that
    // button is gone.
    bankSelector->setOwner(selectorButton() ? selectorButton()->owner() : nullptr);
    bankRow->addWidget(bankSelector);
    m_bankSelectorButton = bankSelector;
    details->addRow(Localized("Name:"), fields.name);
    details->addRow(Localized("Account number:"), fields.accountNumber);
    details->addRow(Localized("Bank code:"), bankRow);
    details->addRow(Localized("IBAN:"), fields.iban);
    details->addRow(Localized("BIC:"), fields.bic);
    layout->addLayout(details, 1);
    return fields;
}

void _QKBankAccountsEditorViewController::setUpBankAccountsTable()
{
    _arrayController = new QKArrayController(this);
    m_model = new QKArrayControllerModel(_arrayController, this);
    Column isDefault = Column::named(QStringLiteral("isDefault"), Localized("Default"));
    isDefault.checkable = true;
    // The order here fixes the column numbers used for the header below: 0 is the default mark, 1
    // the name and 2 the account number.
    m_model->setColumns({isDefault, Column::named(QStringLiteral("name"), Localized("Name")),
        Column::named(QStringLiteral("accountNumber"), Localized("Account Number"))});
    m_model->attachView(m_tableView);
    // Resize modes are set per section, and a header has sections only once its view has a model
    // with columns, so this comes after attachView.
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
}

void _QKBankAccountsEditorViewController::bindDetails(const DetailFields &fields)
{
    _objectController = new QKObjectController(this);
    QKBindingOptions editable;
    editable.conditionallySetsEnabled = true;
    // Each field is tied to one property of the object controller's current content, so switching
    // accounts means replacing that content, with no need to bind again.
    const auto bind = [&](QLineEdit *field, const char *keyPath) {
        QKBinding::bind(field, QKBinding::Binding::Value, _objectController, QLatin1String(keyPath), editable);
    };
    bind(fields.name, "selection.name");
    bind(fields.accountNumber, "selection.accountNumber");
    bind(fields.bankID, "selection.bankID");
    bind(fields.iban, "selection.iban");
    bind(fields.bic, "selection.bic");
}

void _QKBankAccountsEditorViewController::viewWillDisappear()
{
    // A failed commit is only signalled by a beep. Nothing is returned, so the closing goes on
    // regardless.
    if (_objectController && !_objectController->commitEditing())
        QApplication::beep();
}

void _QKBankAccountsEditorViewController::tableViewSelectionDidChange()
{
    if (!_objectController || !_arrayController)
        return;
    // With several rows selected the form shows the first one; with none it gets null content.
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
    // The bank and the table's list are told separately: the first call changes the account's
    // data, the second the rows shown here.
    account->bank()->addBankAccount(bankAccount, QKBankAccountsDidChange);
    _arrayController->addObject(bankAccount);
    // Puts the new account into the form directly, without waiting for the table's selection to
    // move to it.
    _objectController->setContent(bankAccount);
}

// Works on the first selected row and beeps if there is none, or if the account or its bank is
// missing.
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
    // The default mark can move from one row to another, so the whole table is redrawn. An item
    // view paints its cells on its viewport, which is why the update goes there.
    if (m_tableView)
        m_tableView->viewport()->update();
}

void _QKBankAccountsEditorViewController::removeBankAccount(QObject *)
{
    if (!_arrayController)
        return;
    // Checked before the selection is looked at: with one row the removal is refused, with two it
    // may go on and leaves one.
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
    // Cancel is added first, so FirstButtonReturn below means Cancel.
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    // The alert runs its own event loop, during which the account may be deleted. The QPointer is
    // then null and nothing is removed.
    if (alert.runModal() == QKAlert::FirstButtonReturn || !bankAccount)
        return;
    QKAccount *account = this->account();
    if (!account || !account->bank())
        return;
    // The form lets go of the account before it leaves the list and the bank, so the fields are
    // not bound to an account that is being removed.
    _objectController->setContent(nullptr);
    _arrayController->removeObject(bankAccount);
    account->bank()->removeBankAccount(bankAccount, QKBankAccountsDidChange);
    // Removal may have left another row selected; the form takes that one, or becomes empty if
    // there is none.
    const QList<QObject *> now = _arrayController->selectedObjects();
    _objectController->setContent(now.isEmpty() ? nullptr : now.first());
}

// The target is read from the table's selection at the moment of choosing. With no account
// selected, or no bank item given, nothing changes.
void _QKBankAccountsEditorViewController::bankSelectorButton(
    QKBankSelectorButton *, QKSelectorButtonItem *didSelectBank)
{
    const QList<QObject *> selected = _arrayController ? _arrayController->selectedObjects() : QList<QObject *>();
    auto *bankAccount = selected.isEmpty() ? nullptr : qobject_cast<QKBankAccount *>(selected.first());
    if (!bankAccount || !didSelectBank)
        return;
    bankAccount->setBankID(didSelectBank->stringValue());
}

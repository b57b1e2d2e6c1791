/*
 * Lists the cash movements of one bank account and lets the user edit, add and remove them. An
 * array controller holds the movements: the table shows them through a model, and the form below
 * is bound to the controller's selection, so selecting a row changes what the form edits. Choosing
 * another bank account reloads the list. Before the account changes or a movement is added or
 * removed, commitPendingEdits must succeed, or the action stops.
 */
#include "ui/controllers/QKCashMovementViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDateFormat.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The directions in the order of their stored values (QKCashMovementDirection).
QStringList directionTitles()
{
    // The position is the stored value: 0 is bank to cash register, 1 the reverse. The table
    // column and the form's combo box both rely on this order.
    return {Localized("From Bank to Cash Register"), Localized("From Cash Register to Bank")};
}

} // namespace

QKCashMovementViewController::QKCashMovementViewController(QKBankAccount *bankAccount, QObject *parent)
    : QKViewController(QStringLiteral("QKCashMovementViewController"), parent)
    , _selectedBankAccount(bankAccount)
    , m_sortDescriptors({QKSortDescriptor(QStringLiteral("date"), false)})
{ }

// The model is a child of this controller and goes with it, while the table belongs to the view.
// Taking the model off first keeps the table from using it during the teardown.
QKCashMovementViewController::~QKCashMovementViewController()
{
    if (_tableView)
        _tableView->setModel(nullptr);
}

// The account is found through the selected bank account, so there is none until a bank account is
// set.
QKAccount *QKCashMovementViewController::account() const
{
    return _selectedBankAccount ? _selectedBankAccount->account() : nullptr;
}

// Null before the view is loaded, and also when the selection is not a cash movement.
QKCashMovement *QKCashMovementViewController::selectedCashMovement() const
{
    return _arrayController ? qobject_cast<QKCashMovement *>(_arrayController->selection()) : nullptr;
}

// Builds the view from top to bottom: account menu, table, form and buttons. Nothing is listed
// yet; viewDidLoad fills it.
QWidget *QKCashMovementViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);

    auto *accountRow = new QFormLayout;
    _bankAccountPopUpButton = new QKBankAccountsPopUpButton(view);
    _bankAccountPopUpButton->setObjectName(QStringLiteral("bankAccountPopUpButton"));
    _bankAccountPopUpButton->setOwner(this);
    _bankAccountPopUpButton->awakeFromNib();
    accountRow->addRow(Localized("Bank Account:"), _bankAccountPopUpButton);
    layout->addLayout(accountRow);

    // Has to come before the table and the form, which attach to the model and the array
    // controller made here.
    setUpMovementsModel();
    addMovementsTable(layout, view);
    addMovementForm(layout, view);

    auto *buttons = new QHBoxLayout;
    const auto [addButton, removeButton] = QKLayoutBuilder::addPlusMinusButtons(buttons, view,
        QStringLiteral("createCashMovementButton"), QStringLiteral("removeCashMovementButton"),
        Localized("Add Cash Movement"), Localized("Remove Cash Movement"));
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(_bankAccountPopUpButton, &QKPopUpButton::activated, this, [this] { _bankAccountChanged(); });
    connect(addButton, &QPushButton::clicked, this, [this] { _createCashMovement(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { _removeCashMovement(); });
    return view;
}

// Makes the array controller and the model with the table's four columns. Each key path names the
// property of a movement that the column shows.
void QKCashMovementViewController::setUpMovementsModel()
{
    _arrayController = new QKArrayController(this);
    _arrayController->setObjectName(QStringLiteral("arrayController"));
    m_model = new QKArrayControllerModel(_arrayController, this);
    QKArrayControllerModel::Column date;
    date.keyPath = QStringLiteral("date");
    date.title = Localized("Date");
    date.displayFormatter = [](const QVariant &value) { return QVariant(QKDateFormat::shortText(value.toDate())); };
    QKArrayControllerModel::Column direction;
    direction.keyPath = QStringLiteral("direction");
    direction.title = Localized("Direction");
    // Turns the stored number into its title, so 1 shows as "From Cash Register to Bank". A number
    // outside the list, such as 2 or -1, shows as empty text instead of reading past the end.
    direction.displayFormatter = [](const QVariant &value) {
        const QStringList titles = directionTitles();
        const int index = value.toInt();
        return QVariant(index >= 0 && index < titles.size() ? titles.at(index) : QString());
    };
    QKArrayControllerModel::Column amount;
    amount.keyPath = QStringLiteral("amount");
    amount.title = Localized("Amount");
    amount.decimals = 2;
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    QKArrayControllerModel::Column text;
    text.keyPath = QStringLiteral("text");
    text.title = Localized("Text");
    m_model->setColumns({date, direction, amount, text});
}

void QKCashMovementViewController::addMovementsTable(QVBoxLayout *layout, QWidget *view)
{
    _tableView = new QTableView(view);
    QKLayoutBuilder::setUpRowTable(_tableView, QStringLiteral("tableView"));
    // The table only shows and selects; values are changed in the form below it.
    _tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tableView->setMinimumSize(460, 160);
    m_model->attachView(_tableView);
    _tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The last column is the text, which takes the width the other columns leave.
    _tableView->horizontalHeader()->setStretchLastSection(true);
    // A header that takes no clicks leaves the row order to _reload and _createCashMovement.
    _tableView->horizontalHeader()->setSectionsClickable(false);
    layout->addWidget(_tableView, 1);
}

// Binds each field to a property of the selected movement, by way of the array controller's
// "selection" path. The fields need no rebinding when another row is selected or the list is
// reloaded.
void QKCashMovementViewController::addMovementForm(QVBoxLayout *layout, QWidget *view)
{
    // The selected movement's fields.
    QKBindingOptions enabledWithSelection;
    // Meant for a list without a selection, when the fields have no movement to edit.
    enabledWithSelection.conditionallySetsEnabled = true;
    auto *form = new QFormLayout;
    auto *dateField = new QKDateField(view);
    dateField->setObjectName(QStringLiteral("dateField"));
    dateField->setCalendarPopup(true);
    QKBinding::bind(
        dateField, QKBinding::Binding::Value, _arrayController, QStringLiteral("selection.date"), enabledWithSelection);
    form->addRow(Localized("Date:"), dateField);
    auto *directionField = new QComboBox(view);
    directionField->setObjectName(QStringLiteral("directionField"));
    directionField->addItems(directionTitles());
    // Bound by index and not by title, so choosing the second entry stores 1 whatever the
    // interface language.
    QKBinding::bind(directionField, QKBinding::Binding::CurrentIndex, _arrayController,
        QStringLiteral("selection.direction"), enabledWithSelection);
    form->addRow(Localized("Direction:"), directionField);
    auto *amountField = new QLineEdit(view);
    amountField->setObjectName(QStringLiteral("amountField"));
    amountField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A copy of the shared options, so that the two decimals apply to the amount alone.
    QKBindingOptions money = enabledWithSelection;
    money.decimals = 2;
    QKBinding::bind(
        amountField, QKBinding::Binding::Value, _arrayController, QStringLiteral("selection.amount"), money);
    form->addRow(Localized("Amount:"), amountField);
    auto *textField = new QLineEdit(view);
    textField->setObjectName(QStringLiteral("textField"));
    QKBinding::bind(
        textField, QKBinding::Binding::Value, _arrayController, QStringLiteral("selection.text"), enabledWithSelection);
    form->addRow(Localized("Text:"), textField);
    layout->addLayout(form);
}

// Shows the starting bank account in the menu and lists its movements. This relies on loadView
// having made the menu and the array controller.
void QKCashMovementViewController::viewDidLoad()
{
    QKViewController::viewDidLoad();
    QKInterfaceLocalization::localize(view());
    _bankAccountPopUpButton->setSelectedBankAccount(_selectedBankAccount);
    _reload();
}

// Rebuilds the list from the selected bank account, sorts it and selects the first row. Without a
// bank account the list is empty. Pending edits are not committed here, so callers do that first.
void QKCashMovementViewController::_reload()
{
    if (!_arrayController)
        return;
    // Sorted here rather than by the controller, so a movement added later can stand on top
    // whatever its date until the list is rebuilt.
    QList<QKCashMovement *> movements
        = _selectedBankAccount ? _selectedBankAccount->cashMovements() : QList<QKCashMovement *>();
    QKSortDescriptor::sort(movements, m_sortDescriptors);
    _arrayController->setContent(movements);
    // Index 0 exists only in a list that is not empty; otherwise the selection is cleared, so that
    // no movement of the previous list stays in the form.
    if (!_arrayController->arrangedObjects().isEmpty())
        _arrayController->setSelectionIndex(0);
    else
        _arrayController->clearSelection();
}

// Gives true when there is nothing to commit or the commit succeeds. On failure it beeps and gives
// false, and the caller must stop, leaving the user with the value to correct.
bool QKCashMovementViewController::commitPendingEdits()
{
    if (!_arrayController || _arrayController->commitEditing())
        return true;
    QApplication::beep();
    return false;
}

// Switches the list to the bank account chosen in the menu. Choosing the current one again does
// nothing, so the selection and any text being typed stay.
void QKCashMovementViewController::_bankAccountChanged(QObject *)
{
    QKBankAccount *chosen = _bankAccountPopUpButton ? _bankAccountPopUpButton->selectedBankAccount() : nullptr;
    // "None" lists nothing new: the list stays as it is.
    if (!chosen || chosen == _selectedBankAccount)
        return;
    if (!commitPendingEdits()) {
        // The menu already shows the new choice, so it is set back to the account whose movements
        // are still listed.
        _bankAccountPopUpButton->setSelectedBankAccount(_selectedBankAccount);
        return;
    }
    _selectedBankAccount = chosen;
    // Sent after the member is set but before the list is rebuilt: a listener already reads the
    // new account, while the array controller still holds the old movements.
    emit selectedBankAccountChanged();
    _reload();
}

// Adds a movement to the selected bank account and puts it at the top of the list. It needs a bank
// account that is not deleted and that leads to an account, since the movement is created in that
// account; otherwise the user is told to choose one.
void QKCashMovementViewController::_createCashMovement(QObject *)
{
    if (!_selectedBankAccount || _selectedBankAccount->isDeleted() || !account()) {
        QKAlert alert;
        alert.setMessageText(Localized("The cash movement cannot be added."));
        alert.setInformativeText(Localized("Choose the bank account the money goes to or comes from."));
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    // The form still edits the movement selected so far, so its values are committed before the
    // new one enters the list.
    if (!commitPendingEdits())
        return;
    auto *movement = new QKCashMovement(account());
    // Set before the insertion, so the movement already belongs to its bank account when the list
    // takes it in.
    movement->setBankAccount(_selectedBankAccount);
    // Row 0 whatever its date; the next _reload sorts it in among the others.
    _arrayController->insertObject(movement, 0);
}

// Removes the selected movement after asking. With nothing selected it only beeps.
void QKCashMovementViewController::_removeCashMovement(QObject *)
{
    QKCashMovement *movement = selectedCashMovement();
    if (!movement) {
        QApplication::beep();
        return;
    }
    // A value that cannot be committed stops the removal before the question is asked.
    if (!commitPendingEdits())
        return;
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove the selected cash movement?"));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    // Added second, which is why SecondButtonReturn below means Remove. Any other answer keeps the
    // movement, and changing the order of the buttons would swap the meaning.
    QPushButton *remove = alert.addButton(Localized("Remove"));
    QKAlert::setHasDestructiveAction(remove);
    // The answer acts on the movement the question was asked about.
    QPointer<QKCashMovement> captured(movement);
    // The alert runs its own event loop, in which the movement can go away. The guarded pointer is
    // then null, or the movement is marked deleted, and nothing more is done.
    if (alert.runModal() != QKAlert::SecondButtonReturn || !captured || captured->isDeleted())
        return;
    // Read before the movement is detached from its bank account and taken from the list; the
    // deletion below needs it.
    QKManagedObjectContext *context = captured->managedObjectContext();
    captured->setBankAccount(nullptr);
    if (_arrayController)
        _arrayController->removeObject(captured);
    // A movement without a context is only detached and taken off the list. With one it is deleted
    // there too, and an error is shown to the user.
    if (context) {
        if (QKError error = context->deleteObject(captured)) {
            QKAlert failure(error);
            failure.runModal();
        }
    }
}

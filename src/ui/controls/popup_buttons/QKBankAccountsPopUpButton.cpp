/*
 * Fills the pop-up with the bank accounts of the owner's account and translates between its items
 * and QKBankAccount objects. Each account item carries its object, which the selection methods
 * read back through entityOfItem.
 */
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QAction>

QKBankAccountsPopUpButton::QKBankAccountsPopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{ }

QString QKBankAccountsPopUpButton::reloadNotificationName() const
{
    return QKBankAccountsDidChange;
}

QKBankAccount *QKBankAccountsPopUpButton::selectedBankAccount() const
{
    return qobject_cast<QKBankAccount *>(entityOfItem(selectedItem()));
}

void QKBankAccountsPopUpButton::setSelectedBankAccount(QKBankAccount *account)
{
    for (QAction *item : itemArray()) {
        if (item->isSeparator())
            continue;
        auto *listed = qobject_cast<QKBankAccount *>(entityOfItem(item));
        // A null account matches the first item without a bank account: "None" if included, else
        // the placeholder. With neither in the list, the loop ends and the selection is cleared.
        if (account ? listed == account : !listed) {
            selectItem(item);
            return;
        }
    }
    selectItem(nullptr);
}

void QKBankAccountsPopUpButton::reloadItems()
{
    QList<QAction *> items;
    // The flag is read only here, so a change to it shows at the next reload.
    if (m_includesNoneItem) {
        items.append(newItem(Localized("None"), QKValueTransformer::nullObject()));
        items.append(newSeparator());
    }
    QKEntityPopUpButtonOwner *owner = this->owner();
    if (!owner) {
        // These items never reach setItems, so they must be deleted here.
        qDeleteAll(items);
        return;
    }
    QKAccount *account = owner->account();
    QKBank *bank = account ? account->bank() : nullptr;
    const QList<QKBankAccount *> accounts = bank ? bank->bankAccounts() : QList<QKBankAccount *>();
    for (QKBankAccount *bankAccount : accounts)
        items.append(newItem(bankAccount->name(), QVariant::fromValue<QObject *>(bankAccount)));
    if (accounts.isEmpty()) {
        QAction *placeholder = newItem(Localized("No Bank Accounts Set Up"), QVariant());
        placeholder->setEnabled(false);
        items.append(placeholder);
    }
    setItems(items);
}

/*
 * Creates the bank accounts editor from the button alone; no content is looked up first, so
 * createViewController() has no null result.
 */
#include "ui/controls/buttons/selectors/QKBankAccountsEditorButton.h"

#include "ui/controls/buttons/selectors/_QKBankAccountsEditorViewController.h"

QKBankAccountsEditorButton::QKBankAccountsEditorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

void QKBankAccountsEditorButton::callDelegateSelectingItem(const QVariant &) { }

QKViewController *QKBankAccountsEditorButton::createViewController()
{
    return new _QKBankAccountsEditorViewController(this);
}

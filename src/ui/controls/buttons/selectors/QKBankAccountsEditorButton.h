#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Opens the editor of the owner account's bank accounts.
class QKBankAccountsEditorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKBankAccountsEditorButton(QWidget *parent = nullptr);

    // The editor changes the accounts itself and reports no choice.
    void callDelegateSelectingItem(const QVariant &item) override;
    QKViewController *createViewController() override;
};

#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

class QKBankAccount;

// The owner account's bank accounts, optionally after "None" and a separator.
class QKBankAccountsPopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT
    Q_PROPERTY(bool includesNoneItem READ includesNoneItem WRITE setIncludesNoneItem)

public:
    explicit QKBankAccountsPopUpButton(QWidget *parent = nullptr);

    bool includesNoneItem() const { return m_includesNoneItem; }
    void setIncludesNoneItem(bool includes) { m_includesNoneItem = includes; }

    // None for "None", the placeholder and no selection.
    QKBankAccount *selectedBankAccount() const;
    // Null selects the first item that is no bank account; an account not listed leaves
    // nothing selected.
    void setSelectedBankAccount(QKBankAccount *account);

    void reloadItems() override;
    QString reloadNotificationName() const override;

private:
    bool m_includesNoneItem = true;
};

#pragma once

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// A new account in a temporary store, acting as the owner of the controls under test.
class ControlsTestAccount : public QObject, public QKSelectorButtonOwner, public QKEntityPopUpButtonOwner
{
public:
    ControlsTestAccount();
    ~ControlsTestAccount() override;

    QKAccount *account() const override { return m_account; }
    QKManagedObjectContext *context() const { return m_context.get(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> m_context;
    QKAccount *m_account = nullptr;
};

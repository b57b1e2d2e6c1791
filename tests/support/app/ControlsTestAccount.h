#pragma once

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QKSentInvoice;

// A new account in a temporary store, acting as the owner of the controls or modules under
// test.
class ControlsTestAccount : public QObject, public QKSelectorButtonOwner, public QKEntityPopUpButtonOwner
{
public:
    ControlsTestAccount();
    ~ControlsTestAccount() override;

    QKAccount *account() const override { return m_account; }
    QKManagedObjectContext *context() const { return m_context.get(); }
    // A sent invoice in the account's list (not through any module).
    QKSentInvoice *addInvoice(
        const QString &itemID, int year, const QString &text = QString(), const QDate &sentDate = QDate());

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> m_context;
    QKAccount *m_account = nullptr;
};

#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"

class QPushButton;

// The account's identity as printed on its documents, whether it pays VAT and at which rate,
// and its password.
class QKGeneralPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController,
                                              public QKSelectorButtonOwner
{
    Q_OBJECT

public:
    explicit QKGeneralPreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;
    QKAccount *account() const override { return QKAccountBoundPreferencePaneViewController::account(); }

public slots:
    // Asks for the current password (when there is one), then the new one twice. The account
    // keeps only its hash; the pane keeps no password.
    void changePassword(QObject *sender = nullptr);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    void showResult(const QString &message, const QString &informativeText = QString());
    void updatePasswordButton();

    QPushButton *m_passwordButton = nullptr;
};

#pragma once

#include "FimboCore/model/account/QKAccount.h"
#include "QKCore/keyvalue/QKSortDescriptor.h"
#include "QKCoreUI/QKPreferencePaneViewController.h"
#include "QKCoreUI/bindings/QKBinding.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

class QKLocalPreferences;
class QKObjectController;
namespace FimboCore {
class QKPreferences;
}

Q_MOC_INCLUDE("FimboCore/model/preferences/QKLocalPreferences.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")

// The base of every pane of the preferences window: the edited account, and through it the
// account's preferences that the pane's fields bind to. Without an account (none is open, or the
// one in front is locked) the pane shows why, its fields show nothing and take no input.
class QKAccountBoundPreferencePaneViewController : public QKPreferencePaneViewController
{
    Q_OBJECT
    Q_PROPERTY(QKAccount *account READ account WRITE setAccount NOTIFY preferencesChanged)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY preferencesChanged)
    Q_PROPERTY(QKLocalPreferences *localPreferences READ localPreferences NOTIFY preferencesChanged)

public:
    // Why a pane has no account.
    enum class Unavailability { NoAccount, LockedAccount };

    explicit QKAccountBoundPreferencePaneViewController(const QString &nibName, QObject *parent = nullptr);
    ~QKAccountBoundPreferencePaneViewController() override;

    QKAccount *account() const { return m_account; }
    // Commits what is being typed to the account that goes, then announces "preferences" (also
    // when the account stays the same), so that bound fields follow.
    void setAccount(QKAccount *account);
    FimboCore::QKPreferences *preferences() const;
    QKLocalPreferences *localPreferences() const;

    // What the pane says while it has no account; a new pane has none.
    Unavailability unavailability() const { return m_unavailability; }
    void setUnavailability(Unavailability unavailability);
    QString unavailableText() const;
    QLabel *unavailableLabel() const { return m_unavailableLabel; }
    // The pane's own controls (disabled while there is no account).
    QWidget *contentView() const { return m_contentView; }

    // The ordered lists are shown by their "index", ascending.
    static QList<QKSortDescriptor> sortDescriptors();

    // Writes what is still being typed in the pane's fields; false when a field holds text that
    // cannot be stored (it stays marked).
    bool commitEditing();
    void savePreferences() override;

signals:
    void preferencesChanged();

protected:
    QWidget *loadView() final;
    // The pane's own controls, below the unavailability text.
    virtual QWidget *createContentView(QWidget *parent) = 0;
    // After the account changed (lists reload their content here).
    virtual void accountDidChange() { }

    // Binds `widget` to a key path of the pane ("preferences.paysVAT"), registered as an editor
    // of the pane, so that commitEditing() reaches it.
    QKBinding *bind(QWidget *widget, QKBinding::Binding binding, const QString &keyPath,
        const QKBindingOptions &options = QKBindingOptions());
    // The pane's window, for sheets; none while the pane is not shown.
    QWidget *sheetWindow() const;

private:
    void updateAvailability();

    QPointer<QKAccount> m_account;
    Unavailability m_unavailability = Unavailability::NoAccount;
    QKObjectController *m_paneController = nullptr;
    QPointer<QWidget> m_contentView;
    QPointer<QLabel> m_unavailableLabel;
};

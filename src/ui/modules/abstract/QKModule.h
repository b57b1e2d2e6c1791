#pragma once

#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"
#include "ui/modules/abstract/QKModuleClass.h"
#include "ui/views/QKVATHidingViewDelegate.h"
#include "ui/views/QKVATInclusiveTextFieldDelegate.h"
#include "ui/views/toolbar/QKToolbarViewDelegate.h"

#include <QList>
#include <QPointer>

class QKAccount;
class QKModuleDelegate;

// The pane an account window shows beside its module list: a view controller working on one
// account. Subclasses pass their nib name (their own class name unless they name another).
class QKModule : public QKViewController,
                 public QKToolbarViewDelegate,
                 public QKSelectorButtonOwner,
                 public QKVATHidingViewDelegate,
                 public QKVATInclusiveTextFieldDelegate
{
    Q_OBJECT
    Q_PROPERTY(QKAccount *account READ account CONSTANT)
    Q_MOC_INCLUDE("FimboCore/model/account/QKAccount.h")

public:
    QKModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName);
    ~QKModule() override;

    // The twelve module classes, in the order of the module list (defined in the module list's
    // own file, ui/modules/QKModuleList.cpp, so that the base knows no module).
    static const QList<QKModuleClass> &availableModules();
    // The registered class of that name, or an invalid one.
    static QKModuleClass moduleClassNamed(const QString &className);

    QKAccount *account() const override { return m_account; }
    QKModuleDelegate *delegate() const;
    void setDelegate(QKModuleDelegate *delegate);
    // Its content is the entity the module shows now.
    QKObjectController *objectController() const { return m_objectController; }
    void setObjectController(QKObjectController *controller) { m_objectController = controller; }

    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;
    virtual void selectSearchField(QObject *sender);
    // Writes what the user is still typing (in the module's view or a popover of its window)
    // to the entities. False when a field holds text that cannot be stored: it stays marked.
    bool commitEditing();

    // Both follow the account's preference at the moment of asking.
    bool VATHidingViewUserPaysVAT(QKVATHidingView *view) override;
    FimboCore::QKPreferences *vatPreferencesForVATHidingView(QKVATHidingView *view) override;
    bool VATInclusiveTextFieldUserPaysVAT(QKVATInclusiveTextField *field) override;
    FimboCore::QKPreferences *vatPreferencesForVATInclusiveTextField(QKVATInclusiveTextField *field) override;

protected:
    void viewDidLoad() override;

private:
    QKAccount *m_account = nullptr;
    QKModuleDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QPointer<QKObjectController> m_objectController;
};

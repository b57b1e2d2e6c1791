/*
 * Keeps a module's link to its account and delegate, and gathers unsaved typing on request. The
 * delegate is held as a plain pointer beside a guard that notices when a QObject delegate has been
 * destroyed. commitEditing asks controllers, then bindings, then popovers to write their text, and
 * combines their answers into one. The VAT questions are answered from the account at the moment
 * of the call.
 */
#include "ui/modules/abstract/QKModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKController.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/modules/abstract/QKModuleDelegate.h"

QKModule::QKModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName)
    : QKViewController(moduleNibName)
    , m_account(account)
{
    setDelegate(delegate);
}

QKModule::~QKModule() = default;

QKModuleClass QKModule::moduleClassNamed(const QString &className)
{
    // The first match wins; with no match the default value returned has an empty class name, so
    // its isValid() is false.
    for (const QKModuleClass &moduleClass : availableModules()) {
        if (moduleClass.className() == className)
            return moduleClass;
    }
    return {};
}

QKModuleDelegate *QKModule::delegate() const
{
    // A guarded delegate that has since been destroyed reads as null here, while m_delegate itself
    // still holds the old address.
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKModule::setDelegate(QKModuleDelegate *delegate)
{
    m_delegate = delegate;
    // The cast gives null for a delegate that is not a QObject; it is then returned unchecked, so
    // it must outlive the module or be replaced through setDelegate.
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
}

QList<std::shared_ptr<QKToolbarItem>> QKModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    return {};
}

void QKModule::selectSearchField(QObject *) { }

bool QKModule::commitEditing()
{
    // One refusal does not end the loops: the remaining editors still get to write, and the result
    // stays false.
    bool committed = true;
    // The controllers reach their editors, cell editors included; each is asked once.
    QList<QKController *> controllers = findChildren<QKController *>();
    // The object controller need not be a child of the module, so it is added when the search
    // missed it.
    if (m_objectController && !controllers.contains(m_objectController.data()))
        controllers.append(m_objectController.data());
    for (QKController *controller : std::as_const(controllers)) {
        if (!controller->commitEditing())
            committed = false;
    }
    if (!isViewLoaded())
        return committed;
    // Fields bound straight to an entity have no controller; popovers hang from the window.
    QWidget *root = view()->window();
    // The search starts at the window, so bindings outside the module's own view are asked too.
    for (QKBinding *binding : root->findChildren<QKBinding *>()) {
        if (!binding->commitEditing())
            committed = false;
    }
    // An editor popover that writes only as it closes (the price editor) is asked to write now;
    // the module's own popovers belong to it, those of selector buttons to the window.
    QList<QKPopover *> popovers = findChildren<QKPopover *>();
    for (QKPopover *popover : root->findChildren<QKPopover *>()) {
        if (!popovers.contains(popover))
            popovers.append(popover);
    }
    for (QKPopover *popover : std::as_const(popovers)) {
        if (!popover->commitEditing())
            committed = false;
    }
    return committed;
}

bool QKModule::VATHidingViewUserPaysVAT(QKVATHidingView *)
{
    // Without an account the user counts as not paying VAT, and the preferences are null.
    return m_account && m_account->paysVAT();
}

FimboCore::QKPreferences *QKModule::vatPreferencesForVATHidingView(QKVATHidingView *)
{
    return m_account ? m_account->preferences() : nullptr;
}

bool QKModule::VATInclusiveTextFieldUserPaysVAT(QKVATInclusiveTextField *)
{
    return m_account && m_account->paysVAT();
}

FimboCore::QKPreferences *QKModule::vatPreferencesForVATInclusiveTextField(QKVATInclusiveTextField *)
{
    return m_account ? m_account->preferences() : nullptr;
}

void QKModule::viewDidLoad()
{
    QKViewController::viewDidLoad();
    QKInterfaceLocalization::localize(view());
}

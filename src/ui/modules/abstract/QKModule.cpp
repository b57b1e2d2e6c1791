#include "ui/modules/abstract/QKModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKController.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/abstract/QKPlaceholderModule.h"
#include "ui/modules/cashier/QKCashierModule.h"
#include "ui/modules/invoicebook/QKInvoiceBookModule.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/modules/offers/QKJobOffersModule.h"

QKModule::QKModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName)
    : QKViewController(moduleNibName)
    , m_account(account)
{
    setDelegate(delegate);
}

QKModule::~QKModule() = default;

namespace {

// A module class whose instances are `Module`.
template <typename Module> QKModuleClass moduleClass(const QString &className, bool isListBased)
{
    return QKModuleClass(
        className, [] { return Module::moduleName(); }, Module::moduleIconName(), isListBased,
        [](QKAccount *account, QKModuleDelegate *delegate) -> QKModule * { return new Module(account, delegate); });
}

QKModuleClass placeholder(
    const QString &className, std::function<QString()> name, const QString &icon, bool isListBased)
{
    // The module shows the class's name and icon, taken from a copy without a factory: a factory
    // that held its own class value would keep it alive for ever.
    const QKModuleClass shown(className, name, icon, isListBased, {});
    return QKModuleClass(className, std::move(name), icon, isListBased,
        [shown](QKAccount *account, QKModuleDelegate *delegate) -> QKModule * {
            return new QKPlaceholderModule(shown, account, delegate);
        });
}

} // namespace

const QList<QKModuleClass> &QKModule::availableModules()
{
    // Modules whose panes land later are listed with their name and icon and show an empty state.
    static const QList<QKModuleClass> modules = {
        moduleClass<QKSentInvoicesModule>(QStringLiteral("QKSentInvoicesModule"), true),
        moduleClass<QKReceivedInvoicesModule>(QStringLiteral("QKReceivedInvoicesModule"), true),
        moduleClass<QKInvoiceBookModule>(QStringLiteral("QKInvoiceBookModule"), false),
        moduleClass<QKJobOffersModule>(QStringLiteral("QKJobOffersModule"), true),
        placeholder(
            QStringLiteral("QKBankStatementsModule"), [] { return Localized("Bank Statements"); },
            QStringLiteral("BankStatements"), true),
        moduleClass<QKCashierModule>(QStringLiteral("QKCashierModule"), true),
        placeholder(
            QStringLiteral("QKStorageModule"), [] { return Localized("Storage"); }, QStringLiteral("Storage"), true),
        placeholder(
            QStringLiteral("QKInvestmentsModule"), [] { return Localized("Investments"); },
            QStringLiteral("Investments"), true),
        placeholder(
            QStringLiteral("QKDriveBookModule"), [] { return Localized("Journey Log"); }, QStringLiteral("DriveBook"),
            true),
        placeholder(
            QStringLiteral("QKAddressBookModule"), [] { return Localized("Contacts"); }, QStringLiteral("AddressBook"),
            true),
        placeholder(
            QStringLiteral("QKPrintingModule"), [] { return Localized("Printing"); }, QStringLiteral("Printing"),
            false),
        placeholder(
            QStringLiteral("QKPrintEditorModule"), [] { return Localized("Print Editor"); },
            QStringLiteral("PrintEditor"), true),
    };
    return modules;
}

QKModuleClass QKModule::moduleClassNamed(const QString &className)
{
    for (const QKModuleClass &moduleClass : availableModules()) {
        if (moduleClass.className() == className)
            return moduleClass;
    }
    return {};
}

QKModuleDelegate *QKModule::delegate() const
{
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKModule::setDelegate(QKModuleDelegate *delegate)
{
    m_delegate = delegate;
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
    bool committed = true;
    // The controllers reach their editors, cell editors included; each is asked once.
    QList<QKController *> controllers = findChildren<QKController *>();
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

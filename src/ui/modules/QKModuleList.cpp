// The module list: the module classes an account window offers, in the order of its list.
//
// Adding a module:
//  1. Give it its own room, src/ui/modules/<module>/, with the module class in
//     Q<Name>Module.h/.cpp. A list module derives from QKTypedListModule<Entity> (or from it over a
//     shared base such as QKInvoicesBaseModule) and answers the entity-typed hooks; any module has
//     a constructor (QKAccount *, QKModuleDelegate *) and static moduleName() and moduleIconName().
//  2. Replace its placeholder entry below with `QKModuleClass::of<TheModule>()` and include its
//     header here. Its class name, nib name and whether it is list-based come from the class.
// Its tests go under tests/src/ui/modules/<module>/; its texts into its own catalogue,
// resources/translations/cs/<Module>.ts.

#include "QKCore/Localized.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKModuleClass.h"
#include "ui/modules/bank/QKBankStatementsModule.h"
#include "ui/modules/cashier/QKCashierModule.h"
#include "ui/modules/contacts/QKAddressBookModule.h"
#include "ui/modules/drivebook/QKDriveBookModule.h"
#include "ui/modules/investments/QKInvestmentsModule.h"
#include "ui/modules/invoicebook/QKInvoiceBookModule.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/modules/offers/QKJobOffersModule.h"
#include "ui/modules/printeditor/QKPrintEditorModule.h"
#include "ui/modules/printing/QKPrintingModule.h"
#include "ui/modules/storage/QKStorageModule.h"

const QList<QKModuleClass> &QKModule::availableModules()
{
    static const QList<QKModuleClass> modules = {
        QKModuleClass::of<QKSentInvoicesModule>(),
        QKModuleClass::of<QKReceivedInvoicesModule>(),
        QKModuleClass::of<QKInvoiceBookModule>(),
        QKModuleClass::of<QKJobOffersModule>(),
        QKModuleClass::of<QKBankStatementsModule>(),
        QKModuleClass::of<QKCashierModule>(),
        QKModuleClass::of<QKStorageModule>(),
        QKModuleClass::of<QKInvestmentsModule>(),
        QKModuleClass::of<QKDriveBookModule>(),
        QKModuleClass::of<QKAddressBookModule>(),
        QKModuleClass::of<QKPrintingModule>(),
        QKModuleClass::of<QKPrintEditorModule>(),
    };
    return modules;
}

#include "ui/tableview/columns/QKVATDependingColumn.h"

#include "FimboCore/model/preferences/QKPreferences.h"
#include "ui/tableview/QKModuleTableView.h"

void QKVATDependingColumn::vatPreferencesDidChange(FimboCore::QKPreferences *preferences)
{
    if (moduleTableView())
        moduleTableView()->setColumnHidden(column(), !preferences->paysVAT());
}

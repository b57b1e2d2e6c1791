/*
 * Switches the header between two localized titles by `paysVAT`; the column stays visible either
 * way.
 */
#include "ui/tableview/columns/QKVATExclusiveColumn.h"

#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"

void QKVATExclusiveColumn::vatPreferencesDidChange(FimboCore::QKPreferences *preferences)
{
    setHeaderTitle(preferences->paysVAT() ? Localized("VAT Excl") : Localized("Total"));
}

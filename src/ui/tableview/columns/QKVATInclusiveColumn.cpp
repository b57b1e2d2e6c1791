/*
 * Only the header text depends on `paysVAT`; non-payers read the same "Total" as in the exclusive
 * column.
 */
#include "ui/tableview/columns/QKVATInclusiveColumn.h"

#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"

void QKVATInclusiveColumn::vatPreferencesDidChange(FimboCore::QKPreferences *preferences)
{
    setHeaderTitle(preferences->paysVAT() ? Localized("VAT Incl") : Localized("Total"));
}

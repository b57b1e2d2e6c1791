/*
 * Turns the `paysVAT` flag into visibility, inverted because the view takes a hidden flag.
 */
#include "ui/tableview/columns/QKVATDependingColumn.h"

#include "FimboCore/model/preferences/QKPreferences.h"

void QKVATDependingColumn::vatPreferencesDidChange(FimboCore::QKPreferences *preferences)
{
    setColumnHidden(!preferences->paysVAT());
}

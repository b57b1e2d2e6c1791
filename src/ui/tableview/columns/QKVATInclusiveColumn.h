#pragma once

#include "ui/tableview/columns/QKVATPreferencesObservingColumn.h"

// "VAT Incl" for a VAT payer, "Total" otherwise.
class QKVATInclusiveColumn : public QKVATPreferencesObservingColumn
{
    Q_OBJECT

public:
    using QKVATPreferencesObservingColumn::QKVATPreferencesObservingColumn;

protected:
    void vatPreferencesDidChange(FimboCore::QKPreferences *preferences) override;
};

#pragma once

#include "ui/tableview/columns/QKVATPreferencesObservingColumn.h"

// "VAT Excl" for a VAT payer, "Total" otherwise.
class QKVATExclusiveColumn : public QKVATPreferencesObservingColumn
{
    Q_OBJECT

public:
    using QKVATPreferencesObservingColumn::QKVATPreferencesObservingColumn;

protected:
    void vatPreferencesDidChange(FimboCore::QKPreferences *preferences) override;
};

#pragma once

#include "ui/tableview/columns/QKVATPreferencesObservingColumn.h"

// Shown only for an account that pays VAT.
class QKVATDependingColumn : public QKVATPreferencesObservingColumn
{
    Q_OBJECT

public:
    using QKVATPreferencesObservingColumn::QKVATPreferencesObservingColumn;

protected:
    void vatPreferencesDidChange(FimboCore::QKPreferences *preferences) override;
};

#pragma once

#include "ui/tableview/QKModuleTableView.h"

#include <QObject>
#include <QPointer>

namespace FimboCore {
class QKPreferences;
}

// A column of a module table that follows the account's VAT settings. It watches both
// `paysVAT` and `vatPercentage`, so either change re-applies it at once.
class QKVATPreferencesObservingColumn : public QObject
{
    Q_OBJECT

public:
    QKVATPreferencesObservingColumn(QKModuleTableView *tableView, int column);
    ~QKVATPreferencesObservingColumn() override;

    QKModuleTableView *moduleTableView() const { return m_tableView; }
    int column() const { return m_column; }

    // Applies the preferences once and starts following them; a table without a module or an
    // account without preferences leaves the column as it is.
    void awakeFromNib();

protected:
    virtual void vatPreferencesDidChange(FimboCore::QKPreferences *preferences);
    void setHeaderTitle(const QString &title);

private:
    FimboCore::QKPreferences *currentPreferences() const;
    void preferencesChanged();

    QPointer<QKModuleTableView> m_tableView;
    int m_column;
    QList<QMetaObject::Connection> m_observation;
};

#pragma once

#include "ui/tableview/QKModuleConnectableTableViewSubclass.h"

#include <QAbstractItemView>

#include <QObject>
#include <QPointer>

namespace FimboCore {
class QKPreferences;
}

// A column of a module table or outline (a module-connectable view) that follows the account's
// VAT settings. It watches both `paysVAT` and `vatPercentage`, so either change re-applies it
// at once.
class QKVATPreferencesObservingColumn : public QObject
{
    Q_OBJECT

public:
    QKVATPreferencesObservingColumn(QAbstractItemView *tableView, int column);
    ~QKVATPreferencesObservingColumn() override;

    QAbstractItemView *tableView() const { return m_tableView; }
    int column() const { return m_column; }

    // Applies the preferences once and starts following them; a table without a module or an
    // account without preferences leaves the column as it is, and so does a table that is no
    // module table or outline (a wiring error, logged).
    void awakeFromNib();

protected:
    // Applies the preferences to the column; each concrete column says how.
    virtual void vatPreferencesDidChange(FimboCore::QKPreferences *preferences) = 0;
    void setHeaderTitle(const QString &title);
    void setColumnHidden(bool hidden);

private:
    FimboCore::QKPreferences *currentPreferences() const;
    void preferencesChanged();

    QPointer<QAbstractItemView> m_tableView;
    int m_column;
    QList<QMetaObject::Connection> m_observation;
};

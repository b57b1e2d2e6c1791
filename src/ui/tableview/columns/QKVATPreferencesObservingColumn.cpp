/*
 * Ties one column of a view to the VAT settings of the account behind the view's module.
 * awakeFromNib() applies the preferences once and connects their two change signals to
 * preferencesChanged(), which looks the account up again and calls the subclass's
 * vatPreferencesDidChange(). Subclasses answer through setHeaderTitle() or setColumnHidden(). The
 * view must have its module before awakeFromNib() runs, since nothing here retries later.
 */
#include "ui/tableview/columns/QKVATPreferencesObservingColumn.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/QKSoftAssert.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/tableview/QKModuleConnectableTableViewSubclass.h"

#include <QTableView>
#include <QTreeView>

// The view is also the QObject parent, so it deletes the column with itself.
QKVATPreferencesObservingColumn::QKVATPreferencesObservingColumn(QAbstractItemView *tableView, int column)
    : QObject(tableView)
    , m_tableView(tableView)
    , m_column(column)
{ }

QKVATPreferencesObservingColumn::~QKVATPreferencesObservingColumn()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_observation))
        disconnect(connection);
}

FimboCore::QKPreferences *QKVATPreferencesObservingColumn::currentPreferences() const
{
    // The cross-cast works because module views inherit both a Qt view class and this interface; a
    // plain table gives null.
    auto *connectable = dynamic_cast<QKModuleConnectableTableViewSubclass *>(m_tableView.data());
    QKModule *module = connectable ? connectable->module() : nullptr;
    if (!module || !module->account())
        return nullptr;
    return module->account()->preferences();
}

void QKVATPreferencesObservingColumn::awakeFromNib()
{
    // A VAT column needs a module table or outline to find its account.
    if (!QK_SOFT_ASSERT(dynamic_cast<QKModuleConnectableTableViewSubclass *>(m_tableView.data())))
        return;
    FimboCore::QKPreferences *preferences = currentPreferences();
    if (!preferences)
        return;
    vatPreferencesDidChange(preferences);
    // Dropping the old connections keeps a second call from running preferencesChanged() twice per
    // change.
    for (const QMetaObject::Connection &connection : std::as_const(m_observation))
        disconnect(connection);
    m_observation = {
        connect(preferences, &FimboCore::QKPreferences::vatPercentageChanged, this,
            &QKVATPreferencesObservingColumn::preferencesChanged),
        connect(preferences, &FimboCore::QKPreferences::paysVATChanged, this,
            &QKVATPreferencesObservingColumn::preferencesChanged),
    };
}

void QKVATPreferencesObservingColumn::preferencesChanged()
{
    if (FimboCore::QKPreferences *preferences = currentPreferences())
        vatPreferencesDidChange(preferences);
}

void QKVATPreferencesObservingColumn::setHeaderTitle(const QString &title)
{
    // Without a model the title is dropped, not kept for later, so the model has to be attached
    // first.
    if (m_tableView && m_tableView->model())
        m_tableView->model()->setHeaderData(m_column, Qt::Horizontal, title, Qt::DisplayRole);
}

void QKVATPreferencesObservingColumn::setColumnHidden(bool hidden)
{
    // QAbstractItemView has no setColumnHidden(); the table and the tree each bring their own.
    if (auto *table = qobject_cast<QTableView *>(m_tableView))
        table->setColumnHidden(m_column, hidden);
    else if (auto *outline = qobject_cast<QTreeView *>(m_tableView))
        outline->setColumnHidden(m_column, hidden);
}

#pragma once

#include "ui/modules/abstract/QKModule.h"
#include "ui/tableview/QKModuleConnectableTableViewSubclass.h"

#include <QPointer>
#include <QTreeView>

// An outline of a module's view that knows its module, as QKModuleTableView does.
class QKModuleOutlineView : public QTreeView, public QKModuleConnectableTableViewSubclass
{
    Q_OBJECT

public:
    explicit QKModuleOutlineView(QWidget *parent = nullptr)
        : QTreeView(parent)
    { }

    QKModule *module() const override { return m_module; }
    void setModule(QKModule *module) { m_module = module; }

private:
    QPointer<QKModule> m_module;
};

#pragma once

#include "ui/modules/abstract/QKModule.h"
#include "ui/tableview/QKModuleConnectableTableViewSubclass.h"

#include <QPointer>
#include <QTableView>

// A table of a module's view that knows its module, so that its columns reach the account.
class QKModuleTableView : public QTableView, public QKModuleConnectableTableViewSubclass
{
    Q_OBJECT

public:
    explicit QKModuleTableView(QWidget *parent = nullptr)
        : QTableView(parent)
    { }

    QKModule *module() const override { return m_module; }
    void setModule(QKModule *module) { m_module = module; }

private:
    QPointer<QKModule> m_module;
};

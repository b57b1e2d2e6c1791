#pragma once

#include "ui/modules/abstract/QKModule.h"

// A registered module whose own pane is not built yet: it says so instead of pretending.
class QKPlaceholderModule : public QKModule
{
    Q_OBJECT

public:
    QKPlaceholderModule(const QKModuleClass &moduleClass, QKAccount *account, QKModuleDelegate *delegate);

    QString moduleName() const override { return m_moduleClass.moduleName(); }
    QString moduleIconName() const override { return m_moduleClass.moduleIconName(); }

protected:
    QWidget *loadView() override;

private:
    QKModuleClass m_moduleClass;
};

#pragma once

#include "ui/modules/abstract/QKModule.h"

// A registered module whose own pane is not built yet: it says so instead of pretending.
class QKPlaceholderModule : public QKModule
{
    Q_OBJECT

public:
    QKPlaceholderModule(const QKModuleClass &moduleClass, QKAccount *account, QKModuleDelegate *delegate);

protected:
    QWidget *loadView() override;

private:
    QKModuleClass m_moduleClass;
};

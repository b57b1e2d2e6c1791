#pragma once

#include "QKCoreUI/QKApplication.h"

#include <QUrl>

// The application object of Fimbo.
class QKFimboApplication : public QKApplication
{
    Q_OBJECT

public:
    QKFimboApplication(int &argc, char **argv);
    ~QKFimboApplication() override;

    // The user manual's address (setting "QKUserManualURL").
    static QUrl userManualURL();

public slots:
    void showHelp(QObject *sender = nullptr);
};

#pragma once

#include "QKCoreUI/ZVUpdateProvider.h"

#include <QObject>

// The updater. On Linux the package manager updates the program, so this provider never
// downloads or runs anything: it reports no update in progress, and checking for updates
// tells the user where updates come from.
class JQUpdateProvider : public QObject, public ZVUpdateProvider
{
    Q_OBJECT

public:
    static JQUpdateProvider &shared();

    // Shows an alert naming the installed version and the package manager.
    void checkForUpdates(QObject *sender) override;
    bool isCurrentlyDownloadingOrInstallingUpdate() const override { return false; }

public slots:
    void checkForUpdatesAction(QObject *sender) { checkForUpdates(sender); }

private:
    JQUpdateProvider();
};

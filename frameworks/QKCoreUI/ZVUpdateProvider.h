#pragma once

class QObject;

// What the support dialog and the quit decision ask of the program's updater.
class ZVUpdateProvider
{
public:
    virtual ~ZVUpdateProvider() = default;
    virtual void checkForUpdates(QObject *sender) = 0;
    virtual bool isCurrentlyDownloadingOrInstallingUpdate() const = 0;
};

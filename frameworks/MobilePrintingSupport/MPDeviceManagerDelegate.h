#pragma once

class MPDeviceManager;
class MPPeripheral;
class QKError;

// Told of each device found while discovery runs, and of a discovery that cannot run.
class MPDeviceManagerDelegate
{
public:
    virtual ~MPDeviceManagerDelegate() = default;
    virtual void deviceManagerDidDiscoverPotentialPrinter(MPDeviceManager *manager, MPPeripheral *peripheral) = 0;
    // No printer can appear: no adapter, the adapter turned off, or the search failed. Discovery
    // has stopped.
    virtual void deviceManagerDidFailDiscovery(MPDeviceManager *manager, const QKError &error)
    {
        (void)manager;
        (void)error;
    }
};

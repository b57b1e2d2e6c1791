#pragma once

class MPDeviceManager;
class MPPeripheral;

// Told of each device found while discovery runs.
class MPDeviceManagerDelegate
{
public:
    virtual ~MPDeviceManagerDelegate() = default;
    virtual void deviceManagerDidDiscoverPotentialPrinter(MPDeviceManager *manager, MPPeripheral *peripheral) = 0;
};

#pragma once

#include "MobilePrintingSupport/MPDeviceManager.h"

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QPointer>

class QBluetoothDeviceDiscoveryAgent;

// The device layer on Qt Bluetooth: Low Energy and classic devices are discovered together;
// a classic printer is reached over its RFCOMM serial port, a Low Energy one over its first
// writable characteristic.
class MPBluetoothDeviceManager : public MPDeviceManager
{
    Q_OBJECT

public:
    explicit MPBluetoothDeviceManager(QObject *parent = nullptr);
    ~MPBluetoothDeviceManager() override;

    void startDiscovery() override;
    void stopDiscovery() override;
    bool isDiscovering() const override { return m_discovering; }

protected:
    void openTransport(MPPeripheral *peripheral) override;
    void cancelTransport(MPPeripheral *peripheral) override;

private:
    void deviceDiscovered(const QBluetoothDeviceInfo &info);
    static bool mayBePrinter(const QBluetoothDeviceInfo &info);

    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    // One peripheral per device address, so a renamed device updates the row it has.
    QHash<QString, MPPeripheral *> m_peripherals;
    QHash<const MPPeripheral *, QBluetoothDeviceInfo> m_infos;
    QHash<const MPPeripheral *, QPointer<QObject>> m_opening;
    bool m_discovering = false;
};

#pragma once

#include "MobilePrintingSupport/MPTransport.h"

#include <QBluetoothDeviceInfo>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>
#include <QPointer>
#include <QTimer>

#include <memory>

class QLowEnergyController;

// A Low Energy printer: the first characteristic that takes writes, found among the device's
// services. Writes with response wait for the device's acknowledgement; writes without one are
// paced, as such printers drop data that comes faster than they print.
class MPLowEnergyTransport : public MPTransport
{
    Q_OBJECT

public:
    explicit MPLowEnergyTransport(const QBluetoothDeviceInfo &info, QObject *parent = nullptr);
    ~MPLowEnergyTransport() override;

    void open();

    int maximumChunkSize() const override;
    void writeChunk(const QByteArray &chunk) override;
    bool isOpen() const override { return m_open; }
    void close() override;

signals:
    void opened();

private:
    void servicesDiscovered();
    void serviceStateChanged(QLowEnergyService *service, QLowEnergyService::ServiceState state);
    void failOpening(const QString &reason);

    QBluetoothDeviceInfo m_info;
    QPointer<QLowEnergyController> m_controller;
    QList<QLowEnergyService *> m_services;
    int m_servicesPending = 0;
    QPointer<QLowEnergyService> m_service;
    QLowEnergyCharacteristic m_characteristic;
    bool m_withResponse = true;
    QTimer m_pace;
    bool m_open = false;
    bool m_opening = false;
};

/*
 * Opens a link in stages, each started by a controller or service signal: connect, list the
 * services, read the details of each, then settle on a characteristic and emit opened(). m_opening
 * and m_open record the stage, and the handlers check them to choose between failed() and
 * disconnected() or to stay silent. Once open, writeChunk() sends one chunk, and chunkWritten()
 * asks for the next, either on the device's acknowledgement or when the m_pace timer runs out.
 */
#include "MobilePrintingSupport/MPLowEnergyTransport.h"

#include "QKCore/Localized.h"

#include <QLowEnergyController>

#include <algorithm>

MPLowEnergyTransport::MPLowEnergyTransport(const QBluetoothDeviceInfo &info, QObject *parent)
    : MPTransport(parent)
    , m_info(info)
{
    // Stands in for the acknowledgement that a write without response never gets. At 30 ms a
    // chunk, chunks of 180 bytes give at most about 6000 bytes a second.
    m_pace.setSingleShot(true);
    m_pace.setInterval(30);
    connect(&m_pace, &QTimer::timeout, this, &MPTransport::chunkWritten);
}

MPLowEnergyTransport::~MPLowEnergyTransport()
{
    close();
}

void MPLowEnergyTransport::open()
{
    m_opening = true;
    m_controller = QLowEnergyController::createCentral(m_info, this);
    connect(m_controller, &QLowEnergyController::connected, m_controller, &QLowEnergyController::discoverServices);
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, &MPLowEnergyTransport::servicesDiscovered);
    connect(m_controller, &QLowEnergyController::errorOccurred, this, [this](QLowEnergyController::Error) {
        const QString reason = m_controller ? m_controller->errorString() : QString();
        if (m_opening)
            failOpening(reason);
        else if (m_open) {
            // Cleared before the signal, so a disconnected signal from the controller that follows
            // the error is not reported a second time.
            m_open = false;
            emit disconnected();
        }
    });
    connect(m_controller, &QLowEnergyController::disconnected, this, [this] {
        if (m_opening) {
            failOpening(Localized("The printer closed the connection."));
        } else if (m_open) {
            m_open = false;
            m_pace.stop();
            emit disconnected();
        }
    });
    m_controller->connectToDevice();
}

void MPLowEnergyTransport::servicesDiscovered()
{
    if (!m_opening || !m_controller)
        return;
    const QList<QBluetoothUuid> uuids = m_controller->services();
    for (const QBluetoothUuid &uuid : uuids) {
        QLowEnergyService *service = m_controller->createServiceObject(uuid, this);
        if (!service)
            continue;
        m_services.append(service);
        connect(service, &QLowEnergyService::stateChanged, this,
            [this, service](QLowEnergyService::ServiceState state) { serviceStateChanged(service, state); });
        connect(service, &QLowEnergyService::errorOccurred, this, [this, service](QLowEnergyService::ServiceError) {
            // Errors while the details are still being read are passed over here: no service has
            // been chosen yet, and another may still prove writable.
            if (service == m_service && m_open)
                emit failed(Localized("The printer refused the data."));
        });
        ++m_servicesPending;
    }
    if (m_servicesPending == 0) {
        failOpening(Localized("The device offers nothing to print to."));
        return;
    }
    // Started only after all services are counted. If each were started as it was added, an early
    // answer could bring the count to zero while others were still to be asked.
    for (QLowEnergyService *service : std::as_const(m_services))
        service->discoverDetails();
}

void MPLowEnergyTransport::serviceStateChanged(QLowEnergyService *service, QLowEnergyService::ServiceState state)
{
    // The first match clears m_opening, so services that answer later cannot replace the chosen
    // one.
    if (!m_opening || state != QLowEnergyService::RemoteServiceDiscovered)
        return;
    --m_servicesPending;
    const QList<QLowEnergyCharacteristic> characteristics = service->characteristics();
    for (const QLowEnergyCharacteristic &characteristic : characteristics) {
        const auto properties = characteristic.properties();
        const bool write = properties & QLowEnergyCharacteristic::Write;
        const bool writeNoResponse = properties & QLowEnergyCharacteristic::WriteNoResponse;
        if (!write && !writeNoResponse)
            continue;
        m_service = service;
        m_characteristic = characteristic;
        // A characteristic that offers both kinds of write is used with response, so the device
        // itself sets the speed.
        m_withResponse = write;
        connect(service, &QLowEnergyService::characteristicWritten, this,
            [this](const QLowEnergyCharacteristic &written, const QByteArray &) {
                if (m_withResponse && written == m_characteristic)
                    emit chunkWritten();
            });
        // The flags and the characteristic are set before opened() is emitted, as a listener may
        // write at once.
        m_opening = false;
        m_open = true;
        emit opened();
        return;
    }
    // With three services and nothing writable, the count goes 3, 2, 1, 0 and only the last answer
    // fails the opening.
    if (m_servicesPending == 0)
        failOpening(Localized("The device offers nothing to print to."));
}

void MPLowEnergyTransport::failOpening(const QString &reason)
{
    if (!m_opening)
        return;
    m_opening = false;
    emit failed(reason);
}

int MPLowEnergyTransport::maximumChunkSize() const
{
    // The attribute protocol's header takes three bytes of each packet.
    const int mtu = m_controller ? m_controller->mtu() : -1;
    // An MTU of 23 gives 20 bytes, and 185 gives 182, cut to 180. An unknown MTU (-1) falls back
    // to 20, which fits the smallest MTU the protocol allows.
    return mtu > 3 ? std::min(mtu - 3, 180) : 20;
}

void MPLowEnergyTransport::writeChunk(const QByteArray &chunk)
{
    if (!m_open || !m_service) {
        emit disconnected();
        return;
    }
    m_service->writeCharacteristic(m_characteristic, chunk,
        m_withResponse ? QLowEnergyService::WriteWithResponse : QLowEnergyService::WriteWithoutResponse);
    if (!m_withResponse)
        m_pace.start();
}

void MPLowEnergyTransport::close()
{
    m_open = false;
    m_opening = false;
    m_pace.stop();
    if (m_controller) {
        // Signals are cut before the link is dropped, so a deliberate close is not reported as a
        // disconnection.
        m_controller->disconnect(this);
        m_controller->disconnectFromDevice();
    }
}

/*
 * Finds printers over Bluetooth and opens the connection to the one chosen. Scan results pass a
 * filter on the device class, become one MPPeripheral per address and are reported through the
 * base class; the device information is kept beside each, since openTransport needs it to connect.
 * m_discovering holds what the caller wants, not whether the agent is scanning: it stays set while
 * a connection attempt pauses the scan, and the handlers restart the scan by it.
 */
#include "MobilePrintingSupport/MPBluetoothDeviceManager.h"

#include "MobilePrintingSupport/MPLowEnergyTransport.h"
#include "MobilePrintingSupport/MPPeripheral.h"
#include "MobilePrintingSupport/MPPrinter.h"
#include "MobilePrintingSupport/MPRfcommTransport.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QTimer>

MPBluetoothDeviceManager::MPBluetoothDeviceManager(QObject *parent)
    : MPDeviceManager(parent)
{ }

// Transports in m_opening were made without a parent, so the manager owns them until onOpened
// hands them over, and deletes them here. Entries whose transport has already gone hold null,
// which delete ignores.
MPBluetoothDeviceManager::~MPBluetoothDeviceManager()
{
    stopDiscovery();
    for (const QPointer<QObject> &transport : std::as_const(m_opening))
        delete transport.data();
}

void MPBluetoothDeviceManager::startDiscovery()
{
    if (m_discovering)
        return;
    // Without an adapter the agent would wait for ever; the caller is told at once (a turn later,
    // so that a caller starting discovery while it sets up is ready for the answer).
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        // m_discovering is still false on this path, so a later call looks for an adapter again.
        // With this object as its context, the timer drops the report if the manager is gone by
        // then.
        QTimer::singleShot(0, this, [this] {
            reportDiscoveryFailure(QKError(MPPrinter::errorDomain(), MPPrinter::NoAdapter,
                Localized("No Bluetooth adapter was found."),
                Localized("Receipt printers are reached over Bluetooth. Connect a Bluetooth adapter, then open this "
                          "window again.")));
        });
        return;
    }
    m_discovering = true;
    // The agent is made once and reused, so its signals are connected only once however often
    // discovery starts.
    if (!m_agent) {
        m_agent = new QBluetoothDeviceDiscoveryAgent(this);
        // Low Energy scanning runs until it is stopped.
        m_agent->setLowEnergyDiscoveryTimeout(0);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &MPBluetoothDeviceManager::deviceDiscovered);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) { deviceDiscovered(info); });
        // The classic inquiry ends by itself; it starts again while the list is shown.
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] {
            if (m_discovering)
                m_agent->start(QBluetoothDeviceDiscoveryAgent::supportedDiscoveryMethods());
        });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error error) {
                QK_LOG(QStringLiteral("Bluetooth discovery failed: ") + m_agent->errorString());
                // Cleared before the report, so that a listener may call startDiscovery again from
                // it and is not turned away.
                m_discovering = false;
                switch (error) {
                case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
                    reportDiscoveryFailure(QKError(MPPrinter::errorDomain(), MPPrinter::NoAdapter,
                        Localized("No Bluetooth adapter was found."), m_agent->errorString()));
                    break;
                case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
                    reportDiscoveryFailure(
                        QKError(MPPrinter::errorDomain(), MPPrinter::AdapterOff, Localized("Bluetooth is turned off."),
                            Localized("Turn Bluetooth on, then open this window again.")));
                    break;
                default:
                    reportDiscoveryFailure(QKError(MPPrinter::errorDomain(), MPPrinter::DiscoveryFailed,
                        Localized("Printers nearby cannot be searched for."), m_agent->errorString()));
                    break;
                }
            });
    }
    m_agent->start(QBluetoothDeviceDiscoveryAgent::supportedDiscoveryMethods());
}

void MPBluetoothDeviceManager::stopDiscovery()
{
    // Cleared before the agent stops, or the finished handler could start the scan again.
    m_discovering = false;
    if (m_agent && m_agent->isActive())
        m_agent->stop();
}

bool MPBluetoothDeviceManager::mayBePrinter(const QBluetoothDeviceInfo &info)
{
    // Receipt printers announce themselves as imaging devices or not at all; phones, computers,
    // headsets, keyboards and the like are left out.
    switch (info.majorDeviceClass()) {
    case QBluetoothDeviceInfo::ImagingDevice:
    case QBluetoothDeviceInfo::UncategorizedDevice:
    case QBluetoothDeviceInfo::MiscellaneousDevice:
        return true;
    default:
        return false;
    }
}

void MPBluetoothDeviceManager::deviceDiscovered(const QBluetoothDeviceInfo &info)
{
    if (!info.isValid() || !mayBePrinter(info))
        return;
    // Apple systems hide the Bluetooth address and give a UUID instead, which then serves as the
    // key.
    const QString address = info.address().isNull() ? info.deviceUuid().toString() : info.address().toString();
    if (MPPeripheral *known = m_peripherals.value(address)) {
        // A device seen again refreshes its information but is not reported twice. An empty name
        // does not replace one already known.
        m_infos.insert(known, info);
        if (!info.name().isEmpty())
            known->setName(info.name());
        return;
    }
    // A device that offers both radios counts as classic and is reached over RFCOMM; only one that
    // announces Low Energy alone gets true.
    const bool lowEnergyOnly = (info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)
        && !(info.coreConfigurations() & QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    auto *peripheral = new MPPeripheral(address, info.name(), lowEnergyOnly, this);
    // Both maps are filled before the report, so that a listener may open the printer at once and
    // openTransport finds it.
    m_peripherals.insert(address, peripheral);
    m_infos.insert(peripheral, info);
    reportPotentialPrinter(peripheral);
}

void MPBluetoothDeviceManager::openTransport(MPPeripheral *peripheral)
{
    const auto info = m_infos.constFind(peripheral);
    if (info == m_infos.constEnd()) {
        transportDidFail(peripheral,
            QKError(MPPrinter::errorDomain(), MPPrinter::ConnectionFailed, Localized("The printer was not found.")));
        return;
    }
    // Scanning slows a connection down and disturbs many adapters.
    if (m_agent && m_agent->isActive())
        m_agent->stop();
    auto onOpened = [this, peripheral](MPTransport *transport) {
        // Taken out first: the receiver is about to own the transport, and the destructor must not
        // delete it as well. The disconnect then keeps a later failure from being reported as a
        // failed opening.
        m_opening.remove(peripheral);
        transport->disconnect(this);
        transportDidOpen(peripheral, std::unique_ptr<MPTransport>(transport));
        if (m_discovering)
            m_agent->start(QBluetoothDeviceDiscoveryAgent::supportedDiscoveryMethods());
    };
    auto onFailed = [this, peripheral](MPTransport *transport, const QString &reason) {
        m_opening.remove(peripheral);
        // Deleted later, because this runs inside a signal of the transport itself.
        transport->deleteLater();
        transportDidFail(peripheral,
            QKError(MPPrinter::errorDomain(), MPPrinter::ConnectionFailed,
                Localized("Could not connect to the printer."), reason));
        if (m_discovering)
            m_agent->start(QBluetoothDeviceDiscoveryAgent::supportedDiscoveryMethods());
    };
    if (peripheral->isLowEnergy()) {
        auto *transport = new MPLowEnergyTransport(*info);
        // Entered in m_opening and connected before open(), so that an answer given at once is not
        // missed.
        m_opening.insert(peripheral, transport);
        connect(transport, &MPLowEnergyTransport::opened, this, [transport, onOpened] { onOpened(transport); });
        connect(transport, &MPTransport::failed, this,
            [transport, onFailed](const QString &reason) { onFailed(transport, reason); });
        transport->open();
    } else {
        auto *transport = new MPRfcommTransport(info->address());
        m_opening.insert(peripheral, transport);
        connect(transport, &MPRfcommTransport::opened, this, [transport, onOpened] { onOpened(transport); });
        connect(transport, &MPTransport::failed, this,
            [transport, onFailed](const QString &reason) { onFailed(transport, reason); });
        transport->open();
    }
}

void MPBluetoothDeviceManager::cancelTransport(MPPeripheral *peripheral)
{
    // An unknown peripheral yields a null pointer and nothing happens. A pending attempt is
    // dropped without a report from here.
    if (QPointer<QObject> transport = m_opening.take(peripheral))
        transport->deleteLater();
}

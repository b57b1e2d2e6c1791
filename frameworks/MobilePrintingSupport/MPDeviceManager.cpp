/*
 * Keeps a table of connection attempts keyed by peripheral, each with its completion and a
 * one-shot timer. connectToPeripheral() adds the entry and calls the subclass's openTransport();
 * after that transportDidOpen(), transportDidFail() and the timer compete to answer. All three go
 * through takePending(), which removes the entry, so the first to come wins and the others find
 * nothing. Discovery results go straight to the delegate, if there still is one.
 */
#include "MobilePrintingSupport/MPDeviceManager.h"

#include "MobilePrintingSupport/MPBluetoothDeviceManager.h"
#include "MobilePrintingSupport/MPDeviceManagerDelegate.h"
#include "MobilePrintingSupport/MPPeripheral.h"
#include "MobilePrintingSupport/MPPrinter.h"
#include "MobilePrintingSupport/MPTransport.h"
#include "QKCore/Localized.h"

#include <QTimer>

namespace {

// Built on first use, so it exists whenever create() or setFactory() runs, even during static
// initialisation elsewhere.
MPDeviceManager::Factory &factory()
{
    static MPDeviceManager::Factory instance;
    return instance;
}

} // namespace

MPDeviceManager::MPDeviceManager(QObject *parent)
    : QObject(parent)
{ }

MPDeviceManager::~MPDeviceManager()
{
    // Whoever waited goes with the manager's owner: nobody is called back.
    for (const Pending &pending : std::as_const(m_pending))
        delete pending.timer;
    m_pending.clear();
}

std::unique_ptr<MPDeviceManager> MPDeviceManager::create()
{
    if (factory())
        return factory()();
    return std::make_unique<MPBluetoothDeviceManager>();
}

void MPDeviceManager::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}

MPDeviceManagerDelegate *MPDeviceManager::delegate() const
{
    // A destroyed QObject delegate empties the QPointer. The flag tells this from a delegate that
    // was never a QObject, whose QPointer is null from the start; such a delegate must be unset
    // before it goes.
    if (m_delegateIsObject && m_delegateObject.isNull())
        return nullptr;
    return m_delegate;
}

void MPDeviceManager::setDelegate(MPDeviceManagerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

void MPDeviceManager::connectToPeripheral(MPPeripheral *peripheral, ConnectCompletion completion)
{
    if (!peripheral) {
        if (completion)
            completion(nullptr,
                QKError(
                    MPPrinter::errorDomain(), MPPrinter::ConnectionFailed, Localized("The printer was not found.")));
        return;
    }
    if (m_pending.contains(peripheral)) {
        if (completion)
            completion(nullptr,
                QKError(MPPrinter::errorDomain(), MPPrinter::Busy, Localized("The printer is still being connected.")));
        return;
    }
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // The raw pointer still works as the table key once the peripheral is gone; the guarded one
    // tells whether it may be passed to cancelTransport().
    QPointer<MPPeripheral> guarded(peripheral);
    connect(timer, &QTimer::timeout, this, [this, peripheral, guarded] {
        std::optional<Pending> pending = takePending(peripheral);
        if (!pending)
            return;
        if (guarded)
            cancelTransport(peripheral);
        if (pending->completion)
            pending->completion(nullptr,
                QKError(MPPrinter::errorDomain(), MPPrinter::Timeout, Localized("The printer did not answer."),
                    Localized("Check that the printer is on and near, then try again.")));
    });
    // Entry and timer are in place before openTransport(), since a subclass that answers from
    // within that call would otherwise find no entry and its answer would be dropped.
    m_pending.insert(peripheral, Pending {std::move(completion), timer});
    timer->start(m_connectionTimeout);
    openTransport(peripheral);
}

void MPDeviceManager::reportPotentialPrinter(MPPeripheral *peripheral)
{
    if (MPDeviceManagerDelegate *target = delegate())
        target->deviceManagerDidDiscoverPotentialPrinter(this, peripheral);
}

void MPDeviceManager::reportDiscoveryFailure(const QKError &error)
{
    if (MPDeviceManagerDelegate *target = delegate())
        target->deviceManagerDidFailDiscovery(this, error);
}

void MPDeviceManager::transportDidOpen(MPPeripheral *peripheral, std::unique_ptr<MPTransport> transport)
{
    std::optional<Pending> pending = takePending(peripheral);
    if (!pending) {
        if (transport)
            transport->close();
        return;
    }
    auto printer = std::make_unique<MPPrinter>(peripheral, std::move(transport));
    if (pending->completion)
        pending->completion(std::move(printer), QKError());
}

void MPDeviceManager::transportDidFail(MPPeripheral *peripheral, const QKError &error)
{
    std::optional<Pending> pending = takePending(peripheral);
    if (pending && pending->completion)
        pending->completion(nullptr, error);
}

std::optional<MPDeviceManager::Pending> MPDeviceManager::takePending(const MPPeripheral *peripheral)
{
    auto found = m_pending.find(peripheral);
    if (found == m_pending.end())
        return std::nullopt;
    // The entry leaves the table before a completion runs, so the completion may connect the same
    // peripheral again without getting Busy.
    Pending pending = std::move(found.value());
    m_pending.erase(found);
    if (pending.timer) {
        pending.timer->stop();
        // Deleted later because this may be running inside the timer's own timeout signal.
        pending.timer->deleteLater();
    }
    return pending;
}

#pragma once

#include "QKCore/QKError.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class MPDeviceManagerDelegate;
class MPPeripheral;
class MPPrinter;
class MPTransport;
class QTimer;

// Finds receipt printers and connects to them. The base keeps the contract every device layer
// shares: each connection reports exactly once, as a printer or as an error, and one that gets
// no answer in time fails with a timeout. Subclasses find devices and open their links.
class MPDeviceManager : public QObject
{
    Q_OBJECT

public:
    // The printer (owned by the caller) or, without one, the error.
    using ConnectCompletion = std::function<void(std::unique_ptr<MPPrinter> printer, const QKError &error)>;
    using Factory = std::function<std::unique_ptr<MPDeviceManager>()>;

    explicit MPDeviceManager(QObject *parent = nullptr);
    ~MPDeviceManager() override;

    // The manager the application uses: on Qt Bluetooth, unless a factory was set.
    static std::unique_ptr<MPDeviceManager> create();
    // Replaces the device layer (tests; an empty factory restores Bluetooth).
    static void setFactory(Factory factory);

    // Not owned; forgotten when it is a QObject that goes.
    MPDeviceManagerDelegate *delegate() const;
    void setDelegate(MPDeviceManagerDelegate *delegate);

    virtual void startDiscovery() = 0;
    virtual void stopDiscovery() = 0;
    virtual bool isDiscovering() const = 0;

    void connectToPeripheral(MPPeripheral *peripheral, ConnectCompletion completion);
    bool isConnecting(const MPPeripheral *peripheral) const { return m_pending.contains(peripheral); }

    int connectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(int milliseconds) { m_connectionTimeout = milliseconds; }

protected:
    // Begins opening the link to `peripheral`; the subclass answers with transportDidOpen() or
    // transportDidFail().
    virtual void openTransport(MPPeripheral *peripheral) = 0;
    // Gives up a link still being opened (the timeout struck).
    virtual void cancelTransport(MPPeripheral *peripheral) = 0;

    void reportPotentialPrinter(MPPeripheral *peripheral);
    void reportDiscoveryFailure(const QKError &error);
    // A late answer (after a timeout) is dropped, and its transport with it.
    void transportDidOpen(MPPeripheral *peripheral, std::unique_ptr<MPTransport> transport);
    void transportDidFail(MPPeripheral *peripheral, const QKError &error);

private:
    struct Pending
    {
        ConnectCompletion completion;
        QTimer *timer = nullptr;
    };
    std::optional<Pending> takePending(const MPPeripheral *peripheral);

    MPDeviceManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QHash<const MPPeripheral *, Pending> m_pending;
    int m_connectionTimeout = 20000;
};

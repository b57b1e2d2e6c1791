#pragma once

#include "MobilePrintingSupport/MPDeviceManager.h"
#include "MobilePrintingSupport/MPPeripheral.h"
#include "MobilePrintingSupport/MPTransport.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

// A device layer without an adapter, behind the interfaces the application uses: devices are
// "found" when a test says so, and a printer takes, refuses or ignores the chunks it is sent.

// What one fake printer was sent and how it answers.
struct FakePrinterLink
{
    enum class Answer { Accept, Refuse, Disconnect, Silent };
    // How it answers chunk number `answerFrom` and later ones; the earlier ones it accepts.
    Answer answer = Answer::Accept;
    int answerFrom = 0;
    int chunkSize = 20;
    QList<QByteArray> chunks;
    bool closed = false;

    QByteArray received() const
    {
        QByteArray all;
        for (const QByteArray &chunk : chunks)
            all += chunk;
        return all;
    }
};

class FakeTransport : public MPTransport
{
public:
    explicit FakeTransport(std::shared_ptr<FakePrinterLink> link)
        : m_link(std::move(link))
    { }

    int maximumChunkSize() const override { return m_link->chunkSize; }
    bool isOpen() const override { return m_open; }
    void close() override
    {
        m_open = false;
        m_link->closed = true;
    }
    void writeChunk(const QByteArray &chunk) override
    {
        const int number = int(m_link->chunks.size());
        m_link->chunks.append(chunk);
        const FakePrinterLink::Answer answer
            = number >= m_link->answerFrom ? m_link->answer : FakePrinterLink::Answer::Accept;
        // Devices answer later, never from inside the write.
        QTimer::singleShot(0, this, [this, answer] {
            switch (answer) {
            case FakePrinterLink::Answer::Accept:
                emit chunkWritten();
                break;
            case FakePrinterLink::Answer::Refuse:
                emit failed(QStringLiteral("Write not permitted"));
                break;
            case FakePrinterLink::Answer::Disconnect:
                m_open = false;
                emit disconnected();
                break;
            case FakePrinterLink::Answer::Silent:
                break;
            }
        });
    }

private:
    std::shared_ptr<FakePrinterLink> m_link;
    bool m_open = true;
};

class FakeDeviceManager : public MPDeviceManager
{
public:
    enum class Connection { Succeed, Fail, NeverAnswer };

    Connection connection = Connection::Succeed;
    // The link the next connected printer writes to.
    std::shared_ptr<FakePrinterLink> link = std::make_shared<FakePrinterLink>();
    int connectionAttempts = 0;
    int cancelledConnections = 0;
    int discoveryStarts = 0;
    int discoveryStops = 0;

    void startDiscovery() override
    {
        ++discoveryStarts;
        m_discovering = true;
    }
    void stopDiscovery() override
    {
        if (m_discovering)
            ++discoveryStops;
        m_discovering = false;
    }
    bool isDiscovering() const override { return m_discovering; }

    MPPeripheral *discover(const QString &address, const QString &name = QString(), bool lowEnergy = true)
    {
        auto *peripheral = new MPPeripheral(address, name, lowEnergy, this);
        reportPotentialPrinter(peripheral);
        return peripheral;
    }
    // The search cannot run, as without an adapter.
    void failDiscovery(const QKError &error)
    {
        m_discovering = false;
        reportDiscoveryFailure(error);
    }
    // The same device reported once more.
    void discoverAgain(MPPeripheral *peripheral) { reportPotentialPrinter(peripheral); }

    // Answers a connection left waiting.
    void succeed(MPPeripheral *peripheral) { transportDidOpen(peripheral, std::make_unique<FakeTransport>(link)); }
    void fail(MPPeripheral *peripheral)
    {
        transportDidFail(peripheral,
            QKError(QStringLiteral("MPPrinterErrorDomain"), 1, QStringLiteral("Could not connect to the printer."),
                QStringLiteral("Host is down")));
    }

protected:
    void openTransport(MPPeripheral *peripheral) override
    {
        ++connectionAttempts;
        QPointer<MPPeripheral> guarded(peripheral);
        if (connection == Connection::NeverAnswer)
            return;
        QTimer::singleShot(0, this, [this, guarded] {
            if (!guarded)
                return;
            if (connection == Connection::Succeed)
                succeed(guarded);
            else
                fail(guarded);
        });
    }
    void cancelTransport(MPPeripheral *) override { ++cancelledConnections; }

private:
    bool m_discovering = false;
};

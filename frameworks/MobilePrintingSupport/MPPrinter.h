#pragma once

#include "MobilePrintingSupport/MPPeripheral.h"
#include "QKCore/QKError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>

class MPTransport;

// A connected receipt printer: raw bytes are written to it in chunks, each waiting for the
// device to take the one before, with a timeout for a device that stops answering.
class MPPrinter : public QObject
{
    Q_OBJECT

public:
    // The character sets a printer can be sent; the raw values are ESC/POS code-table numbers.
    enum class Encoding : int {
        ASCII = 0,
        Latin2 = 18,
    };
    static QList<Encoding> allEncodings() { return {Encoding::ASCII, Encoding::Latin2}; }

    // A printer's settings, kept per printer (by its identifier) in the user's settings: what
    // one Options object changes, the next one made for the same printer reads.
    class Options
    {
    public:
        explicit Options(const MPPeripheral *peripheral);
        explicit Options(const QUuid &identifier);

        static constexpr int DefaultLineWidth = 32;
        static constexpr int MinimumLineWidth = 16;
        static constexpr int MaximumLineWidth = 80;

        QUuid identifier() const { return m_identifier; }
        // Characters per printed line: 32 for 58 mm paper, 48 for 80 mm.
        int lineWidth() const { return m_lineWidth; }
        // Clamped to the minimum and maximum.
        void setLineWidth(int lineWidth);
        Encoding encoding() const { return m_encoding; }
        void setEncoding(Encoding encoding);

    private:
        void save() const;

        QUuid m_identifier;
        int m_lineWidth = DefaultLineWidth;
        Encoding m_encoding = Encoding::ASCII;
    };

    static QString errorDomain() { return QStringLiteral("MPPrinterErrorDomain"); }
    enum ErrorCode {
        ConnectionFailed = 1,
        Timeout = 2,
        Disconnected = 3,
        WriteRefused = 4,
        Busy = 5,
        NoAdapter = 6,
        AdapterOff = 7,
        DiscoveryFailed = 8
    };

    // Runs once: no error when every byte was taken, else why not.
    using Completion = std::function<void(const QKError &error)>;

    // Takes the transport.
    MPPrinter(MPPeripheral *peripheral, std::unique_ptr<MPTransport> transport, QObject *parent = nullptr);
    ~MPPrinter() override;

    MPPeripheral *peripheral() const { return m_peripheral; }
    // Read anew each time, so a change made in the options popover applies to the next print.
    Options options() const;
    // Whether the link is still up; a printer that disconnected must be connected again.
    bool isConnected() const;
    bool isPrinting() const { return m_printing; }

    // Sends `data`. A second print while one runs fails at once with Busy.
    void print(const QByteArray &data, Completion completion = {});

    // How long one chunk may wait for the device.
    int writeTimeout() const { return m_writeTimeout.interval(); }
    void setWriteTimeout(int milliseconds) { m_writeTimeout.setInterval(milliseconds); }

private:
    void writeNextChunk();
    void finish(const QKError &error);

    QPointer<MPPeripheral> m_peripheral;
    QUuid m_identifier;
    std::unique_ptr<MPTransport> m_transport;
    QTimer m_writeTimeout;
    QByteArray m_pending;
    Completion m_completion;
    bool m_printing = false;
    bool m_disconnected = false;
};

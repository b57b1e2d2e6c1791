/*
 * Sends one receipt at a time and stores the settings of each printer. print() keeps the data and
 * the completion, and writeNextChunk() hands the transport one piece; the transport's chunkWritten
 * signal calls it again until nothing is left. Success, timeout, refusal and disconnection all end
 * in finish(), which acts only while m_printing is set. After an error the object cannot print
 * again, because isConnected() stays false. Options works apart from this, reading and writing
 * QSettings under the printer's identifier.
 */
#include "MobilePrintingSupport/MPPrinter.h"

#include "MobilePrintingSupport/MPPeripheral.h"
#include "MobilePrintingSupport/MPTransport.h"
#include "QKCore/Localized.h"

#include <QSettings>

#include <algorithm>

namespace {

// This text is the storage key: changing its form would leave the options already saved out of
// reach.
QString settingsGroup(const QUuid &identifier)
{
    return QStringLiteral("MPPrinterOptions/") + identifier.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

MPPrinter::Options::Options(const MPPeripheral *peripheral)
    : Options(peripheral ? peripheral->identifier() : QUuid())
{ }

MPPrinter::Options::Options(const QUuid &identifier)
    : m_identifier(identifier)
{
    // Without an identifier the defaults stay, and save() writes nothing, so unidentified printers
    // never share a group.
    if (m_identifier.isNull())
        return;
    QSettings settings;
    settings.beginGroup(settingsGroup(m_identifier));
    // Clamped on reading too, since the stored value may be anything: 200 becomes 80, and text
    // that is no number reads as 0 and becomes 16.
    m_lineWidth = std::clamp(
        settings.value(QStringLiteral("lineWidth"), DefaultLineWidth).toInt(), MinimumLineWidth, MaximumLineWidth);
    // Anything but the Latin-2 table reads as ASCII, which every printer can show.
    m_encoding = settings.value(QStringLiteral("encoding"), 0).toInt() == int(Encoding::Latin2) ? Encoding::Latin2
                                                                                                : Encoding::ASCII;
}

void MPPrinter::Options::setLineWidth(int lineWidth)
{
    m_lineWidth = std::clamp(lineWidth, MinimumLineWidth, MaximumLineWidth);
    save();
}

void MPPrinter::Options::setEncoding(Encoding encoding)
{
    m_encoding = encoding;
    save();
}

void MPPrinter::Options::save() const
{
    if (m_identifier.isNull())
        return;
    QSettings settings;
    settings.beginGroup(settingsGroup(m_identifier));
    settings.setValue(QStringLiteral("lineWidth"), m_lineWidth);
    settings.setValue(QStringLiteral("encoding"), int(m_encoding));
}

// The identifier is copied because the peripheral is only watched, not owned: options() still
// works once it is gone.
MPPrinter::MPPrinter(MPPeripheral *peripheral, std::unique_ptr<MPTransport> transport, QObject *parent)
    : QObject(parent)
    , m_peripheral(peripheral)
    , m_identifier(peripheral ? peripheral->identifier() : QUuid())
    , m_transport(std::move(transport))
{
    m_writeTimeout.setSingleShot(true);
    m_writeTimeout.setInterval(10000);
    connect(&m_writeTimeout, &QTimer::timeout, this, [this] {
        finish(QKError(errorDomain(), Timeout, Localized("The printer did not answer."),
            Localized("Check that the printer is on and near, then try again.")));
    });
    connect(m_transport.get(), &MPTransport::chunkWritten, this, &MPPrinter::writeNextChunk);
    connect(m_transport.get(), &MPTransport::failed, this, [this](const QString &reason) {
        finish(QKError(errorDomain(), WriteRefused, Localized("The printer refused the receipt."), reason));
    });
    connect(m_transport.get(), &MPTransport::disconnected, this, [this] {
        // Set here as well as in finish(), which returns early when no print is running; a link
        // lost while idle must count too.
        m_disconnected = true;
        finish(QKError(errorDomain(), Disconnected, Localized("The printer disconnected."),
            Localized("The receipt may be incomplete. Print it again.")));
    });
}

MPPrinter::~MPPrinter()
{
    // The completion belongs to a sheet that may be going too: it is not called from here.
    m_completion = {};
    if (m_transport) {
        // Cut off first, so nothing the transport emits while closing reaches a printer being
        // destroyed.
        m_transport->disconnect(this);
        m_transport->close();
    }
}

MPPrinter::Options MPPrinter::options() const
{
    return Options(m_identifier);
}

bool MPPrinter::isConnected() const
{
    return !m_disconnected && m_transport && m_transport->isOpen();
}

void MPPrinter::print(const QByteArray &data, Completion completion)
{
    // A refused call leaves the running print and its completion untouched. The refusal is
    // reported before print() returns.
    if (m_printing) {
        if (completion)
            completion(QKError(errorDomain(), Busy, Localized("The printer is still printing.")));
        return;
    }
    if (!isConnected()) {
        if (completion)
            completion(QKError(errorDomain(), Disconnected, Localized("The printer disconnected."),
                Localized("The receipt may be incomplete. Print it again.")));
        return;
    }
    m_printing = true;
    m_pending = data;
    m_completion = std::move(completion);
    writeNextChunk();
}

// With 450 bytes and chunks of 180, the calls send 180, 180 and 90, and the fourth finds nothing
// left and finishes. Success therefore waits until the last chunk is taken. Empty data finishes at
// once.
void MPPrinter::writeNextChunk()
{
    if (!m_printing)
        return;
    m_writeTimeout.stop();
    if (m_pending.isEmpty()) {
        finish(QKError());
        return;
    }
    // At least one byte, or a size of zero would send empty chunks without ever shortening the
    // data.
    const int size = std::max(1, m_transport->maximumChunkSize());
    const QByteArray chunk = m_pending.left(size);
    m_pending.remove(0, chunk.size());
    // Started before the write, because writeChunk() may report a failure from within the call;
    // finish() then stops the timer, and starting it afterwards would leave it running.
    m_writeTimeout.start();
    m_transport->writeChunk(chunk);
}

void MPPrinter::finish(const QKError &error)
{
    if (!m_printing)
        return;
    // Cleared before close(), so a signal raised by closing cannot finish the same print twice.
    m_printing = false;
    m_writeTimeout.stop();
    m_pending.clear();
    // A printer that timed out or was refused mid-receipt is in an unknown state: it is
    // connected again for the next print.
    if (error) {
        m_disconnected = true;
        if (m_transport)
            m_transport->close();
    }
    // Moved out before the call, so the completion may start another print, which stores its own
    // completion in the member.
    Completion completion = std::move(m_completion);
    m_completion = {};
    if (completion)
        completion(error);
}

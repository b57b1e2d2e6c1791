/*
 * Carries chunks over a Bluetooth serial port socket. open() starts the connection, and the
 * socket's signals then lead to opened(), failed() or disconnected(). m_open decides how a socket
 * error is reported: before the connection it is a failure, afterwards a disconnection.
 */
#include "MobilePrintingSupport/MPRfcommTransport.h"

#include <QBluetoothSocket>
#include <QBluetoothUuid>

MPRfcommTransport::MPRfcommTransport(const QBluetoothAddress &address, QObject *parent)
    : MPTransport(parent)
    , m_address(address)
{ }

MPRfcommTransport::~MPRfcommTransport()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void MPRfcommTransport::open()
{
    m_socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
    connect(m_socket, &QBluetoothSocket::connected, this, [this] {
        m_open = true;
        emit opened();
    });
    connect(m_socket, &QBluetoothSocket::errorOccurred, this, [this](QBluetoothSocket::SocketError) {
        const QString reason = m_socket ? m_socket->errorString() : QString();
        const bool wasOpen = m_open;
        // Cleared before reporting, so the socket's own disconnected signal stays silent after an
        // error.
        m_open = false;
        if (wasOpen)
            emit disconnected();
        else
            emit failed(reason);
    });
    connect(m_socket, &QBluetoothSocket::disconnected, this, [this] {
        if (!m_open)
            return;
        m_open = false;
        emit disconnected();
    });
    connect(m_socket, &QBluetoothSocket::bytesWritten, this, [this](qint64 bytes) {
        if (m_unwritten <= 0)
            return;
        // The socket may report a chunk in parts: of 180 bytes, 100 leave 80 waiting, and the next
        // 80 emit chunkWritten() once.
        m_unwritten -= bytes;
        if (m_unwritten <= 0)
            emit chunkWritten();
    });
    m_socket->connectToService(m_address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
}

void MPRfcommTransport::writeChunk(const QByteArray &chunk)
{
    if (!isOpen()) {
        emit disconnected();
        return;
    }
    // Set before the write, so bytes reported during it are counted.
    m_unwritten = chunk.size();
    if (m_socket->write(chunk) != chunk.size()) {
        m_unwritten = 0;
        emit failed(m_socket->errorString());
    }
}

bool MPRfcommTransport::isOpen() const
{
    return m_open && m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

void MPRfcommTransport::close()
{
    m_open = false;
    if (m_socket) {
        // Detached before aborting, so closing on purpose emits no disconnected().
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

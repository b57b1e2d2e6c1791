/*
 * Declares a transport that offers chunks of at most 256 bytes and tracks its socket through a
 * QPointer, which turns null by itself once the socket object is destroyed, so it must be checked
 * before use.
 */
#pragma once

#include "MobilePrintingSupport/MPTransport.h"

#include <QBluetoothAddress>
#include <QPointer>

class QBluetoothSocket;

// A classic printer's serial port profile over an RFCOMM socket.
class MPRfcommTransport : public MPTransport
{
    Q_OBJECT

public:
    explicit MPRfcommTransport(const QBluetoothAddress &address, QObject *parent = nullptr);
    ~MPRfcommTransport() override;

    void open();

    int maximumChunkSize() const override { return 256; }
    void writeChunk(const QByteArray &chunk) override;
    bool isOpen() const override;
    void close() override;

signals:
    void opened();

private:
    QBluetoothAddress m_address;
    QPointer<QBluetoothSocket> m_socket;
    qint64 m_unwritten = 0;
    bool m_open = false;
};

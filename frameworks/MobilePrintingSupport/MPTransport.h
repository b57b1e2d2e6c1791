#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The link to one connected printer that raw bytes are written over, one chunk at a time.
// After writeChunk() it answers exactly one of chunkWritten() (the device took the chunk) or
// failed(); disconnected() may come at any time.
class MPTransport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The largest chunk the link takes in one write.
    virtual int maximumChunkSize() const = 0;
    virtual void writeChunk(const QByteArray &chunk) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

signals:
    void chunkWritten();
    // The device refused the write; `reason` is for the user.
    void failed(const QString &reason);
    void disconnected();
};

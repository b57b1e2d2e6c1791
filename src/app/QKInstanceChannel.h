#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Keeps Fimbo to one instance per user. The first instance listens on a local socket in the
// user's private runtime folder; a later launch hands its arguments (URLs and account folders)
// to it and exits. Only connections from the same user are accepted.
class QKInstanceChannel : public QObject
{
    Q_OBJECT

public:
    explicit QKInstanceChannel(QObject *parent = nullptr);
    ~QKInstanceChannel() override;

    // The socket's path: in $XDG_RUNTIME_DIR, else in a private folder of the temporary folder.
    static QString socketPath();

    // Hands the arguments to the running instance; false when none is running (or it did not
    // confirm within the timeout).
    static bool sendToRunningInstance(const QStringList &arguments, int timeoutMilliseconds = 3000);

    // Starts listening; a socket left behind by a crashed instance is replaced. False when
    // another instance listens already or the socket cannot be made.
    bool listen();
    bool isListening() const;

signals:
    void argumentsReceived(const QStringList &arguments);

private:
    void acceptConnections();
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};

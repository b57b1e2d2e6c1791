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

    // What became of a launch's arguments.
    enum class HandOver {
        Delivered, // the running instance took them
        NoInstance, // nobody listens: this launch is the first
        Failed, // an instance is there but did not take them (too long, no answer in time)
        Unavailable, // the channel's folder is not the user's private one: no channel at all
    };

    // The socket's path: in $XDG_RUNTIME_DIR, else in a private folder of the temporary folder.
    // Either is used only when it is a folder (not a link) of this user with mode 0700; empty
    // when neither is.
    static QString socketPath();

    // Hands the arguments to the running instance, after checking that it runs as this user.
    static HandOver sendToRunningInstance(const QStringList &arguments, int timeoutMilliseconds = 3000);

    // Arguments are a handful of paths and URLs; a longer message is no launch.
    static constexpr qint64 MaximumMessageSize = 256 * 1024;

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

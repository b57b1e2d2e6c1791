#include "app/QKInstanceChannel.h"

#include "QKCore/QKLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Arguments are a handful of paths and URLs; anything bigger is not a launch.
constexpr qint64 MaximumMessageSize = 256 * 1024;
const QByteArray Acknowledgement = QByteArrayLiteral("ok\n");

bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred credentials
    { };
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QString privateFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()
        && QFileInfo(runtime).permissions()
            == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ExeUser))
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/fimbo-") + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace

QKInstanceChannel::QKInstanceChannel(QObject *parent)
    : QObject(parent)
{ }

QKInstanceChannel::~QKInstanceChannel() = default;

QString QKInstanceChannel::socketPath()
{
    return privateFolder() + QStringLiteral("/fimbo-instance");
}

bool QKInstanceChannel::sendToRunningInstance(const QStringList &arguments, int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    message.append('\n');
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    QByteArray answer;
    while (answer.size() < Acknowledgement.size() && socket.waitForReadyRead(timeoutMilliseconds))
        answer.append(socket.readAll());
    return answer.startsWith(Acknowledgement);
}

bool QKInstanceChannel::listen()
{
    if (isListening())
        return true;
    const QString path = socketPath();
    if (QFileInfo::exists(path)) {
        // Listening would replace the socket file (it is made aside and renamed into place),
        // so ask first whether an instance answers there.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500))
            return false;
        // Nobody answers: the socket is a crashed instance's leftover.
        QLocalServer::removeServer(path);
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        QK_LOG(QStringLiteral("Cannot listen on %1: %2").arg(path, m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &QKInstanceChannel::acceptConnections);
    return true;
}

bool QKInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void QKInstanceChannel::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            QK_LOG(QStringLiteral("Refused a launch request from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void QKInstanceChannel::readFrom(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > MaximumMessageSize) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    const QByteArray line = socket->readLine(MaximumMessageSize);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        socket->abort();
        return;
    }
    QStringList arguments;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        if (value.isString())
            arguments.append(value.toString());
    }
    socket->write(Acknowledgement);
    socket->flush();
    emit argumentsReceived(arguments);
}

/*
 * Passes a launch's arguments to an instance that is already running, over a local socket in a
 * folder only the user can enter. The sender writes one line of compact JSON and waits for a short
 * acknowledgement; the listener parses the line, acknowledges it and emits the arguments. Both
 * ends check the other's user id before any arguments are exchanged. Without a private folder
 * neither side opens a socket.
 */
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

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Acknowledgement = QByteArrayLiteral("ok\n");

// The kernel supplies these credentials, so the peer cannot state a false user id. A failed query
// counts as another user.
bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred credentials
    { };
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

// Another local user could otherwise make the folder first, listen in it and receive the
// launch's arguments.
bool isPrivateFolder(const QString &path)
{
    struct stat status
    { };
    // lstat does not follow a link, so a link to a good folder fails the directory test. The mask
    // 07777 takes in the set-id and sticky bits too: 0750 and 01700 are both refused.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

QString privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    // The user id keeps users apart in the shared temporary folder: user 1000 gets "fimbo-1000".
    const QString folder = QDir::tempPath() + QStringLiteral("/fimbo-") + QString::number(::getuid());
    // Made owner-only at once; one that exists already is taken only when it is ours and private.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // Checked for a folder just made as well, since the umask can take bits away from the mode
    // asked for.
    if (!isPrivateFolder(folder)) {
        QK_LOG(QStringLiteral("%1 is not a private folder of this user: no instance channel").arg(folder));
        return QString();
    }
    return folder;
}

} // namespace

QKInstanceChannel::QKInstanceChannel(QObject *parent)
    : QObject(parent)
{ }

QKInstanceChannel::~QKInstanceChannel() = default;

QString QKInstanceChannel::socketPath()
{
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/fimbo-instance");
}

QKInstanceChannel::HandOver QKInstanceChannel::sendToRunningInstance(
    const QStringList &arguments, int timeoutMilliseconds)
{
    const QString path = socketPath();
    if (path.isEmpty())
        return HandOver::Unavailable;
    QLocalSocket socket;
    socket.connectToServer(path);
    // The timeout applies to each wait separately, so the whole call can take longer than
    // timeoutMilliseconds.
    if (!socket.waitForConnected(timeoutMilliseconds)) {
        // No socket, or one left by an instance that has gone.
        if (socket.error() == QLocalSocket::ServerNotFoundError
            || socket.error() == QLocalSocket::ConnectionRefusedError)
            return HandOver::NoInstance;
        return HandOver::Failed;
    }
    if (!peerIsSameUser(&socket)) {
        QK_LOG(QStringLiteral("The instance channel is held by another user; nothing is handed over"));
        return HandOver::Failed;
    }
    // Compact JSON writes a line break inside an argument as an escape, so the newline added at
    // the end is the only one and marks the end of the message.
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    message.append('\n');
    // The instance reads a line of less than the limit.
    if (message.size() >= MaximumMessageSize)
        return HandOver::Failed;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return HandOver::Failed;
    QByteArray answer;
    // The answer may come in pieces. A timeout or a closed connection ends the loop with too few
    // bytes, which gives Failed.
    while (answer.size() < Acknowledgement.size() && socket.waitForReadyRead(timeoutMilliseconds))
        answer.append(socket.readAll());
    return answer.startsWith(Acknowledgement) ? HandOver::Delivered : HandOver::Failed;
}

bool QKInstanceChannel::listen()
{
    if (isListening())
        return true;
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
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
    // Has to be set before listen, which creates the socket with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        QK_LOG(QStringLiteral("Cannot listen on %1: %2").arg(path, m_server->errorString()));
        // Cleared so that isListening stays false and a later listen call starts afresh.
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
    // Takes all the waiting connections, as several may have queued up before this slot runs.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            QK_LOG(QStringLiteral("Refused a launch request from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data that came before readyRead was connected may bring no further signal, so it is read
        // at once.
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
    // A partial line stays in the socket's buffer and is looked at again on the next readyRead.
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
        // Elements that are not strings are skipped: ["a", 5] gives just "a". An empty array is
        // still acknowledged and emitted as an empty list.
        if (value.isString())
            arguments.append(value.toString());
    }
    // Acknowledged and flushed before the signal, because the slots run inside the emit and a slow
    // one could outlast the sender's timeout.
    socket->write(Acknowledgement);
    socket->flush();
    emit argumentsReceived(arguments);
}

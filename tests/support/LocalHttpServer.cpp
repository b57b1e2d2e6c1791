/*
 * Answers HTTP requests on the loopback interface from a table of handlers keyed by method and
 * path. The listening server makes a Connection for an accepted socket; it buffers bytes until a
 * request is whole, records it, asks its owner for a response and writes that back, perhaps after
 * a delay. Routes, fallback and request log are shared between the test and the connections, which
 * may be on different threads, so one mutex guards them. URLs are usable after listen() has
 * succeeded, since the port is 0 until then.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The method is upper-cased but the path is matched exactly, so "get" with "/a" gives "GET /a".
QByteArray routeKey(const QByteArray &method, const QByteArray &path)
{
    return method.toUpper() + ' ' + path;
}

// Upper bound for one request head, so a confused client cannot grow the buffer forever.
constexpr qsizetype MaximumHeadSize = 64 * 1024;

} // namespace

LocalHttpServer::Response LocalHttpServer::Response::json(const QByteArray &body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return response;
}

LocalHttpServer::Response LocalHttpServer::Response::text(const QByteArray &body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    return response;
}

LocalHttpServer::Response &LocalHttpServer::Response::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append(qMakePair(name, value));
    return *this;
}

LocalHttpServer::Response &LocalHttpServer::Response::withDelay(int milliseconds)
{
    delayMs = milliseconds;
    return *this;
}

// One client connection: reads requests (Content-Length bodies), answers each in turn and
// closes after the last answer.
class LocalHttpServer::Connection : public QObject
{
public:
    // Being a child of the socket, the connection is deleted with it, and the socket is deleted
    // once disconnected.
    Connection(LocalHttpServer *owner, QTcpSocket *socket)
        : QObject(socket)
        , m_owner(owner)
        , m_socket(socket)
    {
        connect(socket, &QTcpSocket::readyRead, this, &Connection::readAvailable);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readAvailable()
    {
        m_buffer += m_socket->readAll();
        // A delayed answer is pending. The new bytes stay in the buffer until send() has the
        // connection read on, which keeps answers in request order.
        if (m_busy)
            return;
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_buffer.size() > MaximumHeadSize)
                m_socket->abort();
            return;
        }
        Request request;
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() < 3) {
            send({400, {}, "bad request line", 0, false}, false);
            return;
        }
        request.method = requestLine.at(0);
        request.target = requestLine.at(1);
        // The query is cut off before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?x=1" gives path "/a?b" and query "x=1".
        const qsizetype queryStart = request.target.indexOf('?');
        request.path
            = QByteArray::fromPercentEncoding(queryStart < 0 ? request.target : request.target.left(queryStart));
        request.query = queryStart < 0 ? QByteArray() : request.target.mid(queryStart + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        bool ok = true;
        // A missing header counts as length 0, so the request ends with its head.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong(&ok);
        if (!ok || length < 0) {
            send({400, {}, "bad content length", 0, false}, false);
            return;
        }
        // Nothing has been consumed yet, so the next readyRead parses the head afresh. With
        // headEnd 100 and length 20 the request needs 124 bytes, 4 of them for the separator.
        if (m_buffer.size() < headEnd + 4 + length)
            return; // the body is still coming
        request.body = m_buffer.mid(headEnd + 4, length);
        m_buffer.remove(0, headEnd + 4 + length);

        // Recorded before the handler runs, so a handler, or a test whose client has its answer,
        // already finds the request in the log.
        m_owner->record(request);
        const Response response = m_owner->answer(request);
        const bool keepAlive = request.header("connection").toLower() != "close";
        if (response.delayMs > 0) {
            m_busy = true;
            // With this connection as context, the timer is dropped if the client disconnects and
            // the socket is deleted first.
            QTimer::singleShot(response.delayMs, this, [this, response, keepAlive] {
                m_busy = false;
                send(response, keepAlive);
            });
        } else {
            send(response, keepAlive);
        }
    }

    void send(const Response &response, bool keepAlive)
    {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (response.dropConnection) {
            m_socket->abort();
            return;
        }
        QByteArray head
            = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        bool hasLength = false;
        for (const auto &[name, value] : response.headers) {
            // A length set by the handler is kept as it is, even if it differs from the body size.
            hasLength = hasLength || name.compare("content-length", Qt::CaseInsensitive) == 0;
            head += name + ": " + value + "\r\n";
        }
        if (!hasLength)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
        m_socket->write(head + "\r\n" + response.body);
        // Bytes already in the buffer raise no new readyRead, so a kept connection reads on from a
        // zero-delay timer, which also avoids recursion between send() and readAvailable().
        if (!keepAlive)
            m_socket->disconnectFromHost();
        else if (!m_buffer.isEmpty())
            QTimer::singleShot(0, this, &Connection::readAvailable); // a pipelined request waits
    }

    LocalHttpServer *m_owner;
    QTcpSocket *m_socket;
    QByteArray m_buffer;
    bool m_busy = false;
};

LocalHttpServer::LocalHttpServer(Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{
    // Unmatched requests get this until setFallback() replaces it; calling an empty std::function
    // would throw.
    m_fallback = [](const Request &) { return Response::text("not found", 404); };
}

LocalHttpServer::~LocalHttpServer()
{
    if (!m_server)
        return;
    if (m_thread) {
        // The server and its sockets live in the other thread and must be deleted there while its
        // event loop still runs, hence the blocking call before quit(). Made from that thread
        // itself, the call would deadlock.
        QMetaObject::invokeMethod(
            m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    } else {
        delete m_server;
    }
}

bool LocalHttpServer::listen()
{
    // A second call does not try again; it repeats the first result.
    if (m_server)
        return m_port != 0;
    m_server = new QTcpServer;
    // With m_server as context the lambda runs in the thread the server lives in, so sockets and
    // connections are created there.
    connect(m_server, &QTcpServer::newConnection, m_server, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(m_server);
            new Connection(this, socket);
        }
    });
    bool listening = false;
    if (m_mode == Mode::OwnThread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("LocalHttpServer"));
        // Moved before listening, so that the listening socket is set up in the thread that serves
        // it. moveToThread() also needs an object without a parent.
        m_server->moveToThread(m_thread);
        m_thread->start();
        QMetaObject::invokeMethod(
            m_server, [&] { listening = m_server->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
    } else {
        listening = m_server->listen(QHostAddress::LocalHost, 0);
    }
    m_port = listening ? m_server->serverPort() : 0;
    return listening;
}

quint16 LocalHttpServer::port() const
{
    return m_port;
}

QUrl LocalHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void LocalHttpServer::route(const QByteArray &method, const QByteArray &path, const Response &response)
{
    route(method, path, [response](const Request &) { return response; });
}

void LocalHttpServer::route(const QByteArray &method, const QByteArray &path, Handler handler)
{
    QMutexLocker locker(&m_mutex);
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void LocalHttpServer::setFallback(Handler handler)
{
    QMutexLocker locker(&m_mutex);
    m_fallback = std::move(handler);
}

LocalHttpServer::Response LocalHttpServer::answer(const Request &request)
{
    Handler handler;
    {
        QMutexLocker locker(&m_mutex);
        // The handler is copied under the lock but called outside it, so it may itself call
        // route() or requests(); the mutex is not recursive and would deadlock.
        handler = m_routes.value(routeKey(request.method, request.path), m_fallback);
    }
    return handler(request);
}

void LocalHttpServer::record(const Request &request)
{
    QMutexLocker locker(&m_mutex);
    m_requests.append(request);
}

// Returns a copy, so requests arriving later do not change the caller's list.
QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    QMutexLocker locker(&m_mutex);
    return m_requests;
}

int LocalHttpServer::requestCount() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_requests.size());
}

void LocalHttpServer::clearRequests()
{
    QMutexLocker locker(&m_mutex);
    m_requests.clear();
}

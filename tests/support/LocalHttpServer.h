#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>
#include <memory>

class QThread;
class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 standing in for a peer service (ARES, Dropbox, EET).
// Requests are answered by route (method + path, without the query) from canned responses
// or handler functions; everything else gets the fallback (404 unless set). Every request
// is recorded. By default the server runs on the creating thread, which must then spin its
// event loop while a client waits; with `OwnThread` it answers even while that thread
// blocks (handlers then run on the server's thread). Request bodies need a Content-Length.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path; // percent-decoded, without the query
        QByteArray query; // as sent
        QByteArray target; // the request line's target as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    struct Response
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0; // wait this long before answering (to provoke client timeouts)
        bool dropConnection = false; // close without answering

        static Response json(const QByteArray &body, int status = 200);
        static Response text(const QByteArray &body, int status = 200);
        Response &withHeader(const QByteArray &name, const QByteArray &value);
        Response &withDelay(int milliseconds);
    };

    using Handler = std::function<Response(const Request &)>;

    enum class Mode { CurrentThread, OwnThread };

    explicit LocalHttpServer(Mode mode = Mode::CurrentThread, QObject *parent = nullptr);
    ~LocalHttpServer() override;

    // Listens on 127.0.0.1 at a free port; false when that fails.
    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // The base URL with `pathAndQuery` ("/rest/x?y=1") appended.
    QUrl url(const QString &pathAndQuery) const;

    void route(const QByteArray &method, const QByteArray &path, const Response &response);
    void route(const QByteArray &method, const QByteArray &path, Handler handler);
    void setFallback(Handler handler);

    QList<Request> requests() const;
    int requestCount() const;
    void clearRequests();

private:
    class Connection;
    Response answer(const Request &request);
    void record(const Request &request);

    Mode m_mode;
    QThread *m_thread = nullptr;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;

    mutable QMutex m_mutex;
    QHash<QByteArray, Handler> m_routes;
    Handler m_fallback;
    QList<Request> m_requests;
};

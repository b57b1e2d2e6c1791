#pragma once

#include "LocalHttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Dropbox API v2 on 127.0.0.1 for tests: keeps a tree of files and folders (the app folder)
// and answers list_folder (paged), list_folder/continue, download, upload and upload sessions,
// create_folder_v2, oauth2/token (code with PKCE verifier, refresh) and token/revoke. Every
// request is checked against the API's shapes (method, Content-Type, Authorization, the
// ASCII-only Dropbox-API-Arg header, the JSON argument's fields); what does not fit is kept in
// problems() and answered 400 as Dropbox does.
class DropboxTestServer
{
public:
    struct File
    {
        QByteArray content;
        QDateTime serverModified;
        int rev = 1;
    };

    DropboxTestServer();

    bool listen() { return m_http.listen(); }
    QUrl baseUrl() const { return m_http.baseUrl(); }
    LocalHttpServer &http() { return m_http; }

    // The tree, by display path ("/Firma.fimbo/Document.sqlite"); parent folders are made.
    void putFile(const QString &path, const QByteArray &content, const QDateTime &serverModified);
    void putFolder(const QString &path);
    std::optional<File> file(const QString &path) const;
    QStringList folders() const;

    // Listing pages hold at most this many entries (has_more and a cursor beyond).
    void setPageSize(int size);
    // The authorisation this server accepts; the access token changes on each refresh.
    void setTokens(const QString &accessToken, const QString &refreshToken);
    QString accessToken() const;
    // The next request with the current access token is refused as expired.
    void expireAccessToken();
    // A refresh is refused with invalid_grant (access revoked on the website).
    void revokeRefreshToken();
    // oauth2/token with grant authorization_code takes this code with this PKCE challenge.
    void expectAuthorizationCode(const QString &code, const QString &codeChallenge, const QString &redirectURI);
    // Before the shape check: a route may be answered by the test (faults, stalls).
    void setOverride(std::function<std::optional<LocalHttpServer::Response>(const LocalHttpServer::Request &)> handler);

    // The next `requests` requests (-1: all until called again with 0) are answered with
    // `status` (429, or 503) and Retry-After, in the shape of Dropbox's rate limit.
    void answerRateLimited(int requests, int retryAfterSeconds, int status = 429);

    struct LoggedRequest
    {
        QString route;
        qint64 arrivedMs = 0; // on the server's clock, from its creation
        int status = 0;
        qint64 answeredMs = 0;
    };
    // Every request since the last clearRoutes(), in order of arrival.
    QList<LoggedRequest> log() const;

    QStringList problems() const;
    // Routes in the order they were asked ("files/list_folder", "oauth2/token", …).
    QStringList routes() const;
    void clearRoutes();

private:
    LocalHttpServer::Response handle(const LocalHttpServer::Request &request);
    LocalHttpServer::Response answer(const QString &route, const LocalHttpServer::Request &request);
    LocalHttpServer::Response rateLimited() const;
    LocalHttpServer::Response token(const LocalHttpServer::Request &request);
    LocalHttpServer::Response revoke(const LocalHttpServer::Request &request);
    LocalHttpServer::Response listFolder(const LocalHttpServer::Request &request);
    LocalHttpServer::Response listFolderContinue(const LocalHttpServer::Request &request);
    LocalHttpServer::Response download(const LocalHttpServer::Request &request);
    LocalHttpServer::Response upload(const LocalHttpServer::Request &request);
    LocalHttpServer::Response startSession(const LocalHttpServer::Request &request);
    LocalHttpServer::Response continueSession(const LocalHttpServer::Request &request);
    LocalHttpServer::Response createFolder(const LocalHttpServer::Request &request);
    LocalHttpServer::Response refuse(const QString &problem);
    LocalHttpServer::Response pathError(int status, const QString &summary, const QString &tag, const QString &inner);
    std::optional<LocalHttpServer::Response> checkAuthorization(const LocalHttpServer::Request &request);
    std::optional<QJsonObject> argument(
        const LocalHttpServer::Request &request, const QStringList &allowed, bool inHeader, QString *problem);
    QJsonObject fileMetadata(const QString &path, const File &file) const;
    LocalHttpServer::Response listing(const QString &folder, int from);
    LocalHttpServer::Response commitUpload(const QJsonObject &commit, const QByteArray &content);

    mutable QMutex m_mutex;
    QMap<QString, File> m_files;
    QSet<QString> m_folders;
    QMap<QString, QByteArray> m_sessions;
    int m_pageSize = 2000;
    QString m_accessToken;
    QString m_refreshToken;
    bool m_expired = false;
    bool m_refreshRevoked = false;
    QString m_code;
    QString m_challenge;
    QString m_redirectURI;
    int m_tokenSerial = 0;
    std::function<std::optional<LocalHttpServer::Response>(const LocalHttpServer::Request &)> m_override;
    QStringList m_problems;
    QStringList m_routes;
    QList<LoggedRequest> m_log;
    QElapsedTimer m_clock;
    int m_rateLimitedRequests = 0;
    int m_retryAfterSeconds = 1;
    int m_rateLimitStatus = 429;
    // Last, so that it goes first: its thread stops answering before the tree it answers from is gone.
    LocalHttpServer m_http {LocalHttpServer::Mode::OwnThread};
};

#pragma once

#include "QKCore/QKError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QThread;

// A client of the Dropbox API v2 over Qt Network. Requests run on the client's own thread and
// their completions are called there (never on the caller's thread). Every request carries a
// timeout; an expired access token is refreshed once with the refresh token and the request
// sent again. Failures come back as QKError in QKDropboxClient::ErrorDomain with the HTTP
// status, the endpoint's error summary and tag, and for 429 (or a 5xx with Retry-After) the
// seconds to wait ("retryAfter"); until then every further request of the client is held.
class QKDropboxClient : public QObject
{
    Q_OBJECT

public:
    static const QString ErrorDomain;

    enum ErrorCode {
        BadInputError = 400,
        AuthorizationError = 401,
        EndpointError = 409,
        RateLimitError = 429,
        ServerError = 500,
        NetworkError = -1,
        TimeoutError = -2,
        MalformedAnswerError = -3,
        InsecureURLError = -4,
        LocalFileError = -5,
        // No tokens, or the refresh token was refused (access revoked on the website).
        NotAuthorizedError = -6,
        TruncatedTransferError = -7,
    };

    // Where the client connects and as whom. Read from the preferences in the program; tests
    // point the URLs at a local server. An https URL is required except on the loopback address.
    struct Configuration
    {
        QUrl apiBaseURL {QStringLiteral("https://api.dropboxapi.com")};
        QUrl contentBaseURL {QStringLiteral("https://content.dropboxapi.com")};
        // The browser's authorisation page (OAuth 2 with PKCE).
        QUrl authorizeURL {QStringLiteral("https://www.dropbox.com/oauth2/authorize")};
        QString applicationKey;
        // Where the browser returns the code; "db-<key>://2/token" when not set.
        QString redirectURI;
        int timeoutMs = 60000;
        // The longest wait a Retry-After may impose on every request.
        int maxRetryAfterSeconds = 300;
        // Files above this size go up in an upload session, in chunks of uploadChunkSize.
        qint64 uploadSessionThreshold = 150LL * 1024 * 1024;
        qint64 uploadChunkSize = 8LL * 1024 * 1024;

        // The Dropbox settings of QKSettings over the defaults.
        static Configuration fromPreferences();
        QString effectiveRedirectURI() const;
    };

    struct Tokens
    {
        QString accessToken;
        QString refreshToken;
        bool isEmpty() const { return accessToken.isEmpty() && refreshToken.isEmpty(); }
    };

    struct Metadata
    {
        enum Kind { File, Folder, Deleted, Other };
        Kind kind = Other;
        QString tag; // the union's ".tag" as sent
        QString name;
        QString pathLower;
        QString pathDisplay;
        QString id;
        QString rev;
        qint64 size = 0;
        QDateTime serverModified;
        QDateTime clientModified;

        static Metadata fromJson(const QJsonObject &object);
    };

    struct ListFolderResult
    {
        QList<Metadata> entries;
        QString cursor;
        bool hasMore = false;
    };

    using ListFolderCompletion = std::function<void(std::optional<ListFolderResult>, QKError)>;
    using MetadataCompletion = std::function<void(std::optional<Metadata>, QKError)>;
    using Completion = std::function<void(QKError)>;

    explicit QKDropboxClient(Configuration configuration, Tokens tokens = {}, QObject *parent = nullptr);
    ~QKDropboxClient() override;

    const Configuration &configuration() const { return m_configuration; }
    Tokens tokens() const;
    void setTokens(const Tokens &tokens);
    bool hasTokens() const;

    // files/list_folder of `path` ("" is the root), not recursive.
    void listFolder(const QString &path, ListFolderCompletion completion);
    void listFolderContinue(const QString &cursor, ListFolderCompletion completion);
    // files/download of `path` into `destination`: written to a temporary file beside it that
    // replaces it by one rename once the whole body arrived, so a failed transfer leaves the
    // old file as it was.
    void download(const QString &path, const QString &destination, MetadataCompletion completion);
    // files/upload of the local file to `path`, overwriting; an upload session above the
    // threshold.
    void upload(const QString &path, const QString &source, MetadataCompletion completion);
    // files/create_folder_v2, no autorename.
    void createFolder(const QString &path, MetadataCompletion completion);
    // auth/token/revoke; the client forgets its tokens whatever the answer.
    void revokeToken(Completion completion);

    // The Dropbox-API-Arg header form of a JSON object: compact, every character outside
    // printable ASCII written as \uXXXX.
    static QByteArray headerSafeJson(const QJsonObject &object);
    // Null when the URL may be used: https, or http on the loopback address.
    static QKError checkBaseURL(const QUrl &url);

signals:
    // The access token was refreshed (the new pair is to be stored) or dropped (empty).
    void tokensChanged(const QKDropboxClient::Tokens &tokens);

private:
    class Worker;
    struct UploadSession;

    Configuration m_configuration;
    mutable QMutex m_tokenMutex;
    Tokens m_tokens;
    QThread *m_thread = nullptr;
    Worker *m_worker = nullptr;

    friend class Worker;
    friend struct UploadSession;
};

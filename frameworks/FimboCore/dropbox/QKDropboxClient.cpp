/*
 * Talks to the Dropbox HTTP API from a thread of its own. A request method packs its arguments
 * into a Worker::Call and hands it to that thread, where send() holds it during a back-off,
 * dispatch() checks address and tokens and posts it, and finished() sorts the answer and runs the
 * call's done, which parses it for the caller's completion. An expired access token takes a detour
 * through refreshThen(), after which the call is sent once more. The tokens are shared between
 * threads under a mutex, while back-off and held calls belong to the worker's thread alone.
 * Completions of sent calls run on that thread too.
 */
#include "FimboCore/dropbox/QKDropboxClient.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <climits>
#include <memory>

const QString QKDropboxClient::ErrorDomain = QStringLiteral("QKDropboxErrorDomain");

namespace {

QKError makeError(int code, const QString &description, QVariantMap info = {}, const QKError &underlying = {})
{
    return QKError(QKDropboxClient::ErrorDomain, code, description, {}, underlying, std::move(info));
}

// An absent or unreadable value gives an invalid date, not an error, so one odd field does not
// spoil the whole metadata.
QDateTime parseTimestamp(const QJsonValue &value)
{
    QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (date.isValid())
        date = date.toUTC();
    return date;
}

// The base may have a path of its own: "/proxy/" and "/2/files/upload" give
// "/proxy/2/files/upload". Dropping the trailing slash keeps "//" out of the result.
QUrl endpoint(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString basePath = url.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// Empty bytes, broken JSON and valid JSON that is not an object all give nullopt, which most
// callers report as a malformed answer.
std::optional<QJsonObject> parseObject(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Retry-After as seconds or as an HTTP date; 0 when absent or past.
int retryAfterSeconds(const QByteArray &header)
{
    bool isNumber = false;
    // A number too large for int fails here as well, is then tried as a date, and ends as 0.
    const int seconds = header.trimmed().toInt(&isNumber);
    if (isNumber)
        return qMax(0, seconds);
    const QDateTime date = QDateTime::fromString(QString::fromLatin1(header).trimmed(), Qt::RFC2822Date);
    return date.isValid() ? int(qBound(qint64(0), QDateTime::currentDateTimeUtc().secsTo(date), qint64(INT_MAX))) : 0;
}

QKError malformedAnswer(const QString &route)
{
    return makeError(
        QKDropboxClient::MalformedAnswerError, Localized("Dropbox sent an answer that could not be read (%@).", route));
}

} // namespace

// An empty preference keeps the default of that address. The addresses are not judged here;
// dispatch() runs checkBaseURL() on every call before it is sent.
QKDropboxClient::Configuration QKDropboxClient::Configuration::fromPreferences()
{
    Configuration configuration;
    QKPreferences &preferences = QKPreferences::shared();
    const QString api = preferences.string(QKSettings::DropboxAPIBaseURL);
    if (!api.isEmpty())
        configuration.apiBaseURL = QUrl(api);
    const QString content = preferences.string(QKSettings::DropboxContentBaseURL);
    if (!content.isEmpty())
        configuration.contentBaseURL = QUrl(content);
    const QString authorize = preferences.string(QKSettings::DropboxAuthorizeURL);
    if (!authorize.isEmpty())
        configuration.authorizeURL = QUrl(authorize);
    configuration.applicationKey = preferences.string(QKSettings::DropboxApplicationKey);
    configuration.redirectURI = preferences.string(QKSettings::DropboxRedirectURI);
    // Zero or a negative number keeps the default timeout; 30 becomes 30000 ms.
    const qint64 timeout = preferences.integer(QKSettings::DropboxTimeoutSeconds);
    if (timeout > 0)
        configuration.timeoutMs = int(timeout * 1000);
    return configuration;
}

QString QKDropboxClient::Configuration::effectiveRedirectURI() const
{
    if (!redirectURI.isEmpty())
        return redirectURI;
    return QStringLiteral("db-") + applicationKey + QStringLiteral("://2/token");
}

// Missing fields become empty strings, size 0 or invalid dates. A tag other than these three
// leaves `kind` at its default, with the raw text still in `tag`.
QKDropboxClient::Metadata QKDropboxClient::Metadata::fromJson(const QJsonObject &object)
{
    Metadata metadata;
    metadata.tag = object.value(QStringLiteral(".tag")).toString();
    if (metadata.tag == QLatin1String("file"))
        metadata.kind = File;
    else if (metadata.tag == QLatin1String("folder"))
        metadata.kind = Folder;
    else if (metadata.tag == QLatin1String("deleted"))
        metadata.kind = Deleted;
    metadata.name = object.value(QStringLiteral("name")).toString();
    metadata.pathLower = object.value(QStringLiteral("path_lower")).toString();
    metadata.pathDisplay = object.value(QStringLiteral("path_display")).toString();
    metadata.id = object.value(QStringLiteral("id")).toString();
    metadata.rev = object.value(QStringLiteral("rev")).toString();
    metadata.size = object.value(QStringLiteral("size")).toInteger();
    metadata.serverModified = parseTimestamp(object.value(QStringLiteral("server_modified")));
    metadata.clientModified = parseTimestamp(object.value(QStringLiteral("client_modified")));
    return metadata;
}

QByteArray QKDropboxClient::headerSafeJson(const QJsonObject &object)
{
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort unit = c.unicode();
        if (unit >= 0x20 && unit < 0x7f)
            out.append(char(unit));
        else
            out.append(QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0')).toLatin1());
    }
    return out;
}

QKError QKDropboxClient::checkBaseURL(const QUrl &url)
{
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return {};
    if (url.isValid() && url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback())
        return {};
    return makeError(InsecureURLError,
        Localized("The Dropbox address %@ is refused: only https is used outside this computer.",
            url.toString(QUrl::RemoveUserInfo)));
}

// Runs on the client's thread and owns the network access manager there.
class QKDropboxClient::Worker : public QObject
{
public:
    // Holds everything needed to send the request, and to send it again: the same Call moves
    // through the back-off queue and through a token refresh. For that reason an upload names a
    // range of a file instead of carrying its bytes.
    struct Call
    {
        QString route; // "files/list_folder", for errors and logs
        QUrl url;
        QByteArray contentType;
        // Null, not merely empty, means that no such header is sent.
        QByteArray apiArg; // the Dropbox-API-Arg header, when set
        QByteArray body;
        QString bodyFile; // the body is this file's bytes from bodyOffset, bodyLength long
        qint64 bodyOffset = 0;
        // -1 stands for everything from bodyOffset to the end of the file.
        qint64 bodyLength = -1;
        QString destination; // a download: the body goes to this file
        // False for the token refresh, which sends no bearer header and must not set off another
        // refresh when it is answered with 401.
        bool authenticated = true;
        // Status 200: the body (empty for a download) and the Dropbox-API-Result header.
        std::function<void(QByteArray body, QByteArray result, QKError error)> done;
    };

    explicit Worker(QKDropboxClient *client)
        : m_client(client)
    { }

    // Sends the call, or holds it while the server's announced back-off lasts.
    void send(Call call, bool afterRefresh = false);

private:
    // A download's body as it streams into a save file beside its destination.
    struct Download
    {
        std::unique_ptr<QSaveFile> output;
        // Set when the local file could not be opened or written. The request is then aborted, and
        // this flag is what tells that abort from a timeout.
        bool failed = false;
        // Bytes taken from the network so far, compared with the announced sizes at the end.
        qint64 received = 0;
    };

    void dispatch(Call call, bool afterRefresh);
    QNetworkRequest makeRequest(const Call &call, const Tokens &tokens) const;
    QNetworkReply *post(const QNetworkRequest &request, const Call &call);
    static void appendToDownload(QNetworkReply *reply, Download &download);
    void finished(QNetworkReply *reply, Call call, bool afterRefresh, const std::shared_ptr<Download> &download);
    static QKError finishDownload(QNetworkReply *reply, const Call &call, Download &download, QKError error);
    void refreshThen(Call call);
    QKError errorForReply(QNetworkReply *reply, const QByteArray &body, const QString &route) const;
    void backOff(const QKError &error);
    void sendHeldCalls();

    // Outlives the worker, since the client's destructor waits for this thread to finish.
    QKDropboxClient *m_client;
    QNetworkAccessManager *m_manager = nullptr;
    // One back-off for every request: after a 429 (or a 503 with Retry-After) nothing goes
    // out before the announced time, so a pass cannot hammer a server that asked for rest.
    QDeadlineTimer m_backOffUntil {Qt::PreciseTimer};
    QTimer *m_backOffTimer = nullptr;
    // The flag beside each call is its afterRefresh, kept so that a call held after a refresh does
    // not refresh a second time.
    QList<std::pair<Call, bool>> m_held;
};

void QKDropboxClient::Worker::send(Call call, bool afterRefresh)
{
    if (!m_backOffUntil.hasExpired()) {
        m_held.append({std::move(call), afterRefresh});
        return;
    }
    dispatch(std::move(call), afterRefresh);
}

// Starts or lengthens the wait when the error carries a retryAfter; an empty error or one without
// it counts as 0 and changes nothing.
void QKDropboxClient::Worker::backOff(const QKError &error)
{
    const int announced = error.userInfo().value(QStringLiteral("retryAfter")).toInt();
    if (announced <= 0)
        return;
    // The cap keeps a huge announcement from stopping the client for that long: with a maximum of
    // 120, an announced 600 waits 120 s.
    const int cap = qMax(1, m_client->m_configuration.maxRetryAfterSeconds);
    const qint64 waitMs = qint64(qMin(announced, cap)) * 1000;
    // A shorter wait never cuts a longer one: with 40 s left, a new request for 10 s is ignored.
    if (!m_backOffUntil.hasExpired() && m_backOffUntil.remainingTime() >= waitMs)
        return;
    m_backOffUntil.setRemainingTime(waitMs, Qt::PreciseTimer);
    QK_LOG(QStringLiteral("Dropbox asked to wait %1 s (%2); requests wait until then")
               .arg(announced)
               .arg(error.userInfo().value(QStringLiteral("route")).toString()));
    if (!m_backOffTimer) {
        m_backOffTimer = new QTimer(this);
        m_backOffTimer->setSingleShot(true);
        m_backOffTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_backOffTimer, &QTimer::timeout, this, [this] { sendHeldCalls(); });
    }
    // Restarting the one timer also replaces an earlier, shorter wait that was still running.
    m_backOffTimer->start(int(waitMs));
}

void QKDropboxClient::Worker::sendHeldCalls()
{
    // The deadline decides, not the timer. If the timer fires a little early, it is set again for
    // what is left, at least 1 ms, so that it does not spin on zero.
    if (!m_backOffUntil.hasExpired()) {
        m_backOffTimer->start(int(qMax<qint64>(1, m_backOffUntil.remainingTime())));
        return;
    }
    // In the order they were asked; one that meets a new back-off is held again.
    QList<std::pair<Call, bool>> held;
    // The list is emptied before the loop because send() may append to m_held again, and the list
    // being walked must not grow under it.
    held.swap(m_held);
    for (auto &[call, afterRefresh] : held)
        send(std::move(call), afterRefresh);
}

// Ends in one of three ways: a request goes out, the call waits for a token refresh, or its done
// gets an error at once.
void QKDropboxClient::Worker::dispatch(Call call, bool afterRefresh)
{
    // Made here and not in the constructor, which runs on the creator's thread; the manager has to
    // belong to the thread that uses it.
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    // Comes before the tokens are read, so neither the access token nor, in a refresh call, the
    // refresh token goes to a refused address.
    if (const QKError urlError = checkBaseURL(call.url)) {
        call.done({}, {}, urlError);
        return;
    }
    // Read anew at each dispatch, so a call that was held or refreshed goes out with the current
    // access token.
    const Tokens tokens = m_client->tokens();
    if (call.authenticated && tokens.accessToken.isEmpty()) {
        // With only a refresh token at hand, an access token is fetched first instead of spending
        // a request on a certain 401. The afterRefresh test keeps this from looping.
        if (!tokens.refreshToken.isEmpty() && !afterRefresh) {
            refreshThen(std::move(call));
            return;
        }
        call.done({}, {}, makeError(NotAuthorizedError, Localized("Fimbo is not authorised to use Dropbox.")));
        return;
    }

    QNetworkReply *reply = post(makeRequest(call, tokens), call);
    if (!reply) {
        call.done({}, {}, makeError(LocalFileError, Localized("The file %@ could not be read.", call.bodyFile)));
        return;
    }
    // Shared because both handlers below need it: one fills it as data arrives, the other commits
    // or drops it.
    std::shared_ptr<Download> download;
    if (!call.destination.isEmpty()) {
        download = std::make_shared<Download>();
        download->output = std::make_unique<QSaveFile>(call.destination);
        QObject::connect(
            reply, &QNetworkReply::readyRead, reply, [reply, download]() { appendToDownload(reply, *download); });
    }
    QObject::connect(
        reply, &QNetworkReply::finished, this, [this, reply, call = std::move(call), afterRefresh, download]() mutable {
            finished(reply, std::move(call), afterRefresh, download);
        });
}

QNetworkRequest QKDropboxClient::Worker::makeRequest(const Call &call, const Tokens &tokens) const
{
    QNetworkRequest request(call.url);
    request.setTransferTimeout(m_client->m_configuration.timeoutMs);
    // A redirect comes back as its own 3xx status and ends as an error in errorForReply(), so the
    // bearer token is not carried on to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, call.contentType);
    if (call.authenticated)
        request.setRawHeader("Authorization", "Bearer " + tokens.accessToken.toUtf8());
    if (!call.apiArg.isNull())
        request.setRawHeader("Dropbox-API-Arg", call.apiArg);
    return request;
}

// None when the body's file cannot be read.
QNetworkReply *QKDropboxClient::Worker::post(const QNetworkRequest &request, const Call &call)
{
    if (call.bodyFile.isEmpty())
        return m_manager->post(request, call.body);
    QFile file(call.bodyFile);
    if (!file.open(QIODevice::ReadOnly) || (call.bodyOffset > 0 && !file.seek(call.bodyOffset)))
        return nullptr;
    // The range is read when the request is made, so a call sent again after a 401 reads the same
    // bytes from disk once more.
    return m_manager->post(request, file.read(call.bodyLength < 0 ? file.size() - call.bodyOffset : call.bodyLength));
}

// Runs for each readyRead and once more from finished(). The save file is opened only when a 200
// brings data; for any other status the body stays unread, so that finished() can parse it as the
// error's JSON.
void QKDropboxClient::Worker::appendToDownload(QNetworkReply *reply, Download &download)
{
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 || download.failed)
        return;
    if (!download.output->isOpen() && !download.output->open(QIODevice::WriteOnly)) {
        download.failed = true;
        reply->abort();
        return;
    }
    const QByteArray chunk = reply->readAll();
    download.received += chunk.size();
    if (download.output->write(chunk) != chunk.size()) {
        download.failed = true;
        // Aborting leads to finished(), where finishDownload() sees the flag and reports the file
        // error.
        reply->abort();
    }
}

// Takes each reply to its end: one refresh for an expired token, otherwise the error is worked
// out, the back-off noted, the download settled and done called.
void QKDropboxClient::Worker::finished(
    QNetworkReply *reply, Call call, bool afterRefresh, const std::shared_ptr<Download> &download)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only the first 401 of a call leads here. After a refresh, another 401 becomes an
    // AuthorizationError, which stops an endless exchange of refreshes and refusals.
    if (status == 401 && call.authenticated && !afterRefresh && !m_client->tokens().refreshToken.isEmpty()) {
        if (download)
            download->output->cancelWriting();
        QK_LOG(QStringLiteral("Dropbox access token refused for %1; refreshing it").arg(call.route));
        refreshThen(std::move(call));
        return;
    }
    // Picks up bytes that arrived after the last readyRead; without it the end of the file could
    // be missing and the size check below would fail.
    if (download && status == 200 && reply->error() == QNetworkReply::NoError)
        appendToDownload(reply, *download);
    // An aborted reply (a timeout) is closed and has nothing more to read.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    QKError error = errorForReply(reply, body, call.route);
    // Must come before done: a completion often sends the next request straight away, and that one
    // has to find the back-off already in force.
    backOff(error);
    if (download)
        error = finishDownload(reply, call, *download, std::move(error));
    call.done(download ? QByteArray() : body, reply->rawHeader("Dropbox-API-Result"), error);
}

// Commits the download when it arrived whole, otherwise drops it: the destination changes
// only by the save file's one rename.
QKError QKDropboxClient::Worker::finishDownload(
    QNetworkReply *reply, const Call &call, Download &download, QKError error)
{
    const QKError writeError
        = makeError(LocalFileError, Localized("The file %@ could not be written.", call.destination));
    // Tested before `error`, because the abort that follows a failed write looks like a timeout to
    // errorForReply() and would hide the real cause.
    if (download.failed) {
        download.output->cancelWriting();
        return writeError;
    }
    if (!error) {
        // The announced size (header and metadata) must be what arrived, or the copy is cut short.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const auto metadata = parseObject(reply->rawHeader("Dropbox-API-Result"));
        // -1 marks metadata without a size, and that comparison is then skipped. With a size of
        // 1000 and 600 bytes received, the download is dropped as truncated.
        const qint64 size = metadata ? metadata->value(QStringLiteral("size")).toInteger(-1) : -1;
        if (!metadata)
            error = malformedAnswer(call.route);
        else if ((length.isValid() && length.toLongLong() != download.received)
            || (size >= 0 && size != download.received))
            error = makeError(
                TruncatedTransferError, Localized("The download of %@ did not arrive whole.", call.destination));
    }
    if (error) {
        download.output->cancelWriting();
        return error;
    }
    // An empty file never opened while it streamed.
    if ((!download.output->isOpen() && !download.output->open(QIODevice::WriteOnly)) || !download.output->commit())
        return writeError;
    return {};
}

// Trades the refresh token for a new access token and then sends the waiting call again. The
// refresh is a Call like the others, so the address check, the back-off and the error handling
// apply to it too; the waiting call lives inside its done until then.
void QKDropboxClient::Worker::refreshThen(Call call)
{
    const Tokens tokens = m_client->tokens();
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), tokens.refreshToken);
    form.addQueryItem(QStringLiteral("client_id"), m_client->m_configuration.applicationKey);

    Call refresh;
    refresh.route = QStringLiteral("oauth2/token");
    refresh.url = endpoint(m_client->m_configuration.apiBaseURL, QStringLiteral("/oauth2/token"));
    refresh.contentType = "application/x-www-form-urlencoded";
    refresh.body = form.toString(QUrl::FullyEncoded).toLatin1();
    refresh.authenticated = false;
    refresh.done = [this, call = std::move(call), refreshToken = tokens.refreshToken](
                       QByteArray body, QByteArray, QKError error) mutable {
        if (error) {
            // Only this tag clears the tokens. After any other failure, such as a timeout, they
            // are kept, the waiting call gets the error, and a later call can try again.
            if (error.userInfo().value(QStringLiteral("errorTag")).toString() == QLatin1String("invalid_grant")) {
                // Access was revoked on the website: this client is no longer authorised.
                m_client->setTokens({});
                emit m_client->tokensChanged({});
                error = makeError(NotAuthorizedError, Localized("Fimbo is not authorised to use Dropbox."), {}, error);
            }
            call.done({}, {}, error);
            return;
        }
        const auto answer = parseObject(body);
        const QString access = answer ? answer->value(QStringLiteral("access_token")).toString() : QString();
        if (access.isEmpty()) {
            call.done({}, {}, malformedAnswer(QStringLiteral("oauth2/token")));
            return;
        }
        const QString newRefresh = answer->value(QStringLiteral("refresh_token")).toString();
        // An answer normally brings only an access token, so the refresh token used for this
        // request is kept unless a new one came with it.
        const Tokens renewed {access, newRefresh.isEmpty() ? refreshToken : newRefresh};
        m_client->setTokens(renewed);
        emit m_client->tokensChanged(renewed);
        // afterRefresh is true here: if the new token is refused as well, the call fails instead
        // of refreshing again.
        send(std::move(call), true);
    };
    send(std::move(refresh), true);
}

// Gives an empty error for a sound 200. Otherwise the error's info carries what other code reads
// by key: backOff() takes retryAfter and route, refreshThen() takes errorTag.
QKError QKDropboxClient::Worker::errorForReply(QNetworkReply *reply, const QByteArray &body, const QString &route) const
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QVariantMap info;
    info.insert(QStringLiteral("route"), route);
    // Status 0 means that no HTTP answer came; a 200 with a network error broke off in the middle
    // of its body. Qt reports its transfer timeout as a cancelled operation, hence the two codes
    // for a timeout.
    if (status == 0 || (reply->error() != QNetworkReply::NoError && status == 200)) {
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            return makeError(TimeoutError, Localized("Dropbox did not answer in time."), info);
        return makeError(NetworkError, Localized("Dropbox could not be reached: %@", reply->errorString()), info);
    }
    info.insert(QStringLiteral("httpStatus"), status);
    if (status == 200)
        return {};

    const auto object = parseObject(body);
    QString summary;
    QString tag;
    if (object) {
        summary = object->value(QStringLiteral("error_summary")).toString();
        const QJsonValue error = object->value(QStringLiteral("error"));
        // API routes send `error` as an object with a ".tag", while oauth2/token sends a plain
        // string such as "invalid_grant". Both end up in `tag`.
        tag = error.isObject() ? error.toObject().value(QStringLiteral(".tag")).toString() : error.toString();
        if (summary.isEmpty())
            summary = object->value(QStringLiteral("error_description")).toString();
        if (summary.isEmpty())
            summary = tag;
    } else {
        // A body that is not a JSON object, for example a proxy's HTML page, is cut to its first
        // 300 bytes for the message.
        summary = QString::fromUtf8(body.left(300)).trimmed();
    }
    info.insert(QStringLiteral("errorSummary"), summary);
    info.insert(QStringLiteral("errorTag"), tag);

    switch (status) {
    case 400:
        return makeError(BadInputError, Localized("Dropbox refused the request: %@", summary), info);
    case 401:
        return makeError(AuthorizationError, Localized("Dropbox refused the authorisation: %@", summary), info);
    case 409:
        return makeError(EndpointError, Localized("Dropbox could not do it: %@", summary), info);
    case 429: {
        int wait = retryAfterSeconds(reply->rawHeader("Retry-After"));
        // The header goes first, then the retry_after inside the error object. With neither, the
        // wait is 1 s, so a 429 always starts a back-off.
        if (wait <= 0 && object)
            wait = object->value(QStringLiteral("error")).toObject().value(QStringLiteral("retry_after")).toInt();
        info.insert(QStringLiteral("retryAfter"), wait > 0 ? wait : 1);
        return makeError(
            RateLimitError, Localized("Dropbox asks to wait %i s before trying again.", wait > 0 ? wait : 1), info);
    }
    default:
        break;
    }
    if (status >= 500) {
        // A busy server may say when to come back, as a rate limit does.
        if (const int wait = retryAfterSeconds(reply->rawHeader("Retry-After")); wait > 0)
            info.insert(QStringLiteral("retryAfter"), wait);
        return makeError(ServerError, Localized("Dropbox had an error (HTTP %i).", status), info);
    }
    // Any other status becomes the error code itself; an unfollowed redirect gives 302, for
    // instance.
    return makeError(status, Localized("Dropbox answered with HTTP %i.", status), info);
}

// Worker and thread are made without a parent, since an object with a parent cannot be moved to
// another thread.
QKDropboxClient::QKDropboxClient(Configuration configuration, Tokens tokens, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_tokens(std::move(tokens))
    , m_thread(new QThread)
    , m_worker(new Worker(this))
{
    m_thread->setObjectName(QStringLiteral("Dropbox client"));
    m_worker->moveToThread(m_thread);
    // Lets the worker, with its manager and timer, be deleted on the thread where they live, as
    // that thread ends.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

// Waiting makes sure that no handler still uses the configuration, the tokens or the mutex when
// they are destroyed. The wait has to come from another thread, so a client must not be deleted
// inside a completion that runs on its own thread.
QKDropboxClient::~QKDropboxClient()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// Returns a copy made under the lock, so the access and refresh tokens come from the same pair
// even while the worker renews them.
QKDropboxClient::Tokens QKDropboxClient::tokens() const
{
    QMutexLocker locker(&m_tokenMutex);
    return m_tokens;
}

// Does not emit tokensChanged; the code that calls it does so afterwards. The lock is free by
// then, so a slot may call tokens() without a deadlock.
void QKDropboxClient::setTokens(const Tokens &tokens)
{
    QMutexLocker locker(&m_tokenMutex);
    m_tokens = tokens;
}

bool QKDropboxClient::hasTokens() const
{
    return !tokens().isEmpty();
}

namespace {

// Takes a listing whole or not at all: one entry that is not an object, or a missing cursor or
// has_more, gives nullopt, so a partial list is never passed on as complete.
std::optional<QKDropboxClient::ListFolderResult> listingFrom(const QJsonObject &object)
{
    const QJsonValue entries = object.value(QStringLiteral("entries"));
    const QJsonValue cursor = object.value(QStringLiteral("cursor"));
    const QJsonValue hasMore = object.value(QStringLiteral("has_more"));
    if (!entries.isArray() || !cursor.isString() || !hasMore.isBool())
        return std::nullopt;
    QKDropboxClient::ListFolderResult result;
    const QJsonArray array = entries.toArray();
    result.entries.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (!entry.isObject())
            return std::nullopt;
        result.entries.append(QKDropboxClient::Metadata::fromJson(entry.toObject()));
    }
    result.cursor = cursor.toString();
    result.hasMore = hasMore.toBool();
    return result;
}

} // namespace

// Lists only the folder's direct entries. While the result's hasMore is true, its cursor goes to
// listFolderContinue() for the next part.
void QKDropboxClient::listFolder(const QString &path, ListFolderCompletion completion)
{
    Worker::Call call;
    call.route = QStringLiteral("files/list_folder");
    call.url = endpoint(m_configuration.apiBaseURL, QStringLiteral("/2/files/list_folder"));
    call.contentType = "application/json";
    call.body = QJsonDocument(QJsonObject {{QStringLiteral("path"), path}, {QStringLiteral("recursive"), false}})
                    .toJson(QJsonDocument::Compact);
    // The route is copied into the handler because the call itself is moved away below.
    call.done = [completion = std::move(completion), route = call.route](QByteArray body, QByteArray, QKError error) {
        if (error)
            return completion(std::nullopt, error);
        const auto object = parseObject(body);
        auto result = object ? listingFrom(*object) : std::nullopt;
        if (!result)
            return completion(std::nullopt, malformedAnswer(route));
        completion(std::move(result), {});
    };
    // Moves the call over to the worker's thread, the only one that touches the back-off state and
    // the network manager.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call = std::move(call)]() mutable { worker->send(std::move(call)); });
}

// The cursor stands for the folder and the position in it, so no path is sent. The answer has the
// same form as that of listFolder().
void QKDropboxClient::listFolderContinue(const QString &cursor, ListFolderCompletion completion)
{
    Worker::Call call;
    call.route = QStringLiteral("files/list_folder/continue");
    call.url = endpoint(m_configuration.apiBaseURL, QStringLiteral("/2/files/list_folder/continue"));
    call.contentType = "application/json";
    call.body = QJsonDocument(QJsonObject {{QStringLiteral("cursor"), cursor}}).toJson(QJsonDocument::Compact);
    call.done = [completion = std::move(completion), route = call.route](QByteArray body, QByteArray, QKError error) {
        if (error)
            return completion(std::nullopt, error);
        const auto object = parseObject(body);
        auto result = object ? listingFrom(*object) : std::nullopt;
        if (!result)
            return completion(std::nullopt, malformedAnswer(route));
        completion(std::move(result), {});
    };
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call = std::move(call)]() mutable { worker->send(std::move(call)); });
}

// On this route the body is the file itself, so the path travels in the request's Dropbox-API-Arg
// header and the metadata comes back in Dropbox-API-Result. The completion gets the metadata only
// after the file is in place at `destination`.
void QKDropboxClient::download(const QString &path, const QString &destination, MetadataCompletion completion)
{
    Worker::Call call;
    call.route = QStringLiteral("files/download");
    call.url = endpoint(m_configuration.contentBaseURL, QStringLiteral("/2/files/download"));
    call.contentType = "application/octet-stream";
    call.apiArg = headerSafeJson(QJsonObject {{QStringLiteral("path"), path}});
    call.body = QByteArray("");
    call.destination = destination;
    call.done = [completion = std::move(completion), route = call.route](QByteArray, QByteArray result, QKError error) {
        if (error)
            return completion(std::nullopt, error);
        const auto object = parseObject(result);
        if (!object)
            return completion(std::nullopt, malformedAnswer(route));
        completion(Metadata::fromJson(*object), {});
    };
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call = std::move(call)]() mutable { worker->send(std::move(call)); });
}

namespace {

// The answer of files/upload and of a session's finish: the file's metadata.
std::function<void(QByteArray, QByteArray, QKError)> uploadedMetadata(
    QKDropboxClient::MetadataCompletion completion, const QString &route)
{
    return [completion = std::move(completion), route](QByteArray body, QByteArray, QKError error) {
        if (error)
            return completion(std::nullopt, error);
        const auto object = parseObject(body);
        if (!object)
            return completion(std::nullopt, malformedAnswer(route));
        QKDropboxClient::Metadata metadata = QKDropboxClient::Metadata::fromJson(*object);
        // The route already says that this is a file, so `kind` does not depend on a ".tag" being
        // in the answer.
        metadata.kind = QKDropboxClient::Metadata::File;
        completion(metadata, {});
    };
}

} // namespace

// A file above the threshold goes up in a session: its first chunk starts it, the middle
// ones are appended and the last one finishes it with the commit. One chunk is in memory.
struct QKDropboxClient::UploadSession : std::enable_shared_from_this<UploadSession>
{
    // Used only on the client's worker thread once upload() has handed the session over.
    QKDropboxClient *client;
    QString source;
    qint64 size = 0;
    qint64 chunk = 1;
    QJsonObject commit;
    MetadataCompletion completion;
    // Empty until the start call is answered, which is also how sendNextChunk() knows that it is
    // sending the first chunk.
    QString id;
    // Bytes the server has confirmed, and so the place in the source where the next chunk begins.
    qint64 offset = 0;

    static Worker::Call uploadCall(const QString &route, const QUrl &contentBase, const QString &source)
    {
        Worker::Call call;
        call.route = route;
        call.url = endpoint(contentBase, QStringLiteral("/2/") + route);
        call.contentType = "application/octet-stream";
        call.bodyFile = source;
        return call;
    }

    // Sends one chunk, choosing the route by position. With a size of 10 and chunks of 4, start
    // carries bytes 0 to 3, append_v2 4 to 7 and finish the last 2. If the first chunk already
    // covers the file, start carries it all, and the next round has length 0 and sends finish with
    // an empty body.
    void sendNextChunk()
    {
        const qint64 length = qMin(chunk, size - offset);
        const bool last = offset + length >= size;
        const QJsonObject cursor {{QStringLiteral("session_id"), id}, {QStringLiteral("offset"), offset}};
        QString route;
        QJsonObject argument;
        if (id.isEmpty()) {
            route = QStringLiteral("files/upload_session/start");
            argument = {{QStringLiteral("close"), false}};
        } else if (!last) {
            route = QStringLiteral("files/upload_session/append_v2");
            argument = {{QStringLiteral("cursor"), cursor}, {QStringLiteral("close"), false}};
        } else {
            route = QStringLiteral("files/upload_session/finish");
            argument = {{QStringLiteral("cursor"), cursor}, {QStringLiteral("commit"), commit}};
        }
        Worker::Call call = uploadCall(route, client->m_configuration.contentBaseURL, source);
        call.apiArg = headerSafeJson(argument);
        call.bodyOffset = offset;
        call.bodyLength = length;
        // The handler's shared pointer keeps the session alive while a chunk is under way. The
        // finish call needs only the completion, so the session can go once that call is made.
        if (id.isEmpty() || !last)
            call.done = [self = shared_from_this(), length, route](QByteArray body, QByteArray, QKError error) {
                self->chunkSent(body, length, route, error);
            };
        else
            call.done = uploadedMetadata(completion, route);
        // Called directly, since this already runs on the worker's thread. A back-off holds a
        // chunk like any other call.
        client->m_worker->send(std::move(call));
    }

    // Chunks go strictly one after another: the next is sent only from here, after the last was
    // accepted. An error ends the upload, and the completion gets it.
    void chunkSent(const QByteArray &body, qint64 length, const QString &route, const QKError &error)
    {
        if (error)
            return completion(std::nullopt, error);
        if (id.isEmpty()) {
            const auto object = parseObject(body);
            id = object ? object->value(QStringLiteral("session_id")).toString() : QString();
            if (id.isEmpty())
                return completion(std::nullopt, malformedAnswer(route));
        }
        // Moves on only after success, because the cursor's offset must equal the number of bytes
        // the server holds.
        offset += length;
        sendNextChunk();
    }
};

void QKDropboxClient::upload(const QString &path, const QString &source, MetadataCompletion completion)
{
    const QFileInfo info(source);
    // A missing source or a folder is reported at once, on the caller's own thread and before
    // upload() returns, unlike the results of sent calls.
    if (!info.isFile()) {
        completion(std::nullopt, makeError(LocalFileError, Localized("The file %@ could not be read.", source)));
        return;
    }
    // Shared by both ways of uploading: a file already at the path is overwritten, and the server
    // may not pick another name.
    const QJsonObject commit {{QStringLiteral("path"), path}, {QStringLiteral("mode"), QStringLiteral("overwrite")},
        {QStringLiteral("autorename"), false}, {QStringLiteral("mute"), false},
        {QStringLiteral("strict_conflict"), false}};

    // A file of exactly the threshold still goes up in one request; its bodyLength stays -1, so
    // post() reads all of it.
    if (info.size() <= m_configuration.uploadSessionThreshold) {
        Worker::Call call
            = UploadSession::uploadCall(QStringLiteral("files/upload"), m_configuration.contentBaseURL, source);
        call.apiArg = headerSafeJson(commit);
        call.done = uploadedMetadata(std::move(completion), call.route);
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, call = std::move(call)]() mutable { worker->send(std::move(call)); });
        return;
    }
    auto session = std::make_shared<UploadSession>();
    session->client = this;
    session->source = source;
    session->size = info.size();
    // At least 1, as a chunk of 0 bytes would never advance the offset and the session would not
    // end.
    session->chunk = qMax<qint64>(1, m_configuration.uploadChunkSize);
    session->commit = commit;
    session->completion = std::move(completion);
    QMetaObject::invokeMethod(m_worker, [session]() { session->sendNextChunk(); });
}

void QKDropboxClient::createFolder(const QString &path, MetadataCompletion completion)
{
    Worker::Call call;
    call.route = QStringLiteral("files/create_folder_v2");
    call.url = endpoint(m_configuration.apiBaseURL, QStringLiteral("/2/files/create_folder_v2"));
    call.contentType = "application/json";
    // Without autorename, a name that is already taken comes back as an error (409, EndpointError)
    // instead of a second folder under another name.
    call.body = QJsonDocument(QJsonObject {{QStringLiteral("path"), path}, {QStringLiteral("autorename"), false}})
                    .toJson(QJsonDocument::Compact);
    call.done = [completion = std::move(completion), route = call.route](QByteArray body, QByteArray, QKError error) {
        if (error)
            return completion(std::nullopt, error);
        const auto object = parseObject(body);
        // This route wraps the folder in a "metadata" object, unlike an upload, whose answer is
        // the metadata itself.
        const QJsonValue metadata = object ? object->value(QStringLiteral("metadata")) : QJsonValue();
        if (!metadata.isObject())
            return completion(std::nullopt, malformedAnswer(route));
        Metadata folder = Metadata::fromJson(metadata.toObject());
        folder.kind = Metadata::Folder;
        completion(folder, {});
    };
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call = std::move(call)]() mutable { worker->send(std::move(call)); });
}

void QKDropboxClient::revokeToken(Completion completion)
{
    Worker::Call call;
    call.route = QStringLiteral("auth/token/revoke");
    call.url = endpoint(m_configuration.apiBaseURL, QStringLiteral("/2/auth/token/revoke"));
    call.contentType = "application/json";
    // A route without arguments takes the JSON value null as its body.
    call.body = QByteArray("null");
    // The tokens are dropped whatever the server answered, so the client is signed out locally
    // even when offline; the completion still learns of the error.
    call.done = [this, completion = std::move(completion)](QByteArray, QByteArray, QKError error) {
        setTokens({});
        emit tokensChanged({});
        completion(error);
    };
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call = std::move(call)]() mutable { worker->send(std::move(call)); });
}

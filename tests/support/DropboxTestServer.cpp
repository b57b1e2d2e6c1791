/*
 * Answers HTTP requests in the manner of the Dropbox API from a file tree held in memory. Each
 * request enters through handle(), which logs it, offers it to the test's override and otherwise
 * passes it to answer(); that applies the rate limit, method and authorisation checks and picks a
 * route handler. Handlers read their JSON through argument() and end in a listing, a commit or an
 * error. Requests run on the HTTP server's own thread, so the state shared with the test is
 * guarded by m_mutex: public methods lock it themselves, while private helpers rely on handle()
 * holding it.
 */
#include "DropboxTestServer.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QUrlQuery>

using Response = LocalHttpServer::Response;
using Request = LocalHttpServer::Request;

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// "/a/b" gives "/a", while "/a" gives the empty string, which stands for the root. The loops that
// walk up a path stop at that empty string.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : path.left(slash);
}

// The Z in the format is a literal letter, so the date must be converted to UTC first. Fractions
// of a second are dropped.
QString timestamp(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// Accepts the empty root and "/a", but neither "a" nor "/a/"; a lone "/" fails as well because it
// ends with a slash.
bool validPath(const QString &path)
{
    return path.isEmpty() || (path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')));
}

} // namespace

// The clock starts before the fallback is set, so each logged time counts from the creation of the
// server.
DropboxTestServer::DropboxTestServer()
{
    m_clock.start();
    m_http.setFallback([this](const Request &request) { return handle(request); });
}

// Adds the folder and its ancestors: "/a/b" inserts "/a/b" and "/a". The root itself is not
// stored, which is why listing() treats it separately.
void DropboxTestServer::putFolder(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    for (QString folder = path; !folder.isEmpty(); folder = parentOf(folder))
        m_folders.insert(folder);
}

void DropboxTestServer::putFile(const QString &path, const QByteArray &content, const QDateTime &serverModified)
{
    // Must come before the lock: putFolder() takes the same non-recursive mutex and would deadlock
    // if it were already held here.
    putFolder(parentOf(path));
    QMutexLocker locker(&m_mutex);
    File &file = m_files[path];
    file.content = content;
    file.serverModified = serverModified;
    // A new entry starts with rev 1 and is raised at once, so the first version of a file carries
    // rev 2.
    ++file.rev;
}

// Hands out a copy made under the lock, so later uploads do not change what the caller holds.
std::optional<DropboxTestServer::File> DropboxTestServer::file(const QString &path) const
{
    QMutexLocker locker(&m_mutex);
    const auto found = m_files.constFind(path);
    if (found == m_files.constEnd())
        return std::nullopt;
    return *found;
}

QStringList DropboxTestServer::folders() const
{
    QMutexLocker locker(&m_mutex);
    QStringList list(m_folders.begin(), m_folders.end());
    // QSet has no defined order; sorting gives tests a list they can compare directly.
    list.sort();
    return list;
}

// The size has to be at least 1: with 0 a page of a folder that has entries stays empty, its
// cursor does not advance and has_more remains true.
void DropboxTestServer::setPageSize(int size)
{
    QMutexLocker locker(&m_mutex);
    m_pageSize = size;
}

// Replaces the two strings only. The expired flag keeps its value until a grant in token()
// succeeds.
void DropboxTestServer::setTokens(const QString &accessToken, const QString &refreshToken)
{
    QMutexLocker locker(&m_mutex);
    m_accessToken = accessToken;
    m_refreshToken = refreshToken;
}

QString DropboxTestServer::accessToken() const
{
    QMutexLocker locker(&m_mutex);
    return m_accessToken;
}

void DropboxTestServer::expireAccessToken()
{
    QMutexLocker locker(&m_mutex);
    // The token string is kept, as checkAuthorization() needs it to tell an expired token from an
    // unknown one.
    m_expired = true;
}

void DropboxTestServer::revokeRefreshToken()
{
    QMutexLocker locker(&m_mutex);
    m_refreshRevoked = true;
    // Expiring the access token too makes the client's next call fail, which leads it to the
    // refresh that is then refused.
    m_expired = true;
}

void DropboxTestServer::expectAuthorizationCode(
    const QString &code, const QString &codeChallenge, const QString &redirectURI)
{
    QMutexLocker locker(&m_mutex);
    m_code = code;
    m_challenge = codeChallenge;
    m_redirectURI = redirectURI;
}

// The handler runs on the server's thread without the mutex held. Returning nullopt passes the
// request on to the normal answer, and an empty function removes the override.
void DropboxTestServer::setOverride(std::function<std::optional<Response>(const Request &)> handler)
{
    QMutexLocker locker(&m_mutex);
    m_override = std::move(handler);
}

QStringList DropboxTestServer::problems() const
{
    QMutexLocker locker(&m_mutex);
    return m_problems;
}

QStringList DropboxTestServer::routes() const
{
    QMutexLocker locker(&m_mutex);
    return m_routes;
}

void DropboxTestServer::clearRoutes()
{
    QMutexLocker locker(&m_mutex);
    m_routes.clear();
    m_log.clear();
}

// For requests that break the API's shape: the text is kept for problems() and also sent to the
// client. Errors a correct client can meet go through pathError() instead and are not recorded.
Response DropboxTestServer::refuse(const QString &problem)
{
    m_problems.append(problem);
    return Response::text("Error in call: " + problem.toUtf8(), 400);
}

// Builds the API's nested union. With tag "path" and inner "not_found" the error becomes
// {".tag":"path","path":{".tag":"not_found"}}.
Response DropboxTestServer::pathError(int status, const QString &summary, const QString &tag, const QString &inner)
{
    const QJsonObject error {{QStringLiteral(".tag"), tag}, {tag, QJsonObject {{QStringLiteral(".tag"), inner}}}};
    return Response::json(
        compact({{QStringLiteral("error_summary"), summary}, {QStringLiteral("error"), error}}), status);
}

// Returns nullopt when the request may go on, otherwise the finished refusal. A missing bearer
// header counts as a problem of the client; a rejected token gives a plain 401 and is not
// recorded.
std::optional<Response> DropboxTestServer::checkAuthorization(const Request &request)
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return refuse(QStringLiteral("no bearer authorisation"));
    // Seven is the length of "Bearer " with its space, so "Bearer access-2" yields "access-2".
    const QString token = QString::fromUtf8(header.mid(7));
    if (token != m_accessToken || m_expired) {
        // Only the current token can be reported as expired; one replaced by a refresh is invalid
        // even while the flag is set.
        const QString tag = m_expired && token == m_accessToken ? QStringLiteral("expired_access_token")
                                                                : QStringLiteral("invalid_access_token");
        return Response::json(compact({{QStringLiteral("error_summary"), tag + QStringLiteral("/..")},
                                  {QStringLiteral("error"), QJsonObject {{QStringLiteral(".tag"), tag}}}}),
            401);
    }
    return std::nullopt;
}

// Reads the JSON argument from the Dropbox-API-Arg header or from the body, depending on the call
// style. On nullopt the reason is in *problem, which must not be null; callers pass it to
// refuse().
std::optional<QJsonObject> DropboxTestServer::argument(
    const Request &request, const QStringList &allowed, bool inHeader, QString *problem)
{
    QByteArray text;
    if (inHeader) {
        text = request.header("Dropbox-API-Arg");
        for (const char c : text) {
            if (uchar(c) < 0x20 || uchar(c) >= 0x7f) {
                *problem = QStringLiteral("Dropbox-API-Arg is not ASCII-safe");
                return std::nullopt;
            }
        }
        if (request.header("Content-Type") != "application/octet-stream") {
            *problem = QStringLiteral("content-style call without application/octet-stream");
            return std::nullopt;
        }
    } else {
        text = request.body;
        // A prefix test, so that "application/json; charset=utf-8" is accepted too; content-style
        // calls need an exact match.
        if (!request.header("Content-Type").startsWith("application/json")) {
            *problem = QStringLiteral("rpc call without application/json");
            return std::nullopt;
        }
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // Malformed JSON yields a null document, so this one test covers both broken text and arrays.
    if (!document.isObject()) {
        *problem = QStringLiteral("argument is not a JSON object: ") + QString::fromUtf8(text);
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // Catches unknown top-level keys only. A missing key passes and later reads as an undefined
    // value, so each handler has to check what it needs.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key())) {
            *problem = QStringLiteral("unknown field ") + it.key();
            return std::nullopt;
        }
    }
    return object;
}

QJsonObject DropboxTestServer::fileMetadata(const QString &path, const File &file) const
{
    // The id is a hash of the path, so it stays the same across versions, while rev grows with
    // each write and is padded to nine hex digits: 2 becomes "000000002".
    return {{QStringLiteral(".tag"), QStringLiteral("file")},
        {QStringLiteral("name"), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)},
        {QStringLiteral("path_lower"), path.toLower()}, {QStringLiteral("path_display"), path},
        {QStringLiteral("id"), QStringLiteral("id:") + QString::number(qHash(path))},
        {QStringLiteral("client_modified"), timestamp(file.serverModified)},
        {QStringLiteral("server_modified"), timestamp(file.serverModified)},
        {QStringLiteral("rev"), QStringLiteral("%1").arg(file.rev, 9, 16, QLatin1Char('0'))},
        {QStringLiteral("size"), file.content.size()}, {QStringLiteral("is_downloadable"), true},
        {QStringLiteral("content_hash"),
            QString::fromLatin1(QCryptographicHash::hash(file.content, QCryptographicHash::Sha256).toHex())}};
}

// Lists the direct children of a folder, starting at index `from`. The full list is rebuilt on
// each call, so an index continues the previous page correctly as long as the tree has not changed
// in between.
Response DropboxTestServer::listing(const QString &folder, int from)
{
    if (!folder.isEmpty() && !m_folders.contains(folder))
        return pathError(409, QStringLiteral("path/not_found/"), QStringLiteral("path"), QStringLiteral("not_found"));
    QJsonArray all;
    for (const QString &sub : std::as_const(m_folders)) {
        if (parentOf(sub) == folder)
            all.append(QJsonObject {{QStringLiteral(".tag"), QStringLiteral("folder")},
                {QStringLiteral("name"), sub.mid(sub.lastIndexOf(QLatin1Char('/')) + 1)},
                {QStringLiteral("path_lower"), sub.toLower()}, {QStringLiteral("path_display"), sub},
                {QStringLiteral("id"), QStringLiteral("id:f") + QString::number(qHash(sub))}});
    }
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        if (parentOf(it.key()) == folder)
            all.append(fileMetadata(it.key(), it.value()));
    }
    QJsonArray page;
    // With a page size of 2 and five entries, the calls start at 0, 2 and 4; the last one returns
    // one entry, next becomes 5 and has_more is false.
    for (int i = from; i < all.size() && page.size() < m_pageSize; ++i)
        page.append(all.at(i));
    const int next = from + int(page.size());
    // The cursor itself carries the folder and the next index, so the server keeps no state for a
    // listing in progress.
    const QString cursor
        = QString::fromLatin1(compact({{QStringLiteral("folder"), folder}, {QStringLiteral("from"), next}}).toBase64());
    return Response::json(compact({{QStringLiteral("entries"), page}, {QStringLiteral("cursor"), cursor},
        {QStringLiteral("has_more"), next < all.size()}}));
}

// Last step of both a plain upload and a finished session: checks path and conflict, then stores
// the content as a new version.
Response DropboxTestServer::commitUpload(const QJsonObject &commit, const QByteArray &content)
{
    const QString path = commit.value(QStringLiteral("path")).toString();
    if (!validPath(path) || path.isEmpty())
        return refuse(QStringLiteral("upload path ") + path);
    const QJsonValue mode = commit.value(QStringLiteral("mode"));
    // The mode may come as "overwrite" or as {".tag":"overwrite"}. A missing mode gives an empty
    // tag, which is fine for a new file but a conflict for an existing one.
    const QString modeTag
        = mode.isObject() ? mode.toObject().value(QStringLiteral(".tag")).toString() : mode.toString();
    if (m_files.contains(path) && modeTag != QLatin1String("overwrite"))
        return pathError(
            409, QStringLiteral("path/conflict/file/"), QStringLiteral("path"), QStringLiteral("conflict"));
    // The folders are inserted directly because putFolder() would lock the mutex that handle()
    // already holds.
    for (QString folder = parentOf(path); !folder.isEmpty(); folder = parentOf(folder))
        m_folders.insert(folder);
    File &file = m_files[path];
    file.content = content;
    // Server dates move on by a second per write so a test can tell the versions apart.
    QDateTime date = QDateTime::currentDateTimeUtc();
    // Cuts the date to whole seconds, the precision that timestamp() reports, so that the
    // comparison below sees what a client sees.
    date.setTime(QTime(date.time().hour(), date.time().minute(), date.time().second()));
    // Two writes within 12:00:05 get 12:00:05 and 12:00:06, and a third gets 12:00:07. A file put
    // with a future date also moves on from that date.
    if (file.serverModified.isValid() && date <= file.serverModified)
        date = file.serverModified.addSecs(1);
    file.serverModified = date;
    ++file.rev;
    return Response::json(compact(fileMetadata(path, file)));
}

Response DropboxTestServer::handle(const Request &request)
{
    QMutexLocker locker(&m_mutex);
    // "/2/files/upload" becomes "files/upload", and "/oauth2/token", which has no version prefix,
    // becomes "oauth2/token".
    QString route = QString::fromUtf8(request.path);
    if (route.startsWith(QLatin1String("/2/")))
        route = route.mid(3);
    else if (route.startsWith(QLatin1Char('/')))
        route = route.mid(1);
    m_routes.append(route);
    // Logged on arrival with status 0, so a request that is still being answered can be seen in
    // log().
    m_log.append({route, m_clock.elapsed(), 0});
    // An index rather than a reference, since the list may grow and move its entries while the
    // lock is released below.
    const qsizetype entry = m_log.size() - 1;
    if (m_override) {
        // The copy lets the test replace m_override while this call runs. Unlocking lets the
        // handler stall, or call this server's public methods, without a deadlock.
        auto handler = m_override;
        locker.unlock();
        if (auto answer = handler(request)) {
            locker.relock();
            m_log[entry].status = answer->status;
            m_log[entry].answeredMs = m_clock.elapsed();
            return *answer;
        }
        // The override declined; the lock must be held again before answer() touches the tree and
        // tokens.
        locker.relock();
    }
    const Response response = answer(route, request);
    m_log[entry].status = response.status;
    m_log[entry].answeredMs = m_clock.elapsed();
    return response;
}

// The order of checks matters: a rate limit hits every route including the token call, and the
// token call comes before the bearer check because a client asks for a token when it has no valid
// one.
Response DropboxTestServer::answer(const QString &route, const Request &request)
{
    if (m_rateLimitedRequests != 0) {
        // A positive count runs down to 0 and normal answers resume; a negative one is left alone
        // and so has no end.
        if (m_rateLimitedRequests > 0)
            --m_rateLimitedRequests;
        return rateLimited();
    }
    if (request.method != "POST")
        return refuse(QStringLiteral("%1 with method %2").arg(route, QString::fromLatin1(request.method)));
    if (route == QLatin1String("oauth2/token"))
        return token(request);
    if (const auto refused = checkAuthorization(request))
        return *refused;

    using Route = Response (DropboxTestServer::*)(const Request &);
    // Built once and shared by all instances, which works because it holds member pointers and no
    // object.
    static const QHash<QString, Route> routes {
        {QStringLiteral("auth/token/revoke"), &DropboxTestServer::revoke},
        {QStringLiteral("files/list_folder"), &DropboxTestServer::listFolder},
        {QStringLiteral("files/list_folder/continue"), &DropboxTestServer::listFolderContinue},
        {QStringLiteral("files/download"), &DropboxTestServer::download},
        {QStringLiteral("files/upload"), &DropboxTestServer::upload},
        {QStringLiteral("files/upload_session/start"), &DropboxTestServer::startSession},
        {QStringLiteral("files/upload_session/append_v2"), &DropboxTestServer::continueSession},
        {QStringLiteral("files/upload_session/finish"), &DropboxTestServer::continueSession},
        {QStringLiteral("files/create_folder_v2"), &DropboxTestServer::createFolder},
    };
    const auto found = routes.constFind(route);
    if (found == routes.constEnd())
        return refuse(QStringLiteral("unknown route ") + route);
    return (this->*found.value())(request);
}

// Gives the delay in the JSON and in the Retry-After header, so a client may read either.
Response DropboxTestServer::rateLimited() const
{
    const QJsonObject error {{QStringLiteral("reason"), QJsonObject {{QStringLiteral(".tag"), "too_many_requests"}}},
        {QStringLiteral("retry_after"), m_retryAfterSeconds}};
    return Response::json(compact({{QStringLiteral("error_summary"), QStringLiteral("too_many_requests/..")},
                              {QStringLiteral("error"), error}}),
        m_rateLimitStatus)
        .withHeader("Retry-After", QByteArray::number(m_retryAfterSeconds));
}

// Handles the code and refresh grants for a client without a secret. Badly formed calls go to
// refuse(), while a wrong code or token gets invalid_grant and is not recorded as a problem.
Response DropboxTestServer::token(const Request &request)
{
    if (request.header("Content-Type") != "application/x-www-form-urlencoded")
        return refuse(QStringLiteral("token call not form-encoded"));
    if (request.headers.contains("authorization"))
        return refuse(QStringLiteral("token call with an authorisation header"));
    const QUrlQuery form(QString::fromUtf8(request.body));
    auto grantError = [](const QString &description) {
        return Response::json(compact({{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                  {QStringLiteral("error_description"), description}}),
            400);
    };
    const QString grant = form.queryItemValue(QStringLiteral("grant_type"));
    if (form.hasQueryItem(QStringLiteral("client_secret")))
        return refuse(QStringLiteral("a client secret was sent"));
    if (form.queryItemValue(QStringLiteral("client_id")).isEmpty())
        return refuse(QStringLiteral("no client_id"));
    if (grant == QLatin1String("refresh_token")) {
        if (m_refreshRevoked || form.queryItemValue(QStringLiteral("refresh_token")) != m_refreshToken)
            return grantError(QStringLiteral("refresh token is invalid or revoked"));
    } else if (grant == QLatin1String("authorization_code")) {
        // PKCE with S256: the challenge is the verifier's SHA-256 in base64url without padding, 43
        // characters for the 32 bytes, and must equal the one given to expectAuthorizationCode().
        const QByteArray verifier = form.queryItemValue(QStringLiteral("code_verifier")).toLatin1();
        const QString challenge
            = QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        // The test for an empty m_code keeps a request without a code from matching once the code
        // is used or when none was set. The redirect URI is fully decoded because it is compared
        // with a plain string.
        if (m_code.isEmpty() || form.queryItemValue(QStringLiteral("code")) != m_code || challenge != m_challenge
            || form.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded) != m_redirectURI)
            return grantError(QStringLiteral("code doesn't exist or has expired"));
        // A code works once; a second exchange gets invalid_grant.
        m_code.clear();
        m_refreshToken = QStringLiteral("refresh-%1").arg(++m_tokenSerial);
    } else {
        return refuse(QStringLiteral("grant_type ") + grant);
    }
    // The serial is shared by tokens and upload sessions. On a fresh server a code grant gives
    // refresh-1 and access-2, and a refresh after it gives access-3.
    m_accessToken = QStringLiteral("access-%1").arg(++m_tokenSerial);
    m_expired = false;
    // The lifetime is only reported: no timer runs, and a token expires when the test says so.
    QJsonObject answer {{QStringLiteral("access_token"), m_accessToken}, {QStringLiteral("expires_in"), 14400},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("account_id"), QStringLiteral("dbid:test")}, {QStringLiteral("uid"), QStringLiteral("12345")}};
    // A refresh keeps the refresh token it was called with, so none is returned then.
    if (grant == QLatin1String("authorization_code"))
        answer.insert(QStringLiteral("refresh_token"), m_refreshToken);
    return Response::json(compact(answer));
}

Response DropboxTestServer::revoke(const Request &request)
{
    if (request.body != "null" && !request.body.isEmpty())
        return refuse(QStringLiteral("revoke with an argument"));
    // With both strings cleared, a later call with the old token is answered as invalid, not as
    // expired.
    m_accessToken.clear();
    m_refreshToken.clear();
    return Response::json("null");
}

Response DropboxTestServer::listFolder(const Request &request)
{
    QString problem;
    const auto arg = argument(request,
        {QStringLiteral("path"), QStringLiteral("recursive"), QStringLiteral("include_deleted"),
            QStringLiteral("limit")},
        false, &problem);
    if (!arg)
        return refuse(problem);
    const QString path = arg->value(QStringLiteral("path")).toString();
    // The type check tells a missing path from "", which is a valid request for the root.
    if (!arg->value(QStringLiteral("path")).isString() || !validPath(path))
        return refuse(QStringLiteral("list_folder path ") + path);
    return listing(path, 0);
}

Response DropboxTestServer::listFolderContinue(const Request &request)
{
    QString problem;
    const auto arg = argument(request, {QStringLiteral("cursor")}, false, &problem);
    if (!arg)
        return refuse(problem);
    const auto cursor
        = QJsonDocument::fromJson(QByteArray::fromBase64(arg->value(QStringLiteral("cursor")).toString().toLatin1()));
    // A cursor that does not decode to a JSON object is answered with a reset error, which asks
    // the client to list from the start.
    if (!cursor.isObject())
        return pathError(409, QStringLiteral("reset/"), QStringLiteral("reset"), QStringLiteral("reset"));
    return listing(cursor[QStringLiteral("folder")].toString(), cursor[QStringLiteral("from")].toInt());
}

Response DropboxTestServer::download(const Request &request)
{
    QString problem;
    const auto arg = argument(request, {QStringLiteral("path"), QStringLiteral("rev")}, true, &problem);
    if (!arg)
        return refuse(problem);
    if (!request.body.isEmpty())
        return refuse(QStringLiteral("download with a body"));
    const QString path = arg->value(QStringLiteral("path")).toString();
    const auto found = m_files.constFind(path);
    if (found == m_files.constEnd())
        return pathError(409, QStringLiteral("path/not_found/.."), QStringLiteral("path"), QStringLiteral("not_found"));
    Response response;
    response.status = 200;
    response.body = found->content;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    // The body is the raw content, so the metadata travels in a header.
    response.headers.append(qMakePair(QByteArray("Dropbox-API-Result"), compact(fileMetadata(path, *found))));
    return response;
}

namespace {

// Fields an upload may carry without being refused; commitUpload() acts on path and mode alone.
const QStringList CommitFields {QStringLiteral("path"), QStringLiteral("mode"), QStringLiteral("autorename"),
    QStringLiteral("client_modified"), QStringLiteral("mute"), QStringLiteral("strict_conflict"),
    QStringLiteral("content_hash")};

} // namespace

Response DropboxTestServer::upload(const Request &request)
{
    QString problem;
    const auto arg = argument(request, CommitFields, true, &problem);
    if (!arg)
        return refuse(problem);
    // The limit is 157,286,400 bytes; a body of exactly that size still passes.
    if (request.body.size() > 150 * 1024 * 1024)
        return pathError(413, QStringLiteral("payload_too_large/"), QStringLiteral("payload_too_large"), {});
    return commitUpload(*arg, request.body);
}

Response DropboxTestServer::startSession(const Request &request)
{
    QString problem;
    const auto arg = argument(request, {QStringLiteral("close"), QStringLiteral("session_type")}, true, &problem);
    if (!arg)
        return refuse(problem);
    const QString id = QStringLiteral("session-%1").arg(++m_tokenSerial);
    // The body of the start call is already the first chunk, so the next offset a client sends
    // must equal its size.
    m_sessions.insert(id, request.body);
    return Response::json(compact({{QStringLiteral("session_id"), id}}));
}

// append_v2 and finish: the chunk at the cursor's offset; finish commits the whole file.
Response DropboxTestServer::continueSession(const Request &request)
{
    // Both routes lead here, and the path's ending decides which fields are allowed and whether
    // the file is committed.
    const bool finish = request.path.endsWith("finish");
    QString problem;
    const auto arg = argument(request,
        finish ? QStringList {QStringLiteral("cursor"), QStringLiteral("commit")}
               : QStringList {QStringLiteral("cursor"), QStringLiteral("close")},
        true, &problem);
    if (!arg)
        return refuse(problem);
    const QJsonObject cursor = arg->value(QStringLiteral("cursor")).toObject();
    const QString id = cursor.value(QStringLiteral("session_id")).toString();
    // A missing cursor ends here too, as its session id reads as an empty string.
    if (!m_sessions.contains(id))
        return pathError(409, QStringLiteral("lookup_failed/not_found/"), QStringLiteral("lookup_failed"),
            QStringLiteral("not_found"));
    QByteArray &data = m_sessions[id];
    // The offset must equal the bytes received so far: after a start with 4 bytes and an append of
    // 6 at offset 4, the next call needs offset 10. A chunk sent twice is therefore refused
    // instead of being stored twice.
    if (cursor.value(QStringLiteral("offset")).toInteger() != data.size())
        return pathError(409, QStringLiteral("lookup_failed/incorrect_offset/"), QStringLiteral("lookup_failed"),
            QStringLiteral("incorrect_offset"));
    data.append(request.body);
    if (!finish)
        return Response::json("null");
    // take() removes the session before the commit, so it is gone even if the commit is refused,
    // and `data` must not be used after this.
    const QByteArray content = m_sessions.take(id);
    return commitUpload(arg->value(QStringLiteral("commit")).toObject(), content);
}

Response DropboxTestServer::createFolder(const Request &request)
{
    QString problem;
    const auto arg = argument(request, {QStringLiteral("path"), QStringLiteral("autorename")}, false, &problem);
    if (!arg)
        return refuse(problem);
    const QString path = arg->value(QStringLiteral("path")).toString();
    if (path.isEmpty() || !validPath(path))
        return refuse(QStringLiteral("create_folder path ") + path);
    // An existing folder is a conflict rather than a success, so a client has to cope with that
    // answer; missing parents are created along with the folder.
    if (m_folders.contains(path))
        return pathError(
            409, QStringLiteral("path/conflict/folder/"), QStringLiteral("path"), QStringLiteral("conflict"));
    for (QString folder = path; !folder.isEmpty(); folder = parentOf(folder))
        m_folders.insert(folder);
    // The id is formed as in listing(), so a folder keeps the id given here when it is listed
    // later.
    return Response::json(compact({{QStringLiteral("metadata"),
        QJsonObject {{QStringLiteral("name"), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)},
            {QStringLiteral("path_lower"), path.toLower()}, {QStringLiteral("path_display"), path},
            {QStringLiteral("id"), QStringLiteral("id:f") + QString::number(qHash(path))}}}}));
}

// The three values change under one lock, so no request sees a new count with an old delay or
// status.
void DropboxTestServer::answerRateLimited(int requests, int retryAfterSeconds, int status)
{
    QMutexLocker locker(&m_mutex);
    m_rateLimitedRequests = requests;
    m_retryAfterSeconds = retryAfterSeconds;
    m_rateLimitStatus = status;
}

QList<DropboxTestServer::LoggedRequest> DropboxTestServer::log() const
{
    QMutexLocker locker(&m_mutex);
    return m_log;
}

/*
 * Carries a Dropbox sign-in from the browser's authorisation page to a pair of tokens. begin()
 * stores a random verifier and state and puts only the verifier's hash into the URL.
 * handleRedirectURL() matches the redirect against the stored state, ends the flow, and passes the
 * code with the verifier to exchangeCode(), whose reply tokensFromReply() turns into tokens or an
 * error. m_verifier and m_state are the only state between the two halves: they are set and
 * cleared together, so begin() must come before each redirect that is to be accepted.
 */
#include "FimboCore/dropbox/QKDropboxAuthenticator.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace {

// Base64url without padding uses only letters, digits, '-' and '_', so a token can stand in a
// query unescaped. The buffer may start uninitialised because the system generator overwrites each
// byte.
QString randomToken(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(data.begin(), data.end());
    return QString::fromLatin1(data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Failures made here share one code, so a caller that must tell them apart reads `info`: errorTag
// for a refusal, and httpStatus as well for a failed exchange.
QKError authorizationError(const QString &description, const QVariantMap &info = {})
{
    return QKError(QKDropboxClient::ErrorDomain, QKDropboxClient::NotAuthorizedError, description, {}, {}, info);
}

} // namespace

QKDropboxAuthenticator::QKDropboxAuthenticator(QKDropboxClient::Configuration configuration, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_manager(new QNetworkAccessManager(this))
{ }

QKDropboxAuthenticator::~QKDropboxAuthenticator() = default;

QString QKDropboxAuthenticator::codeChallengeForVerifier(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl QKDropboxAuthenticator::begin()
{
    // 32 random bytes give a 43-character verifier, the shortest RFC 7636 allows.
    m_verifier = randomToken(32);
    // 16 bytes give 22 characters. A non-empty state is also what hasPendingFlow() takes as the
    // sign of a running flow.
    m_state = randomToken(16);
    QUrl url = m_configuration.authorizeURL;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_configuration.applicationKey);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallengeForVerifier(m_verifier));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // Offline access is what makes Dropbox send a refresh token; tokensFromReply() rejects an
    // answer without one.
    query.addQueryItem(QStringLiteral("token_access_type"), QStringLiteral("offline"));
    // Encoded by hand because QUrlQuery leaves some reserved characters, such as '+', as they are.
    query.addQueryItem(QStringLiteral("redirect_uri"),
        QString::fromLatin1(QUrl::toPercentEncoding(m_configuration.effectiveRedirectURI())));
    query.addQueryItem(QStringLiteral("state"), m_state);
    // This replaces any query that the configured authorize address already had.
    url.setQuery(query);
    return url;
}

// Scheme and host are compared without case, port and path exactly. Where neither address names a
// port, both sides give -1 and match.
bool QKDropboxAuthenticator::isRedirectURL(const QUrl &url) const
{
    const QUrl redirect(m_configuration.effectiveRedirectURI());
    return url.scheme().compare(redirect.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(redirect.host(), Qt::CaseInsensitive) == 0 && url.port() == redirect.port()
        && url.path() == redirect.path();
}

bool QKDropboxAuthenticator::handleRedirectURL(const QUrl &url, Completion completion)
{
    if (!hasPendingFlow() || !isRedirectURL(url)) {
        QK_LOG(QStringLiteral("Dropbox redirect refused: no authorisation is pending for it"));
        return false;
    }
    const QUrlQuery query(url);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (state.isEmpty() || state != m_state) {
        // Someone else's redirect: the pending flow stays for the real one.
        QK_LOG(QStringLiteral("Dropbox redirect refused: its state is not the pending authorisation's"));
        return false;
    }
    // The flow is cleared before any completion runs. The same redirect arriving twice is
    // therefore refused the second time, and a completion may call begin() again without its new
    // flow being wiped afterwards.
    const QString verifier = m_verifier;
    m_verifier.clear();
    m_state.clear();

    if (query.hasQueryItem(QStringLiteral("error"))) {
        const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
        QK_LOG(QStringLiteral("Dropbox authorisation ended with %1").arg(error));
        completion(std::nullopt,
            authorizationError(
                Localized("Dropbox did not authorise Fimbo (%@).", error), {{QStringLiteral("errorTag"), error}}));
        return true;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty()) {
        completion(std::nullopt,
            authorizationError(Localized("Dropbox did not authorise Fimbo (%@).", QStringLiteral("no code"))));
        return true;
    }

    QUrl tokenURL = m_configuration.apiBaseURL;
    QString basePath = tokenURL.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    tokenURL.setPath(basePath + QStringLiteral("/oauth2/token"));
    // Checked before the code and verifier leave the program. A refused address still uses up the
    // flow, so another attempt needs a new begin().
    if (const QKError insecure = QKDropboxClient::checkBaseURL(tokenURL)) {
        completion(std::nullopt, insecure);
        return true;
    }
    exchangeCode(tokenURL, code, verifier, std::move(completion));
    return true;
}

// The authorisation code and the flow's verifier go to oauth2/token for the pair of tokens.
void QKDropboxAuthenticator::exchangeCode(
    const QUrl &tokenURL, const QString &code, const QString &verifier, Completion completion)
{
    QUrlQuery form;
    // A bare '+' in a form body reads as a space, so "a+b" has to travel as "a%2Bb". The verifier
    // below needs no such step, being base64url.
    form.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    form.addQueryItem(QStringLiteral("code_verifier"), verifier);
    form.addQueryItem(
        QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(m_configuration.applicationKey)));
    // Must be the same URI that begin() sent, as OAuth requires; both take it from
    // effectiveRedirectURI().
    form.addQueryItem(QStringLiteral("redirect_uri"),
        QString::fromLatin1(QUrl::toPercentEncoding(m_configuration.effectiveRedirectURI())));

    QNetworkRequest request(tokenURL);
    request.setTransferTimeout(m_configuration.timeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_manager->post(request, form.toString(QUrl::FullyEncoded).toLatin1());
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)]() {
        // Deletion waits for the event loop, so the reply can still be read in the next call.
        reply->deleteLater();
        tokensFromReply(reply, completion);
    });
}

void QKDropboxAuthenticator::tokensFromReply(QNetworkReply *reply, const Completion &completion)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    if (status != 200) {
        const QString reason = answer.value(QStringLiteral("error_description")).toString();
        // The server's own words come first, then the status, then Qt's text when no HTTP answer
        // arrived. A 502 with an HTML page parses to an empty object and so shows "HTTP 502"; a
        // failed connection has status 0 and shows errorString().
        const QString shown = !reason.isEmpty() ? reason
            : status                            ? QStringLiteral("HTTP %1").arg(status)
                                                : reply->errorString();
        completion(std::nullopt,
            authorizationError(Localized("Dropbox did not authorise Fimbo (%@).", shown),
                {{QStringLiteral("httpStatus"), status},
                    {QStringLiteral("errorTag"), answer.value(QStringLiteral("error")).toString()}}));
        return;
    }
    QKDropboxClient::Tokens tokens {answer.value(QStringLiteral("access_token")).toString(),
        answer.value(QStringLiteral("refresh_token")).toString()};
    // Both tokens are required: an access token alone would leave the client nothing to renew it
    // with.
    if (tokens.accessToken.isEmpty() || tokens.refreshToken.isEmpty()) {
        completion(std::nullopt,
            authorizationError(
                Localized("Dropbox sent an answer that could not be read (%@).", QStringLiteral("oauth2/token"))));
        return;
    }
    QK_LOG(QStringLiteral("Dropbox authorised"));
    completion(tokens, {});
}

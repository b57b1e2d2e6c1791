#pragma once

#include "FimboCore/dropbox/QKDropboxClient.h"
#include "QKCore/QKError.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// OAuth 2 with PKCE for a desktop program, which keeps no app secret: begin() makes the
// browser's authorisation URL with a fresh code verifier and state; the redirect that comes
// back ("db-<key>://2/token?code=…&state=…") is taken only while that flow is pending and only
// with its state, and its code is exchanged for an access and a refresh token. Runs on the
// thread that made it.
class QKDropboxAuthenticator : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<QKDropboxClient::Tokens>, QKError)>;

    explicit QKDropboxAuthenticator(QKDropboxClient::Configuration configuration, QObject *parent = nullptr);
    ~QKDropboxAuthenticator() override;

    // Starts a flow (replacing a pending one) and answers the URL to open in the browser.
    QUrl begin();
    bool hasPendingFlow() const { return !m_state.isEmpty(); }
    // Whether `url` is addressed to this program's redirect URI (whatever its query).
    bool isRedirectURL(const QUrl &url) const;
    // Handles the redirect: false (and nothing sent) when it belongs to no pending flow or
    // carries another state; otherwise the flow ends and the completion gets the tokens or
    // the error (the user refused, or the exchange failed).
    bool handleRedirectURL(const QUrl &url, Completion completion);

    // RFC 7636: base64url (no padding) of the verifier's SHA-256.
    static QString codeChallengeForVerifier(const QString &verifier);

private:
    void exchangeCode(const QUrl &tokenURL, const QString &code, const QString &verifier, Completion completion);
    static void tokensFromReply(QNetworkReply *reply, const Completion &completion);

    QKDropboxClient::Configuration m_configuration;
    QNetworkAccessManager *m_manager = nullptr;
    QString m_verifier;
    QString m_state;
};

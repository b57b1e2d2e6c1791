/*
 * Runs the Dropbox sign-in flow against a local test server, then checks where the resulting
 * tokens are kept. A flow starts with begin(), whose URL carries a state and a code challenge; the
 * redirect must bring the same state back before its code is exchanged for tokens. The fixture
 * shares one server and one authenticator between its helpers, and the server's route list shows
 * whether a redirect caused any traffic. The token store tests need no server and work on secret
 * stores alone.
 */
#include "DropboxTestServer.h"

#include "FimboCore/dropbox/QKDropboxAuthenticator.h"
#include "FimboCore/dropbox/QKDropboxTokenStore.h"
#include "FimboCore/secrets/QKMemorySecretStore.h"

#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using Tokens = QKDropboxClient::Tokens;

const QString Key = QStringLiteral("abcdefghijklmno");
// The scheme is "db-" followed by the application key, so a change to Key has to be repeated here.
const QString Redirect = QStringLiteral("db-abcdefghijklmno://2/token");

class DropboxAuthenticatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server has to listen first, because the configuration below takes its address.
        ASSERT_TRUE(server.listen());
        QKDropboxClient::Configuration configuration;
        configuration.apiBaseURL = server.baseUrl();
        configuration.applicationKey = Key;
        authenticator = std::make_unique<QKDropboxAuthenticator>(configuration);
    }

    // Begins a flow the server knows the code of; answers the redirect the browser would open.
    QUrl beginFlow()
    {
        // begin() makes the state and the challenge, so both are read from its URL. The server
        // gets the challenge to compare with the verifier sent later, and the state goes back
        // unchanged in the redirect.
        const QUrlQuery query(authenticator->begin());
        server.expectAuthorizationCode(
            QStringLiteral("the-code"), query.queryItemValue(QStringLiteral("code_challenge")), Redirect);
        return QUrl(Redirect + QStringLiteral("?code=the-code&state=") + query.queryItemValue(QStringLiteral("state")));
    }

    // Collects what the completion delivers; done tells "not called yet" apart from "called
    // without tokens".
    struct Outcome
    {
        bool done = false;
        std::optional<Tokens> tokens;
        QKError error;
    };

    std::shared_ptr<Outcome> handle(const QUrl &url, bool *accepted)
    {
        // The completion holds its own reference to the outcome, so an answer that arrives after
        // the test has given up still writes to live memory. The return value of handleRedirectURL
        // goes out through accepted, separately from the later outcome.
        auto outcome = std::make_shared<Outcome>();
        *accepted = authenticator->handleRedirectURL(url, [outcome](auto tokens, QKError error) {
            outcome->tokens = tokens;
            outcome->error = error;
            outcome->done = true;
        });
        return outcome;
    }

    // Declared before the authenticator and therefore destroyed after it, so the server outlives
    // its client.
    DropboxTestServer server;
    std::unique_ptr<QKDropboxAuthenticator> authenticator;
};

TEST(DropboxPKCE, ChallengeIsTheRFCsS256)
{
    // Verifier and challenge are the worked example of RFC 7636, which makes this a check against
    // the standard and not against the code's own output.
    EXPECT_EQ(
        QKDropboxAuthenticator::codeChallengeForVerifier(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
        QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

TEST_F(DropboxAuthenticatorTest, TheAuthorizeURLCarriesAFreshChallengeAndState)
{
    const QUrl first = authenticator->begin();
    const QUrl second = authenticator->begin();
    const QUrlQuery query(first);
    EXPECT_EQ(first.host(), QStringLiteral("www.dropbox.com"));
    EXPECT_EQ(first.path(), QStringLiteral("/oauth2/authorize"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), Key);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token_access_type")), QStringLiteral("offline"));
    // The redirect address contains colons and slashes that may be percent-encoded inside a query,
    // hence the full decoding before comparing.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), Redirect);
    // A SHA-256 digest is 32 bytes, or 256 bits; at 6 bits a character that takes 43 characters of
    // unpadded base64url.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    EXPECT_GE(query.queryItemValue(QStringLiteral("state")).size(), 16);
    // The application is a public client: the verifier proves who began the flow, so no secret may
    // appear in the URL.
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("client_secret")));
    const QUrlQuery again(second);
    EXPECT_NE(again.queryItemValue(QStringLiteral("state")), query.queryItemValue(QStringLiteral("state")));
    EXPECT_NE(
        again.queryItemValue(QStringLiteral("code_challenge")), query.queryItemValue(QStringLiteral("code_challenge")));
}

TEST_F(DropboxAuthenticatorTest, TheRedirectOfThePendingFlowGivesTokens)
{
    const QUrl redirect = beginFlow();
    bool accepted = false;
    const auto outcome = handle(redirect, &accepted);
    ASSERT_TRUE(accepted);
    // The exchange is a network round trip, so acceptance comes at once but the tokens only while
    // events are being processed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, 30000));
    ASSERT_TRUE(outcome->tokens) << outcome->error.debugDescription().toStdString();
    EXPECT_EQ(outcome->tokens->accessToken, server.accessToken());
    EXPECT_FALSE(outcome->tokens->refreshToken.isEmpty());
    EXPECT_EQ(server.problems(), QStringList());
    EXPECT_FALSE(authenticator->hasPendingFlow());

    // The same redirect again belongs to no flow.
    server.clearRoutes();
    // Completing the exchange used up the flow. With the routes cleared beforehand, an empty list
    // afterwards proves that the replayed code was not sent again.
    handle(redirect, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(server.routes(), QStringList());
}

TEST_F(DropboxAuthenticatorTest, RedirectsOfNoPendingFlowAreRefusedUnsent)
{
    // Starts as true so that the expected false can only come from the call.
    bool accepted = true;
    handle(QUrl(Redirect + QStringLiteral("?code=x&state=y")), &accepted);
    EXPECT_FALSE(accepted); // nothing begun

    const QUrl good = beginFlow();
    const QString state = QUrlQuery(good).queryItemValue(QStringLiteral("state"));
    // Each entry spoils one part of the good redirect. The last two carry the correct state, so
    // they can be refused only for their scheme or path.
    const QList<QPair<const char *, QString>> refused {
        {"wrong state", Redirect + QStringLiteral("?code=the-code&state=forged")},
        {"no state", Redirect + QStringLiteral("?code=the-code")},
        {"empty state", Redirect + QStringLiteral("?code=the-code&state=")},
        {"another scheme", QStringLiteral("db-otherkey1234567://2/token?code=the-code&state=") + state},
        {"another path", QStringLiteral("db-abcdefghijklmno://2/other?code=the-code&state=") + state},
    };
    for (const auto &[name, url] : refused) {
        handle(QUrl(url), &accepted);
        EXPECT_FALSE(accepted) << name;
    }
    // Refusal has to happen locally, before a code leaves the application. The flow also has to
    // survive all five attempts, or a stray redirect could cancel a sign-in in progress.
    EXPECT_EQ(server.routes(), QStringList());
    // The real redirect still completes after the forged ones.
    const auto outcome = handle(good, &accepted);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, 30000));
    EXPECT_TRUE(outcome->tokens) << outcome->error.debugDescription().toStdString();
}

TEST_F(DropboxAuthenticatorTest, ARefusalOrAFailedExchangeEndsTheFlowWithAnError)
{
    QUrlQuery query(authenticator->begin());
    bool accepted = false;
    auto outcome = handle(
        QUrl(Redirect
            + QStringLiteral("?error=access_denied&error_description=The+user+chose+not+to+give+your+app+access&state=")
            + query.queryItemValue(QStringLiteral("state"))),
        &accepted);
    ASSERT_TRUE(accepted);
    // No waiting here: a redirect that reports an error has no code to exchange, so the completion
    // has already run when handleRedirectURL returns.
    ASSERT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->tokens);
    EXPECT_EQ(outcome->error.userInfo().value(QStringLiteral("errorTag")).toString(), QStringLiteral("access_denied"));
    EXPECT_FALSE(authenticator->hasPendingFlow());

    // A code the server does not know (expired): its invalid_grant comes back.
    query = QUrlQuery(authenticator->begin());
    // The state is valid but the code was never announced to the server, so the redirect is
    // accepted and the failure comes from the exchange.
    outcome
        = handle(QUrl(Redirect + QStringLiteral("?code=stale&state=") + query.queryItemValue(QStringLiteral("state"))),
            &accepted);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, 30000));
    EXPECT_FALSE(outcome->tokens);
    EXPECT_EQ(outcome->error.code(), QKDropboxClient::NotAuthorizedError);
    EXPECT_EQ(outcome->error.userInfo().value(QStringLiteral("errorTag")).toString(), QStringLiteral("invalid_grant"));
    EXPECT_EQ(server.problems(), QStringList());
}

// A secret store whose service is missing, as on a desktop without a Secret Service.
class NoSecretService : public QKSecretStore
{
public:
    // Reading has to return a status together with a value, so the missing backend is paired with
    // an empty string.
    ReadResult readSecret(const QString &) override { return {NoBackendAvailable, QString()}; }
    qint32 writeSecret(const QString &, const QString &) override { return NoBackendAvailable; }
    qint32 deleteSecret(const QString &) override { return NoBackendAvailable; }
};

TEST(DropboxTokenStore, KeepsTokensInTheServiceOrInMemoryWhenThereIsNone)
{
    QKMemorySecretStore service;
    QKDropboxTokenStore store(service);
    EXPECT_TRUE(store.load().isEmpty());
    ASSERT_TRUE(store.save({QStringLiteral("a1"), QStringLiteral("r1")}));
    EXPECT_FALSE(store.keptInMemoryOnly());
    // A second store over the same service stands for the next run: it can find the token only if
    // the first one wrote it through to the service.
    EXPECT_EQ(QKDropboxTokenStore(service).load().refreshToken, QStringLiteral("r1")); // a later run finds them
    store.clear();
    EXPECT_TRUE(QKDropboxTokenStore(service).load().isEmpty());

    NoSecretService none;
    QKDropboxTokenStore session(none);
    // Saving succeeds although the service refuses the write, because the store falls back to its
    // own memory. The tokens then last as long as this store object, and keptInMemoryOnly() lets a
    // caller find that out.
    ASSERT_TRUE(session.save({QStringLiteral("a2"), QStringLiteral("r2")}));
    EXPECT_TRUE(session.keptInMemoryOnly());
    EXPECT_EQ(session.load().accessToken, QStringLiteral("a2"));
    session.clear();
    EXPECT_TRUE(session.load().isEmpty());
}

} // namespace

#pragma once

#include <QUrl>

#include <functional>

// Starts the Dropbox desktop authorisation: the authorisation page opens in the user's
// browser and a small window says that Fimbo waits for the answer, which comes back through
// the "db-<key>" redirect.
class QKDropboxAuthenticationUIHelper
{
public:
    static void authenticateWithDropbox();

    // A flow that replaces the browser one (a test's probe); none gives the browser one back.
    static void setAuthenticator(std::function<void()> authenticator);
    // Where the authorisation URL of a new flow comes from (the Dropbox helper).
    static void setAuthorizationURLProvider(std::function<QUrl()> provider);
    // How the URL is opened: the desktop's browser unless set (tests).
    static void setURLOpener(std::function<bool(const QUrl &)> opener);
};

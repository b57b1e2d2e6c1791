#pragma once

#include <functional>

// Starts the Dropbox desktop authorisation. The OAuth flow itself belongs to the Dropbox
// client; until one is registered the user is told that Dropbox is not available yet.
class QKDropboxAuthenticationUIHelper
{
public:
    static void authenticateWithDropbox();

    // The flow that authenticateWithDropbox() starts (the Dropbox client, or a test's probe).
    static void setAuthenticator(std::function<void()> authenticator);
};

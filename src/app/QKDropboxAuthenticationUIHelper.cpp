/*
 * Keeps one process-wide callback that a request for Dropbox authorisation runs; with none set,
 * the request is only logged.
 */
#include "app/QKDropboxAuthenticationUIHelper.h"

#include "QKCore/QKLog.h"

namespace {

std::function<void()> &authenticator()
{
    // Built on first use, so setting it during static initialisation works.
    static std::function<void()> flow;
    return flow;
}

} // namespace

void QKDropboxAuthenticationUIHelper::authenticateWithDropbox()
{
    if (authenticator())
        authenticator()();
    else
        QK_LOG(QStringLiteral("Dropbox authorisation requested, but this build has no Dropbox client"));
}

void QKDropboxAuthenticationUIHelper::setAuthenticator(std::function<void()> flow)
{
    authenticator() = std::move(flow);
}

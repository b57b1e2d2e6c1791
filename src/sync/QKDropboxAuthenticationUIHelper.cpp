#include "sync/QKDropboxAuthenticationUIHelper.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/QKAlert.h"

namespace {

std::function<void()> &authenticator()
{
    static std::function<void()> flow;
    return flow;
}

} // namespace

void QKDropboxAuthenticationUIHelper::authenticateWithDropbox()
{
    if (authenticator()) {
        authenticator()();
        return;
    }
    QK_LOG(QStringLiteral("Dropbox authorisation requested, but this build has no Dropbox client"));
    QKAlert alert;
    alert.setMessageText(Localized("Dropbox synchronization is not available in this version yet."));
    alert.setInformativeText(Localized("Your accounts stay on this computer. A later version of Fimbo will "
                                       "synchronize them over Dropbox."));
    alert.addOKButton();
    alert.runModal();
}

void QKDropboxAuthenticationUIHelper::setAuthenticator(std::function<void()> flow)
{
    authenticator() = std::move(flow);
}

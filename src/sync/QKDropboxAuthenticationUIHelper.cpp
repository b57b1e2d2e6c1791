/*
 * Gets a Dropbox authorisation URL from a registered provider, hands it to the browser and shows a
 * small window from which the same page can be opened again. The hooks are function-local statics
 * reached through reference-returning functions, so they are shared by the whole process and a
 * setter affects later calls. A replacement flow is asked first and ends the call. Without one,
 * the URL provider has to be set beforehand, otherwise the request is only logged.
 */
#include "sync/QKDropboxAuthenticationUIHelper.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/QKAlert.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

std::function<void()> &authenticator()
{
    static std::function<void()> flow;
    return flow;
}

std::function<QUrl()> &urlProvider()
{
    static std::function<QUrl()> provider;
    return provider;
}

std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// The window that stands for the flow while the browser has it.
QWidget *authorizationWindow(const QUrl &url)
{
    // Closing the window deletes it, which clears this pointer, so the next request builds a new
    // one. While it is still open, the same window is used again.
    static QPointer<QWidget> window;
    if (!window) {
        window = new QWidget(nullptr, Qt::Window);
        window->setObjectName(QStringLiteral("DropboxAuthViewController"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(Localized("Authorize Dropbox"));
        auto *layout = new QVBoxLayout(window);
        auto *label = new QLabel(Localized("Fimbo opened the Dropbox authorization page in your web browser. "
                                           "Allow Fimbo access there; the browser then returns you to Fimbo."),
            window);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("message"));
        layout->addWidget(label);
        auto *again = new QPushButton(Localized("Open the Page Again"), window);
        again->setObjectName(QStringLiteral("openAgain"));
        layout->addWidget(again);
        auto *close = new QPushButton(Localized("Close"), window);
        layout->addWidget(close);
        QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
        window->resize(420, 160);
    }
    auto *again = window->findChild<QPushButton *>(QStringLiteral("openAgain"));
    // A reused button still carries the connection made for the earlier URL. Left in place, one
    // click would open both the old page and the new one.
    again->disconnect();
    // The URL is captured by value for this request, while the opener is looked up at the click,
    // so one set later still takes effect.
    QObject::connect(again, &QPushButton::clicked, again, [url] {
        if (urlOpener())
            urlOpener()(url);
        else
            QDesktopServices::openUrl(url);
    });
    return window;
}

} // namespace

void QKDropboxAuthenticationUIHelper::authenticateWithDropbox()
{
    if (authenticator()) {
        authenticator()();
        return;
    }
    if (!urlProvider()) {
        QK_LOG(QStringLiteral("Dropbox authorisation requested before the Dropbox helper was set up"));
        return;
    }
    // Asked once per request, so the window's button, the browser and the alert below all carry
    // the same URL.
    const QUrl url = urlProvider()();
    QWidget *window = authorizationWindow(url);
    window->show();
    window->raise();
    const bool opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        QKAlert alert;
        alert.setMessageText(Localized("The web browser could not be opened."));
        alert.setInformativeText(Localized("Open this address in your browser to authorize Fimbo: %@", url.toString()));
        alert.addOKButton();
        alert.runModal();
    }
}

void QKDropboxAuthenticationUIHelper::setAuthenticator(std::function<void()> flow)
{
    authenticator() = std::move(flow);
}

void QKDropboxAuthenticationUIHelper::setAuthorizationURLProvider(std::function<QUrl()> provider)
{
    urlProvider() = std::move(provider);
}

void QKDropboxAuthenticationUIHelper::setURLOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

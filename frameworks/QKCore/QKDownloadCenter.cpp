/*
 * Fetches an address while the caller waits and gives back either the bytes or a QKError.
 * downloadJSON builds on downloadData, which checks the center and the address, sends the request,
 * waits in waitForReply and lets resultOf turn the outcome into a result. The outcome of the wait
 * counts before the reply's own status and error, because an abort leaves an error on the reply
 * too. The timeout, the size bound and the redirect choice are read during each download, so set
 * them before it starts.
 */
#include "QKCore/QKDownloadCenter.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

QKError downloadError(
    QKDownloadCenter::ErrorCode code, const QUrl &url, const QString &reason, QVariantMap userInfo = {})
{
    // The user name and password are stripped, so an address with a login does not carry it into
    // the error.
    userInfo.insert(QStringLiteral("url"), url.toString(QUrl::RemoveUserInfo));
    return QKError(
        QKDownloadCenter::errorDomain(), code, Localized("The download failed."), reason, QKError(), userInfo);
}

} // namespace

QKDownloadCenter::QKDownloadCenter(const QString &identifier, QNetworkAccessManager *session, QObject *parent)
    : QObject(parent)
    , m_identifier(identifier)
    , m_session(session)
{ }

QKDownloadCenter::~QKDownloadCenter() = default;

int QKDownloadCenter::timeoutMilliseconds() const
{
    // A positive value set on this center wins and is not bounded; 0 or less falls back to the
    // setting.
    if (m_timeoutMs > 0)
        return m_timeoutMs;
    const qint64 seconds = QKPreferences::shared().integer(QKSettings::DownloadTimeoutSeconds);
    // Bounding before the multiplication keeps the product within an int: a setting of 0 gives
    // 1000 ms, 5000 gives 3600000 ms.
    return int(qBound(qint64(1), seconds, qint64(3600)) * 1000);
}

void QKDownloadCenter::setTimeoutMilliseconds(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

void QKDownloadCenter::invalidate()
{
    // Set before the signal, so a slot that starts a download already gets `Invalidated`. A
    // download that is already waiting runs on, since the flag is read only at its start.
    m_invalidated = true;
    emit invalidated();
}

QKResult<QByteArray> QKDownloadCenter::downloadData(const QUrl &url)
{
    if (m_invalidated)
        return downloadError(
            Invalidated, url, QStringLiteral("The download center %1 is no longer in use.").arg(m_identifier));
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return downloadError(InvalidURL, url, QStringLiteral("The address is not valid."));

    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete it first, leaving the unique_ptr to delete it again.
    std::unique_ptr<QNetworkAccessManager> ownManager;
    QNetworkAccessManager *manager = m_session;
    if (!manager || manager->thread() != QThread::currentThread()) {
        ownManager = std::make_unique<QNetworkAccessManager>();
        manager = ownManager.get();
    }
    std::unique_ptr<QNetworkReply> reply(manager->get(requestFor(url)));
    const Wait wait = waitForReply(reply.get());
    return resultOf(reply.get(), url, wait);
}

QNetworkRequest QKDownloadCenter::requestFor(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Fimbo (%1)").arg(m_identifier));
    // With the manual policy the 3xx answer itself finishes the reply, which is what resultOf
    // needs to report `Redirected`.
    if (!m_followsRedirects)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QKDownloadCenter::Wait QKDownloadCenter::waitForReply(QNetworkReply *reply) const
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // The flag is set before the abort, since abort() itself makes the reply finish.
        timedOut = true;
        reply->abort();
        loop.quit();
    });
    // The size is checked while the answer arrives, so a huge one is never held whole.
    bool tooLarge = false;
    const qint64 maximumSize = m_maximumSize;
    auto checkSize = [&] {
        // Nothing reads the reply before resultOf, so bytesAvailable() is the whole body so far.
        // With a bound of 1000, 1000 bytes pass and 1001 abort. The flag keeps a signal raised by
        // the abort from aborting again.
        if (maximumSize > 0 && reply->bytesAvailable() > maximumSize && !tooLarge) {
            tooLarge = true;
            reply->abort();
            loop.quit();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, checkSize);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // An announced length lets the download stop before the body arrives. Without the header
        // this is 0, and checkSize alone keeps the bound.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (maximumSize > 0 && announced > maximumSize && !tooLarge) {
            tooLarge = true;
            reply->abort();
            loop.quit();
        }
    });
    // Started once and not restarted by arriving data, so the limit covers the whole download, not
    // a pause in it.
    timer.start(timeoutMilliseconds());
    // A finished reply does not signal again, so entering the loop then would wait out the
    // timeout. Inside the loop user input is held back, but other events still run and may call
    // into this center.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Catches data that no readyRead reported to the loop. A size overrun takes precedence over a
    // timeout.
    checkSize();
    if (tooLarge)
        return Wait::TooLarge;
    return timedOut ? Wait::TimedOut : Wait::Finished;
}

QKResult<QByteArray> QKDownloadCenter::resultOf(QNetworkReply *reply, const QUrl &url, Wait wait) const
{
    if (wait == Wait::TooLarge)
        return downloadError(TooLarge, url, QStringLiteral("The answer is longer than %1 bytes.").arg(m_maximumSize),
            {{QStringLiteral("maximumSize"), m_maximumSize}});
    if (wait == Wait::TimedOut)
        return downloadError(TimedOut, url,
            QStringLiteral("The server did not answer within %1 seconds.").arg(timeoutMilliseconds() / 1000.0));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Must come before the check of reply->error(): Qt sets an error for these statuses too, and
    // they would end as `NetworkError` without status and body. With no HTTP answer the status is
    // 0 and falls through.
    if (status >= 400)
        // The body goes along: services explain their errors in it.
        return downloadError(HTTPError, url, QStringLiteral("The server answered with status %1.").arg(status),
            {{QStringLiteral("statusCode"), status}, {QStringLiteral("body"), reply->readAll()}});
    if (status >= 300 && status < 400 && !m_followsRedirects) {
        // The target is reported as the server sent it and may be relative to the requested
        // address.
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        return downloadError(Redirected, url,
            QStringLiteral("The server sent the request elsewhere (%1).").arg(location.toString(QUrl::RemoveUserInfo)),
            {{QStringLiteral("statusCode"), status}, {QStringLiteral("location"), location}});
    }
    if (reply->error() != QNetworkReply::NoError)
        return downloadError(
            NetworkError, url, reply->errorString(), {{QStringLiteral("networkError"), int(reply->error())}});
    return reply->readAll();
}

QKResult<QVariantMap> QKDownloadCenter::downloadJSON(const QUrl &url)
{
    QKResult<QByteArray> data = downloadData(url);
    // Passed on unchanged, so the caller can tell a failed download from a bad answer. An empty
    // body gets past here and fails as `BadJSON`.
    if (!data)
        return data.error();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return downloadError(BadJSON, url,
            QStringLiteral("The answer is not JSON (%1 at offset %2).")
                .arg(parseError.errorString())
                .arg(parseError.offset));
    // Valid JSON such as [1, 2] ends here.
    if (!document.isObject())
        return downloadError(NotAnObject, url, QStringLiteral("The answer is not a JSON object."));
    return document.object().toVariantMap();
}

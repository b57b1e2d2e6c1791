#pragma once

#include "QKCore/QKResult.h"
#include "QKCore/QKSettings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Synchronous downloads for work that already runs off the main thread (the ARES lookup) or
// that must have its answer before it goes on. Each call waits in a local event loop for at
// most the timeout; TLS is verified as Qt does by default.
class QKDownloadCenter : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode {
        NetworkError = 1,
        TimedOut = 2,
        HTTPError = 3, // userInfo "statusCode"
        BadJSON = 4,
        NotAnObject = 5,
        Invalidated = 6,
        InvalidURL = 7,
        TooLarge = 8, // userInfo "maximumSize"
        Redirected = 9, // userInfo "location"; only when redirects are not followed
    };
    static QString errorDomain() { return QStringLiteral("QKDownloadCenterErrorDomain"); }
    static QString timeoutPreferenceKey() { return QKSettings::DownloadTimeoutSeconds.name(); }

    // `session` is used when it lives on the calling thread; otherwise each download makes
    // a network manager of its own there (Qt's managers serve their own thread only).
    explicit QKDownloadCenter(
        const QString &identifier, QNetworkAccessManager *session = nullptr, QObject *parent = nullptr);
    ~QKDownloadCenter() override;

    QString identifier() const { return m_identifier; }

    // The setting "QKDownloadTimeoutSeconds" (default 30) unless set on this center.
    int timeoutMilliseconds() const;
    void setTimeoutMilliseconds(int milliseconds);

    // An answer longer than this is cut off with `TooLarge`; 0 (the default) sets no bound.
    qint64 maximumSize() const { return m_maximumSize; }
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }
    // Whether a redirect is followed (the default, never from https to http); when not, a
    // redirect answer fails with `Redirected`.
    bool followsRedirects() const { return m_followsRedirects; }
    void setFollowsRedirects(bool follows) { m_followsRedirects = follows; }

    QKResult<QByteArray> downloadData(const QUrl &url);
    // The answer must be a JSON object.
    QKResult<QVariantMap> downloadJSON(const QUrl &url);

    // Ends the center's use: later downloads fail with `Invalidated`.
    void invalidate();

signals:
    void invalidated();

private:
    // How waiting for an answer ended; a reply that finished may still be an error.
    enum class Wait { Finished, TimedOut, TooLarge };

    QNetworkRequest requestFor(const QUrl &url) const;
    Wait waitForReply(QNetworkReply *reply) const;
    QKResult<QByteArray> resultOf(QNetworkReply *reply, const QUrl &url, Wait wait) const;

    QString m_identifier;
    QPointer<QNetworkAccessManager> m_session;
    int m_timeoutMs = 0;
    qint64 m_maximumSize = 0;
    bool m_followsRedirects = true;
    std::atomic_bool m_invalidated = false;
};

#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>

class QNetworkAccessManager;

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
    };
    static QString errorDomain() { return QStringLiteral("QKDownloadCenterErrorDomain"); }
    static QString timeoutPreferenceKey() { return QStringLiteral("QKDownloadTimeoutSeconds"); }

    // `session` is used when it lives on the calling thread; otherwise each download makes
    // a network manager of its own there (Qt's managers serve their own thread only).
    explicit QKDownloadCenter(
        const QString &identifier, QNetworkAccessManager *session = nullptr, QObject *parent = nullptr);
    ~QKDownloadCenter() override;

    QString identifier() const { return m_identifier; }

    // The setting "QKDownloadTimeoutSeconds" (default 30) unless set on this center.
    int timeoutMilliseconds() const;
    void setTimeoutMilliseconds(int milliseconds);

    QKResult<QByteArray> downloadData(const QUrl &url);
    // The answer must be a JSON object.
    QKResult<QVariantMap> downloadJSON(const QUrl &url);

    // Ends the center's use: later downloads fail with `Invalidated`.
    void invalidate();

private:
    QString m_identifier;
    QPointer<QNetworkAccessManager> m_session;
    int m_timeoutMs = 0;
    std::atomic_bool m_invalidated = false;
};

#pragma once

#include "QKCore/QKResult.h"
#include "QKCore/QKSettings.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QKDownloadCenter;

// Looks one company up in the ARES register of economic subjects by its company ID (IČO).
// The lookup blocks its caller, touches no interface and no account, and so may run on any
// thread; the settings are read when the reader is made.
class QKARESReader
{
public:
    struct ContactPrototype
    {
        QString ico;
        QString dic;
        QString name;
        QString residence;
    };
    using DownloadCenterFactory = std::function<std::unique_ptr<QKDownloadCenter>()>;

    static QString baseURLPreferenceKey() { return QKSettings::ARESBaseURL.name(); }
    static QString timeoutPreferenceKey() { return QKSettings::ARESTimeoutSeconds.name(); }
    static QString defaultBaseURL() { return QKSettings::ARESBaseURL.defaultValue; }
    static inline const int defaultTimeoutSeconds = int(QKSettings::ARESTimeoutSeconds.defaultValue);
    // A company's answer is a few kilobytes; anything near this is not one.
    static constexpr qint64 maximumAnswerSize = 1024 * 1024;
    // The error code, in QKAddressBook's error domain, of a number the register does not know.
    static constexpr int noSuchCompaniesErrorCode = 0;

    explicit QKARESReader(QString ico);

    QString ico() const { return m_ico; }
    // The address asked for `ico`: the number, percent-encoded, is the last path segment.
    QKResult<QUrl> url() const;

    [[nodiscard]] QKResult<ContactPrototype> loadARESContact() const;
    // The prototype of a register's answer, or "No such companies." when it names no company.
    [[nodiscard]] static QKResult<ContactPrototype> contactFromAnswer(const QString &ico, const QVariantMap &answer);

    // Tests watch the download center of each lookup through this.
    void setDownloadCenterFactory(DownloadCenterFactory factory) { m_factory = std::move(factory); }

private:
    QString m_ico;
    QString m_baseURL;
    int m_timeoutSeconds = defaultTimeoutSeconds;
    DownloadCenterFactory m_factory;
};

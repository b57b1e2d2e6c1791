#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// One application setting (kept by QKPreferences::shared()): its key and the value it has
// until one is stored.
template <typename T> struct QKSetting
{
    const char *key;
    T defaultValue;

    QString name() const { return QString::fromLatin1(key); }
};

// Every application setting, declared once with its default: a new setting is added here and
// read and written through its declaration. Account data and per-device groups (a receipt
// printer's options) are kept elsewhere.
namespace QKSettings {

// Network: any download, and the company register's address and patience.
inline const QKSetting<qint64> DownloadTimeoutSeconds {"QKDownloadTimeoutSeconds", 30};
inline const QKSetting<QString> ARESBaseURL {"QKARESBaseURL", QStringLiteral("https://ares.gov.cz")};
inline const QKSetting<qint64> ARESTimeoutSeconds {"QKARESTimeoutSeconds", 20};
// The public application key that names the app to Dropbox (PKCE replaces the secret). Its
// default is the build's (FIMBO_DROPBOX_APP_KEY), which the launcher's redirect scheme names too.
#ifndef FIMBO_DROPBOX_APP_KEY
#define FIMBO_DROPBOX_APP_KEY "fimbo-desktop"
#endif
inline const QKSetting<QString> DropboxApplicationKey {
    "QKDropboxApplicationKey", QStringLiteral(FIMBO_DROPBOX_APP_KEY)};
// Dropbox's addresses (empty for the published ones), the redirect URI (empty for
// "db-<key>://2/token") and the patience per request in seconds (0 for the client's own).
inline const QKSetting<QString> DropboxAPIBaseURL {"QKDropboxAPIBaseURL", QString()};
inline const QKSetting<QString> DropboxContentBaseURL {"QKDropboxContentBaseURL", QString()};
inline const QKSetting<QString> DropboxAuthorizeURL {"QKDropboxAuthorizeURL", QString()};
inline const QKSetting<QString> DropboxRedirectURI {"QKDropboxRedirectURI", QString()};
inline const QKSetting<qint64> DropboxTimeoutSeconds {"QKDropboxTimeout", 0};
// Set while tokens were stored (never the tokens themselves), so a program that was never
// linked does not wait for the Secret Service at start-up.
inline const QKSetting<bool> DropboxLinked {"QKDropboxLinked", false};

// The interface: its language (empty for the system's), the manual and the release notes.
inline const QKSetting<QString> LocalizationIdentifier {"QKLocalizationIdentifier", QString()};
inline const QKSetting<QString> UserManualURL {"QKUserManualURL", QStringLiteral("https://www.fimbo.cz/manual/")};
inline const QKSetting<QString> ReleaseInformationURL {
    "QKReleaseInformationURL", QStringLiteral("https://www.fimbo.cz/palvoro/")};
inline const QKSetting<bool> DidShowPalvoroReleaseInfo {"QKDidShowPalvoroReleaseInfo", false};

// What the user chose last time: the calendar folder, the alarm's calendar, the contacts file.
inline const QKSetting<QString> CalendarFolder {"QKCalendarFolder", QString()};
inline const QKSetting<QString> AlarmCreatorLastSourceID {"QKAlarmCreatorLastSourceID", QString()};
inline const QKSetting<QString> AlarmCreatorLastCalendarID {"QKAlarmCreatorLastCalendarID", QString()};
inline const QKSetting<QString> ContactsImporterSourcePath {"QKContactsImporterSourcePath", QString()};

// EET endpoints outside the official service that the user has agreed to send to.
inline const QKSetting<QStringList> EETConfirmedProductionEndpoints {"QKEETConfirmedProductionEndpoints", {}};

} // namespace QKSettings

#pragma once

#include "QKCore/QKError.h"

#include <QStringList>
#include <QUrl>
#include <QVariant>

class QKAccount;

// Writes an account for Palvoro, the maker's separate invoicing product: the account's export
// dictionary as an XML property list in a ".tqmy" file. The file goes through QSaveFile, so a
// failed export leaves an earlier file at the URL as it was. Nothing secret goes out: the
// password hash and any key naming a password, secret or token are left out at every level.
struct PalvoroExport
{
    static QString fileNameExtension() { return QStringLiteral("tqmy"); }

    QKAccount *account = nullptr;
    QUrl url;

    [[nodiscard]] QKError exportAccount() const;

    // The export dictionary as it is written: the account's, with the secrets left out.
    static QVariantMap exportedDictionary(const QKAccount *account);

    // Logs, through QKLog, every value nested in `value` that has no property-list form: its
    // key (inside a dictionary), its type name and its printed form, joined by " - ". Changes
    // nothing; the lines logged are returned for the caller's diagnostics.
    static QStringList _findOffensiveValue(const QVariant &value);
};

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// The user-visible text for an English key: looked up through the installed translators
// (context "Localizable"), then its Cocoa-style placeholders filled from the arguments:
// %@, %i, %d, %ld, %li, %u, %f, %0.2f, %.2f, %% and positional %1$@ / %2$i.
// A key with no translation shows as it is.
QString Localized(const char *key);
QString LocalizedWithArguments(const char *key, const QVariantList &arguments);

template <typename... Args> QString Localized(const char *key, const Args &...arguments)
{
    return LocalizedWithArguments(key, QVariantList {QVariant::fromValue(arguments)...});
}

// Fills Cocoa-style placeholders of `format` from `arguments` (no lookup).
QString QKFormatString(const QString &format, const QVariantList &arguments);

#pragma once

#include "QKCore/Localized.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// A text of a print in the print's language ("cs", "en"; QKPrintSetup::language), which may
// differ from the interface's: the interface's translations, looked up for that language. A null
// or empty language is the interface's own, as Localized. A key without a translation stays as
// it is. Written like Localized, key first, so the translation check finds the keys.
QString QKPrintLocalized(const char *key, const QString &language);

template <typename... Args> QString QKPrintLocalized(const char *key, const QString &language, const Args &...arguments)
{
    return QKFormatString(QKPrintLocalized(key, language), QVariantList {QVariant::fromValue(arguments)...});
}

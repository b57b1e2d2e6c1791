/*
 * Finds the text for a key in the language of a print, trying three sources in turn: the
 * interface's own lookup when no language is given, the key itself for English, and otherwise a
 * translator loaded from the resources. A missing file and a missing entry both end in the key, so
 * the caller still has a text to print.
 */
#include "FimboCore/printing/model/QKPrintLocalized.h"

#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKLog.h"

#include <QHash>
#include <QTranslator>

#include <memory>

namespace {

// Loaded once per language on first use and kept; prints are made on the main thread.
const QTranslator *translatorFor(const QString &identifier)
{
    static QHash<QString, std::shared_ptr<QTranslator>> translators;
    auto it = translators.constFind(identifier);
    if (it != translators.constEnd())
        return it.value().get();
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/%1.qm").arg(identifier))) {
        QK_LOG(QStringLiteral("No translations for the print language %1").arg(identifier));
        translator.reset();
    }
    // A failed load is stored too, as a null pointer, so a language without a file is tried and
    // logged once and later calls return null straight from the table.
    translators.insert(identifier, translator);
    return translator.get();
}

} // namespace

QString QKPrintLocalized(const char *key, const QString &language)
{
    if (language.isEmpty())
        return Localized(key);
    const QString identifier = QKLocalizationCenter::normalizedIdentifier(language);
    // English is the language of the keys.
    if (identifier == QLatin1String("en"))
        return QString::fromUtf8(key);
    const QTranslator *translator = translatorFor(identifier);
    const QString translated = translator ? translator->translate("Localizable", key) : QString();
    return translated.isEmpty() ? QString::fromUtf8(key) : translated;
}

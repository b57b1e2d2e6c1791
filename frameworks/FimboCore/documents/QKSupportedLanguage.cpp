/*
 * Lists the interface languages and matches them against locale identifiers by language code,
 * ignoring letter case and any region suffix.
 */
#include "FimboCore/documents/QKSupportedLanguage.h"

#include "QKCore/QKLocalizationCenter.h"

#include <utility>

QKSupportedLanguage::QKSupportedLanguage(QString displayName, QString localizationIdentifier)
    : m_displayName(std::move(displayName))
    , m_localizationIdentifier(std::move(localizationIdentifier))
{ }

QList<QKSupportedLanguage> QKSupportedLanguage::supportedLanguages()
{
    return {
        QKSupportedLanguage(QStringLiteral("English"), QStringLiteral("en")),
        QKSupportedLanguage(QStringLiteral("Čeština"), QStringLiteral("cs")),
    };
}

bool QKSupportedLanguage::isCurrentLanguage() const
{
    // Asks the localization center on each call, so a stored object stays right if the identifier
    // changes.
    return isLanguageOfIdentifier(QKLocalizationCenter::shared().localizationIdentifier());
}

bool QKSupportedLanguage::isLanguageOfIdentifier(const QString &identifier) const
{
    // This prefix test also keeps at() below in range: past it the identifier is either equal in
    // length, which returns first, or longer. "csb" passes here but fails below, as its third
    // character is "b".
    if (!identifier.startsWith(m_localizationIdentifier, Qt::CaseInsensitive))
        return false;
    // "cs" and "cs_CZ" or "cs-CZ", never a longer code that merely begins the same way.
    return identifier.size() == m_localizationIdentifier.size()
        || identifier.at(m_localizationIdentifier.size()) == QLatin1Char('_')
        || identifier.at(m_localizationIdentifier.size()) == QLatin1Char('-');
}

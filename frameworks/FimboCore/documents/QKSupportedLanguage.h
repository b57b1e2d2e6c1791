#pragma once

#include <QList>
#include <QString>

// One language the interface can be shown in, as the language menu lists it.
class QKSupportedLanguage
{
public:
    QKSupportedLanguage(QString displayName, QString localizationIdentifier);

    // English first, then Czech; each named in its own language.
    static QList<QKSupportedLanguage> supportedLanguages();

    const QString &displayName() const { return m_displayName; }
    const QString &localizationIdentifier() const { return m_localizationIdentifier; }

    // Whether this is the language of the running interface.
    bool isCurrentLanguage() const;
    // Whether this is the language an interface identifier names ("cs_CZ" is Czech).
    bool isLanguageOfIdentifier(const QString &identifier) const;

private:
    QString m_displayName;
    QString m_localizationIdentifier;
};

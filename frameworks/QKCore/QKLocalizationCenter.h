#pragma once

#include "QKCore/QKSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QKPreferences;
class QTranslator;

// The interface language. It is chosen once per launch: from the setting
// "QKLocalizationIdentifier" when the user picked one, otherwise from the system's language.
// A new choice is stored for the next launch; the running interface keeps its language.
class QKLocalizationCenter : public QObject
{
    Q_OBJECT

public:
    static QKLocalizationCenter &shared();
    static QString preferenceKey() { return QKSettings::LocalizationIdentifier.name(); }

    // A center reading its choice from `preferences` (the shared ones when none is given).
    explicit QKLocalizationCenter(QKPreferences *preferences = nullptr, QObject *parent = nullptr);
    ~QKLocalizationCenter() override;

    // "cs" or "en": the language of this launch, fixed at the first question.
    QString localizationIdentifier() const;
    // The same for a named bundle: the program has one set of translations.
    QString localizationIdentifier(const QString &bundle) const;

    // Stores the choice for the next launch.
    void setCurrentLocalizationIdentifier(const QString &identifier);
    // What the next launch will use.
    QString nextLaunchLocalizationIdentifier() const;

    static QStringList availableLocalizationIdentifiers();
    // "cs" for a Czech system language, "en" for any other.
    static QString systemLocalizationIdentifier();
    // An identifier reduced to one of the available ones ("cs_CZ" -> "cs", "de" -> "en").
    static QString normalizedIdentifier(const QString &identifier);

    // Loads ":/translations/<id>.qm" into the application for this launch's language.
    // English is the source language and needs no file. False when the file is missing.
    bool installTranslator();

private:
    QKPreferences *m_preferences;
    mutable QString m_launchIdentifier;
    QTranslator *m_translator = nullptr;
    QTranslator *m_qtTranslator = nullptr;
};

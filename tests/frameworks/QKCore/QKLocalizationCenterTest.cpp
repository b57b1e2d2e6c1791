/*
 * Checks how the language is chosen: from the stored preference, else from the system language,
 * with identifiers reduced to en or cs. A center settles its running language at the start and
 * keeps it, while a new choice travels through the preferences to the next center. Each test has
 * its own file in a temporary directory, so stored choices do not leak between tests.
 */
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(QKLocalizationCenter, NewChoiceAppliesAtTheNextLaunchOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.ini"));
    {
        QKPreferences preferences(file);
        // Stored before the center is built, because a choice made afterwards is not applied to
        // the running one.
        preferences.setValue(QStringLiteral("en"), QKLocalizationCenter::preferenceKey());
        QKLocalizationCenter running(&preferences);
        EXPECT_EQ(running.localizationIdentifier(), QStringLiteral("en"));

        running.setCurrentLocalizationIdentifier(QStringLiteral("cs"));
        EXPECT_EQ(running.localizationIdentifier(), QStringLiteral("en"));
        EXPECT_EQ(running.localizationIdentifier(QStringLiteral("FimboCore")), QStringLiteral("en"));
        EXPECT_EQ(running.nextLaunchLocalizationIdentifier(), QStringLiteral("cs"));
    }
    // The choice was written to disk: a new process reading the same file starts in Czech.
    QKPreferences nextLaunch(file);
    QKLocalizationCenter next(&nextLaunch);
    EXPECT_EQ(next.localizationIdentifier(), QStringLiteral("cs"));
}

TEST(QKLocalizationCenter, DefaultsFromTheSystemLanguage)
{
    QTemporaryDir dir;
    QKPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    QKLocalizationCenter center(&preferences);
    // The result depends on the machine: cs on a Czech system, en on every other.
    const QString expected
        = QLocale::system().language() == QLocale::Czech ? QStringLiteral("cs") : QStringLiteral("en");
    EXPECT_EQ(center.localizationIdentifier(), expected);
}

TEST(QKLocalizationCenter, ReducesIdentifiersToAvailableLanguages)
{
    EXPECT_EQ(QKLocalizationCenter::availableLocalizationIdentifiers(), (QStringList {"en", "cs"}));
    EXPECT_EQ(QKLocalizationCenter::normalizedIdentifier(QStringLiteral("cs_CZ")), QStringLiteral("cs"));
    EXPECT_EQ(QKLocalizationCenter::normalizedIdentifier(QStringLiteral("CS")), QStringLiteral("cs"));
    // A language that is not offered falls back to en.
    EXPECT_EQ(QKLocalizationCenter::normalizedIdentifier(QStringLiteral("de")), QStringLiteral("en"));
}

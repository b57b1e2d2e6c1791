/*
 * Checks a preference store backed by an ini file: typed reads with defaults, change signals and
 * the place of the shared store. Values are written through one store and read through a second on
 * the same path, so they have to survive the trip through the file.
 */
#include "QKCore/QKPreferences.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(QKPreferences, TypedReadsWithDefaultsSurviveTheFile)
{
    QTemporaryDir dir;
    // The Fimbo subdirectory does not exist yet; it has to be created for the file to appear.
    const QString file = dir.filePath(QStringLiteral("Fimbo/Fimbo.ini"));
    {
        QKPreferences preferences(file);
        EXPECT_FALSE(preferences.boolean(QStringLiteral("QKDidShowPalvoroReleaseInfo")));
        EXPECT_TRUE(preferences.boolean(QStringLiteral("Missing"), true));
        EXPECT_EQ(preferences.integer(QStringLiteral("Missing"), 30), 30);
        EXPECT_EQ(preferences.string(QStringLiteral("Missing"), QStringLiteral("x")), QStringLiteral("x"));
        EXPECT_FALSE(preferences.value(QStringLiteral("Missing")).isValid());

        // With true as second argument the file has to exist when perform returns, while the store
        // is still alive.
        preferences.perform(
            [&] {
                preferences.setValue(true, QStringLiteral("QKDidShowPalvoroReleaseInfo"));
                preferences.setValue(45, QStringLiteral("QKDownloadTimeoutSeconds"));
                preferences.setValue(QStringLiteral("Účet 1"), QStringLiteral("Name"));
                preferences.setValue(QVariantList {1, QStringLiteral("a")}, QStringLiteral("List"));
            },
            true);
        EXPECT_TRUE(QFile::exists(file));
    }
    QKPreferences reread(file);
    EXPECT_TRUE(reread.boolean(QStringLiteral("QKDidShowPalvoroReleaseInfo")));
    EXPECT_EQ(reread.integer(QStringLiteral("QKDownloadTimeoutSeconds"), 30), 45);
    EXPECT_EQ(reread.string(QStringLiteral("Name")), QStringLiteral("Účet 1"));
    EXPECT_EQ(reread.value(QStringLiteral("List")).toList(), (QVariantList {1, QStringLiteral("a")}));
    // Text that is no number falls back to the default.
    reread.setValue(QStringLiteral("soon"), QStringLiteral("QKDownloadTimeoutSeconds"));
    EXPECT_EQ(reread.integer(QStringLiteral("QKDownloadTimeoutSeconds"), 30), 30);
}

TEST(QKPreferences, ChangesAreObservable)
{
    QTemporaryDir dir;
    QKPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    QSignalSpy spy(&preferences, &QKPreferences::valueChanged);
    preferences.setValue(1, QStringLiteral("A"));
    preferences.removeValue(QStringLiteral("A"));
    preferences.removeValue(QStringLiteral("A")); // nothing there: no change to report
    preferences.setValue(QVariant(), QStringLiteral("B"));
    // Storing and removing A give one signal each; the second removal and the invalid value for
    // the absent B give none.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("A"));
    EXPECT_FALSE(preferences.contains(QStringLiteral("A")));
}

TEST(QKPreferences, SharedStoreLivesInTheConfigFolder)
{
    // Needs XDG_CONFIG_HOME set by the test environment; left unset, the expected prefix would
    // shrink to /Fimbo/.
    EXPECT_TRUE(QKPreferences::shared().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Fimbo/"));
}

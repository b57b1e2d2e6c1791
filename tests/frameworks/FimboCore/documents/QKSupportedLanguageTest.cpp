/*
 * Checks the list of interface languages, its fixed order and how a language recognises locale
 * identifiers. The second test takes Czech by its position, so it relies on the order that the
 * first one establishes.
 */
#include "FimboCore/documents/QKSupportedLanguage.h"

#include "QKCore/QKLocalizationCenter.h"

#include <gtest/gtest.h>

TEST(QKSupportedLanguage, EnglishThenCzechWithTheRunningOneMarked)
{
    const QList<QKSupportedLanguage> languages = QKSupportedLanguage::supportedLanguages();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[0].displayName(), QStringLiteral("English"));
    EXPECT_EQ(languages[0].localizationIdentifier(), QStringLiteral("en"));
    EXPECT_EQ(languages[1].displayName(), QStringLiteral("Čeština"));
    EXPECT_EQ(languages[1].localizationIdentifier(), QStringLiteral("cs"));

    const QString current = QKLocalizationCenter::shared().localizationIdentifier();
    int marked = 0;
    // Counting the marks catches both no current language and two of them; the running identifier
    // serves only as the failure message.
    for (const QKSupportedLanguage &language : languages)
        marked += language.isCurrentLanguage() ? 1 : 0;
    EXPECT_EQ(marked, 1) << current.toStdString();
}

TEST(QKSupportedLanguage, IdentifiersNameTheirLanguage)
{
    const QKSupportedLanguage czech = QKSupportedLanguage::supportedLanguages().at(1);
    // A region may follow after an underscore or a hyphen, and case is ignored. "csb" shows that a
    // bare prefix comparison is not enough, since it is a different language code.
    const QList<std::pair<QString, bool>> cases = {
        {QStringLiteral("cs"), true},
        {QStringLiteral("cs_CZ"), true},
        {QStringLiteral("cs-CZ"), true},
        {QStringLiteral("CS"), true},
        {QStringLiteral("csb"), false},
        {QStringLiteral("en"), false},
        {QString(), false},
    };
    for (const auto &[identifier, expected] : cases)
        EXPECT_EQ(czech.isLanguageOfIdentifier(identifier), expected) << identifier.toStdString();
}

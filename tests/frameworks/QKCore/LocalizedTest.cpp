/*
 * Checks printf-like formatting with numbered and unnumbered placeholders, and the translation
 * lookup that feeds it. The first tests call the formatter directly with argument lists; the later
 * ones go through Localized, which finds the text for a key and fills it. Czech texts appear while
 * a localization center with an installed translator is alive, so those tests write the language
 * preference, build the center and install the translator in that order.
 */
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"

#include "FimboTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FormatCase
{
    const char *format;
    QVariantList arguments;
    const char *expected;
};

} // namespace

TEST(QKFormatString, FillsEveryPlaceholderKind)
{
    // Unnumbered placeholders count separately from numbered ones: in "%2$i/%1$@ then %@" the last
    // one still takes the first argument, giving "7/A then A". The double 1.005 lies slightly
    // below its written value and so shows as 1.00. For %@, true becomes 1 and an invalid variant
    // becomes nothing.
    const FormatCase cases[] = {
        {"Invoice %@/%i", {QStringLiteral("00012"), 2024}, "Invoice 00012/2024"},
        {"%d %ld %li %u", {-3, qint64(5000000000), qint64(-7), 42u}, "-3 5000000000 -7 42"},
        {"%i items", {1234567}, "1234567 items"}, // no grouping, whatever the locale
        {"%0.2f|%.2f|%f", {1.005, 2.5, 0.125}, "1.00|2.50|0.125000"}, {"VAT %i%%", {21}, "VAT 21%"},
        {"%2$@ before %1$@", {QStringLiteral("one"), QStringLiteral("two")}, "two before one"},
        {"%2$i/%1$@ then %@", {QStringLiteral("A"), 7}, "7/A then A"},
        {"%05d|%-4d|%+d|%x", {42, 7, 3, 255}, "00042|7   |+3|ff"}, {"%@ is %@", {true, QVariant()}, "1 is "},
        {"50 %, then %q", {}, "50 %, then %q"}, // not placeholders: kept as written
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(QKFormatString(QString::fromUtf8(c.format), c.arguments).toStdString(), std::string(c.expected));
}

TEST(QKFormatString, FormatsDecimalsExactlyNeverThroughDouble)
{
    // 0.125 rounds half away from zero to 0.13; through double 2.675 would show 2.67.
    const QKDecimal price = QKDecimal::fromString(u"2.675");
    EXPECT_EQ(QKFormatString(QStringLiteral("%0.2f"), {QVariant::fromValue(price)}), QStringLiteral("2.68"));
    // Twenty digits before the point are more than a double can hold, so a detour through double
    // would change the digits.
    const QKDecimal big = QKDecimal::fromString(u"12345678901234567890.125");
    EXPECT_EQ(
        QKFormatString(QStringLiteral("%.2f"), {QVariant::fromValue(big)}), QStringLiteral("12345678901234567890.13"));
    EXPECT_EQ(
        QKFormatString(QStringLiteral("%@ ks"), {QVariant::fromValue(QKDecimal(15, 1))}), QStringLiteral("1.5 ks"));
    // The value is 199.9, and %i cuts the fraction off instead of rounding to 200.
    EXPECT_EQ(QKFormatString(QStringLiteral("%i"), {QVariant::fromValue(QKDecimal(1999, 1))}), QStringLiteral("199"));
}

TEST(QKFormatString, MissingArgumentsLeaveThePlaceholderEmpty)
{
    EXPECT_EQ(QKFormatString(QStringLiteral("Invoice %@/%i"), {QStringLiteral("7")}), QStringLiteral("Invoice 7/"));
    // A position beyond the arguments and an unnumbered placeholder without one both turn into
    // nothing, so the bar alone remains.
    EXPECT_EQ(QKFormatString(QStringLiteral("%3$@|%@"), {}), QStringLiteral("|"));
    EXPECT_EQ(QKFormatString(QStringLiteral("trailing %"), {}), QStringLiteral("trailing %"));
    // The conversion letter is missing, so this is no placeholder and the text stays as written
    // although an argument was given.
    EXPECT_EQ(QKFormatString(QStringLiteral("%0.2"), {1}), QStringLiteral("%0.2"));
}

TEST(Localized, EnglishIsTheSourceText)
{
    EXPECT_EQ(Localized("Invoice %@/%i", QStringLiteral("00012"), 2024), QStringLiteral("Invoice 00012/2024"));
    EXPECT_EQ(Localized("A key nobody translated"), QStringLiteral("A key nobody translated"));
    // Without arguments nothing is formatted, so a literal percent sign survives.
    EXPECT_EQ(Localized("VAT 21%%"), QStringLiteral("VAT 21%%"));
}

TEST(Localized, CzechTranslationsFillTheirOwnPlaceholders)
{
    QTemporaryDir dir;
    // Preferences live in a temporary folder, so the test neither reads nor changes the user's own
    // language setting.
    QKPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    preferences.setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    QKLocalizationCenter center(&preferences);
    ASSERT_TRUE(center.installTranslator());

    EXPECT_EQ(Localized("Cancel"), QStringLiteral("Zrušit"));
    EXPECT_EQ(Localized("Invoice %@/%i", QStringLiteral("00012"), 2024), QStringLiteral("Faktura 00012/2024"));
    // The amount is 1250.50. It keeps the point and has no grouping even in Czech text, because
    // the formatter ignores the locale.
    EXPECT_EQ(Localized("There is no invoice with amount %0.2f.", QVariant::fromValue(QKDecimal(125050, 2))),
        QStringLiteral("Neexistuje žádná faktura s částkou 1250.50."));
    // The doubled percent sign collapses to one because an argument is given and formatting runs;
    // compare the call without arguments in the English test.
    EXPECT_EQ(Localized("Please, confirm change of VAT rate of all item prices to %i%%.", 12),
        QStringLiteral("Potvrďte prosím změnu sazby DPH u cen všech položek na 12 %."));
    EXPECT_EQ(Localized("Account '%@' cannot be synced using %@.", QStringLiteral("Firma"), QStringLiteral("Dropbox")),
        QStringLiteral("Účet „Firma“ nelze synchronizovat pomocí služby Dropbox."));
    // The translation reorders the arguments through positions.
    EXPECT_EQ(Localized("Adding %@ items from invoice item %@ in invoice %@/%i.", QVariant::fromValue(QKDecimal(3)),
                  QStringLiteral("Konzultace"), QStringLiteral("00012"), 2024),
        QStringLiteral("Z položky Konzultace faktury 00012/2024 se přidává 3 ks."));
}

TEST(Localized, TranslatorLeavesWithItsCenter)
{
    QTemporaryDir dir;
    QKPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    // A language code with a territory selects the Czech texts just as the bare "cs" does.
    preferences.setValue(QStringLiteral("cs_CZ"), QKLocalizationCenter::preferenceKey());
    {
        // The inner block ends the center's life before the last check, where the key must come
        // back untranslated.
        QKLocalizationCenter center(&preferences);
        ASSERT_TRUE(center.installTranslator());
        EXPECT_EQ(Localized("Quit"), QStringLiteral("Ukončit"));
    }
    EXPECT_EQ(Localized("Quit"), QStringLiteral("Quit"));
}

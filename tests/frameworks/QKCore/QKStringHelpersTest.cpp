/*
 * Checks the text helpers for numbers, prefixes, URL segments, shortening and file names, mostly
 * with tables of input and expected output. The number readers take the longest valid start of a
 * text and ignore the rest. The other cases concentrate on the edges: empty input, exact lengths,
 * characters outside ASCII and text that tries to leave its folder.
 */
#include "QKCore/QKStringHelpers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

TEST(QKStringHelpers, IntegerValueReadsTheNumberAtTheStartIn64Bits)
{
    struct Case
    {
        QString text;
        // Text with no number at its start gives 0, while a number too large for 64 bits gives
        // nullopt, so the two cases stay distinct.
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {QStringLiteral("00012"), 12},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("abc"), 0},
        {QString(), 0},
        {QStringLiteral("  \t-42 kg"), -42},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("12.9"), 12},
        {QStringLiteral("- 3"), 0},
        {QStringLiteral("a12"), 0},
        // Item numbers of eleven digits and more are read whole, not stopped at 32 bits.
        {QStringLiteral("20240000001"), Q_INT64_C(20240000001)},
        {QStringLiteral("2147483648"), Q_INT64_C(2147483648)},
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        // What does not fit is refused rather than clamped to a number the text does not hold.
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral("-9223372036854775809"), std::nullopt},
        {QStringLiteral("99999999999999999999/2024"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(integerValue(c.text), c.expected) << c.text.toStdString();
}

TEST(QKStringHelpers, DoubleValueReadsDotDecimalsWhateverTheLocale)
{
    // A Czech desktop sets a decimal comma for C functions; the text still uses ".".
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The numeric locale belongs to the whole process. Its old name was copied into a std::string
    // first, because a later setlocale call may overwrite the buffer the pointer refers to.
    std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    struct Case
    {
        QString text;
        double expected;
    };
    // An exponent counts only when digits follow it: "1e3x" is 1000, but "2e" and "2e+" stop at 2.
    // A comma ends the number, so "12,5" is 12.
    const Case cases[] = {
        {QStringLiteral("21 %"), 21},
        {QStringLiteral("12.5%"), 12.5},
        {QStringLiteral(" -0.25"), -0.25},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("3."), 3},
        {QStringLiteral("1e3x"), 1000},
        {QStringLiteral("2e"), 2},
        {QStringLiteral("2e+"), 2},
        {QStringLiteral("12,5"), 12},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("."), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("1e-999"), 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(doubleValue(c.text), c.expected) << c.text.toStdString();
    // Too large a magnitude becomes infinity with its sign kept, whereas the too small 1e-999
    // above becomes 0.
    EXPECT_TRUE(std::isinf(doubleValue(QStringLiteral("1e999"))));
    EXPECT_LT(doubleValue(QStringLiteral("-1e999")), 0);
    // Tests that run later in this process would otherwise inherit the changed decimal separator.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(QKStringHelpers, DeletingPrefixOnlyAtTheStart)
{
    // Only the prefix goes, so the slash after it stays. A text that starts differently, even just
    // in letter case, comes back unchanged.
    EXPECT_EQ(deletingPrefix(QStringLiteral("/home/u/Dropbox/a/b.txt"), QStringLiteral("/home/u/Dropbox")),
        QStringLiteral("/a/b.txt"));
    EXPECT_EQ(deletingPrefix(QStringLiteral("/other/a"), QStringLiteral("/home")), QStringLiteral("/other/a"));
    EXPECT_EQ(deletingPrefix(QStringLiteral("/Home/a"), QStringLiteral("/home")), QStringLiteral("/Home/a"));
    EXPECT_EQ(deletingPrefix(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

TEST(QKStringHelpers, EncodingIllegalURLCharactersMakesOnePathSegment)
{
    EXPECT_EQ(encodingIllegalURLCharacters(QStringLiteral("27074358")), QStringLiteral("27074358"));
    // The slash, question mark, hash and percent sign are escaped because they would end the
    // segment or be read as an escape. Other letters are escaped byte by byte in UTF-8, so ž
    // becomes %C5%BE.
    EXPECT_EQ(encodingIllegalURLCharacters(QStringLiteral("a b/c?d#e%f")), QStringLiteral("a%20b%2Fc%3Fd%23e%25f"));
    EXPECT_EQ(encodingIllegalURLCharacters(QStringLiteral("žluť")), QStringLiteral("%C5%BElu%C5%A5"));
    EXPECT_EQ(encodingIllegalURLCharacters(QStringLiteral("a-b_c.d~e:f@g+h")), QStringLiteral("a-b_c.d~e:f@g+h"));
}

TEST(QKStringHelpers, TruncatingMiddleKeepsBothEnds)
{
    const QString sixty = QStringLiteral("Consulting work for the new accounting system, phase two, 60");
    ASSERT_EQ(sixty.size(), 60);
    const QString shortened = truncatingMiddle(sixty, 32);
    EXPECT_EQ(shortened.size(), 32);
    // The ellipsis takes one of the 32 places; of the 31 left, the odd one goes to the start,
    // giving 16 + 1 + 15.
    EXPECT_EQ(shortened, sixty.left(16) + QChar(0x2026) + sixty.right(15));

    EXPECT_EQ(truncatingMiddle(QStringLiteral("short"), 32), QStringLiteral("short"));
    EXPECT_EQ(truncatingMiddle(QStringLiteral("exactly"), 7), QStringLiteral("exactly"));
    // With a limit of 1 there is room for the ellipsis alone, and with 0 for nothing.
    EXPECT_EQ(truncatingMiddle(QStringLiteral("abcdef"), 1), QString(QChar(0x2026)));
    EXPECT_EQ(truncatingMiddle(QStringLiteral("abcdef"), 0), QString());
    EXPECT_EQ(truncatingMiddle(QStringLiteral("abcdef"), 4), QStringLiteral("ab…f"));

    // An emoji (a surrogate pair) at the cut is dropped whole, never halved.
    const QString emoji = QStringLiteral("ab\U0001F600cdefgh");
    // The limit of 6 leaves 3 units for the start and 2 for the end. The third unit is the emoji's
    // first half, so the result may come out shorter than the limit, hence the "at most" check.
    const QString cut = truncatingMiddle(emoji, 6);
    EXPECT_LE(cut.size(), 6);
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (cut[i].isHighSurrogate()) {
            EXPECT_TRUE(i + 1 < cut.size() && cut[i + 1].isLowSurrogate());
        }
        if (cut[i].isLowSurrogate()) {
            EXPECT_TRUE(i > 0 && cut[i - 1].isHighSurrogate());
        }
    }
}

TEST(QKStringHelpers, SafeFileNameStaysInsideItsFolder)
{
    // Separators and control characters turn into dashes, and dots and spaces at the start are
    // dropped. "../../etc/passwd" loses its first two dots and becomes "-..-etc-passwd", where the
    // remaining dots are harmless inside one name. Text of only dots and spaces gives an empty
    // name.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("Faktura 2024/01"), QStringLiteral("Faktura 2024-01")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("-..-etc-passwd")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {QStringLiteral("a\\b"), QStringLiteral("a-b")},
        {QStringLiteral("tab\there"), QStringLiteral("tab-here")},
        {QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral("x"), QStringLiteral("nul-x")},
        {QStringLiteral(" .. "), QString()},
        {QStringLiteral("Oprava střechy"), QStringLiteral("Oprava střechy")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safeFileName(c.text), c.expected) << c.text.toStdString();
}

/*
 * Checks decimal arithmetic, rounding, parsing, formatting and conversion, mostly through tables
 * of inputs and expected texts. Operations take a behavior, a rounding mode with a scale, or fall
 * back on a process-wide default, which one test changes under a guard that puts it back. Expected
 * results are compared as text or by value, and the later tests also compare scale and hash,
 * because equal numbers must be stored alike. The last tests aim at values around the 64-bit
 * limits and at a file of calculated operations.
 */
#include "QKCore/QKDecimal.h"

#include "FimboTest.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <thread>
#include <vector>

namespace {

using Mode = QKDecimal::RoundingMode;

// Literals in these tests are meant to be valid, so a mistyped one fails here. Tests that expect
// NaN from parsing call fromString directly.
QKDecimal dec(const char *text)
{
    const QKDecimal value = QKDecimal::fromString(QString::fromLatin1(text));
    EXPECT_FALSE(value.isNaN()) << text;
    return value;
}

// Restores the process default after a test that changes it.
class DefaultBehaviorGuard
{
public:
    // The guard has to be created before the default is changed, since the value present at
    // construction is the one put back.
    DefaultBehaviorGuard()
        : m_saved(QKDecimal::defaultBehavior())
    { }
    // The destructor also runs when a failed assertion leaves the test early, so tests that follow
    // keep their default.
    ~DefaultBehaviorGuard() { QKDecimal::setDefaultBehavior(m_saved); }

private:
    QKDecimal::Behavior m_saved;
};

// No rounding to a scale takes place with this behavior, but the limit of 38 significant digits
// still applies, so long quotients and products are rounded.
constexpr QKDecimal::Behavior exact {Mode::Plain, QKDecimal::NoScale};

} // namespace

TEST(QKDecimal, RoundsEachModeAtTheHalfAndAroundIt)
{
    struct Case
    {
        const char *value;
        int scale;
        Mode mode;
        const char *expected;
    };
    // Bankers sends a tie to the even digit, so 0.125 gives 0.12 and 0.135 gives 0.14; 0.1251 is
    // past the tie and goes up. Plain sends ties away from zero. Up and Down follow the number
    // line, not the size: -1.239 goes up to -1.23 and -1.231 down to -1.24. A negative scale
    // rounds before the point: 1250 at -2 is 12.5 hundreds and becomes 1200. A negative value that
    // rounds to zero loses its sign.
    const Case cases[] = {
        {"0.125", 2, Mode::Bankers, "0.12"},
        {"0.125", 2, Mode::Plain, "0.13"},
        {"0.135", 2, Mode::Bankers, "0.14"},
        {"-0.125", 2, Mode::Bankers, "-0.12"},
        {"-0.125", 2, Mode::Plain, "-0.13"},
        {"0.1251", 2, Mode::Bankers, "0.13"},
        {"0.1249", 2, Mode::Plain, "0.12"},
        {"2.5", 0, Mode::Bankers, "2"},
        {"3.5", 0, Mode::Bankers, "4"},
        {"-2.5", 0, Mode::Plain, "-3"},
        {"1.231", 2, Mode::Up, "1.24"},
        {"-1.239", 2, Mode::Up, "-1.23"},
        {"1.239", 2, Mode::Down, "1.23"},
        {"-1.231", 2, Mode::Down, "-1.24"},
        {"1.23", 2, Mode::Down, "1.23"},
        {"1250", -2, Mode::Bankers, "1200"},
        {"1251", -2, Mode::Plain, "1300"},
        {"0.004", 2, Mode::Plain, "0"},
        {"-0.004", 2, Mode::Plain, "0"},
        // Digits beyond 64 bits go the long way.
        {"12345678901234567890123.455", 2, Mode::Plain, "12345678901234567890123.46"},
        {"12345678901234567890123.455", 2, Mode::Bankers, "12345678901234567890123.46"},
        {"12345678901234567890123.445", 2, Mode::Bankers, "12345678901234567890123.44"},
        {"-12345678901234567890123.441", 2, Mode::Down, "-12345678901234567890123.45"},
        {"0.99999999999999999999999", 2, Mode::Plain, "1"},
    };
    for (const Case &c : cases) {
        const QKDecimal rounded = dec(c.value).rounded(c.scale, c.mode);
        // Comparing text rather than values also catches trailing zeros and a minus sign left on
        // zero.
        EXPECT_EQ(rounded.toString(), QString::fromLatin1(c.expected))
            << c.value << " at " << c.scale << " mode " << int(c.mode);
    }
}

TEST(QKDecimal, ArithmeticIsExactAndFollowsTheGivenBehavior)
{
    EXPECT_EQ(dec("0.1").adding(dec("0.2"), exact), dec("0.3"));
    // 1234.56 * 21 = 25925.76, and a hundredth of that is 259.2576. No step loses a digit, so the
    // order of multiplying and dividing does not show.
    EXPECT_EQ(dec("1234.56").multiplying(21, exact).dividing(100, exact).toString(), QStringLiteral("259.2576"));
    EXPECT_EQ(dec("10").subtracting(dec("0.01"), exact).toString(), QStringLiteral("9.99"));
    EXPECT_EQ(dec("1").dividing(3, {Mode::Bankers, 8}).toString(), QStringLiteral("0.33333333"));
    EXPECT_EQ(dec("2").dividing(3, {Mode::Bankers, 8}).toString(), QStringLiteral("0.66666667"));
    // The quotient -0.666... goes to the lower neighbour, -0.67, although that is farther from
    // zero.
    EXPECT_EQ(dec("-2").dividing(3, {Mode::Down, 2}).toString(), QStringLiteral("-0.67"));
    EXPECT_EQ(dec("1").dividing(8, {Mode::Bankers, 2}).toString(), QStringLiteral("0.12"));
    EXPECT_EQ(dec("1").dividing(dec("0.00000001"), {Mode::Bankers, 8}).toString(), QStringLiteral("100000000"));
    EXPECT_EQ(dec("1.5").multiplying(dec("1.5"), {Mode::Bankers, 1}).toString(), QStringLiteral("2.2"));
    // The exact quotient is 0.00000000001. Up lifts even so small a rest to the next step of the
    // scale, so the result is not zero.
    EXPECT_EQ(dec("0.00000001").dividing(dec("1000"), {Mode::Up, 8}).toString(), QStringLiteral("0.00000001"));

    // Without a scale a quotient keeps 38 significant digits.
    EXPECT_EQ(dec("1").dividing(3, exact).toString(), QStringLiteral("0.") + QString(38, u'3'));
    // Two digits stand before the point, which leaves 36 after it: 35 sixes and a 7 from rounding.
    EXPECT_EQ(
        dec("200").dividing(3, exact).toString(), QStringLiteral("66.") + QString(35, u'6') + QStringLiteral("7"));
    // Zeros before the first digit do not count as significant, so 38 threes follow the two zeros.
    EXPECT_EQ(dec("1").dividing(300, exact).toString(), QStringLiteral("0.00") + QString(38, u'3'));
}

TEST(QKDecimal, KeepsThirtyEightDigitsAndOverflowsToNaN)
{
    const QString nines(38, u'9');
    const QKDecimal largest = QKDecimal::fromString(nines);
    ASSERT_FALSE(largest.isNaN());
    EXPECT_EQ(largest.toString(), nines);
    EXPECT_EQ(largest.negated().adding(largest, exact), QKDecimal());
    // One more would be 1 followed by 38 zeros, a number of 39 digits, and whole digits cannot be
    // rounded away without changing the size. The result is NaN, not a wrapped or clamped value.
    EXPECT_TRUE(largest.adding(1, exact).isNaN());
    EXPECT_TRUE(largest.multiplying(10, exact).isNaN());
    EXPECT_TRUE(QKDecimal::fromString(QStringLiteral("1") + QString(38, u'0')).isNaN());
    EXPECT_TRUE(QKDecimal::fromString(QStringLiteral("1e38")).isNaN());

    // A 38-digit product rounds instead of overflowing.
    const QKDecimal a = QKDecimal::fromString(QStringLiteral("1234567890123456789.0123456789012345678"));
    // The product has 37 digits before the point, so room for one decimal remains and the rest is
    // rounded off.
    const QKDecimal product = a.multiplying(a, exact);
    EXPECT_EQ(product.toString(), QStringLiteral("1524157875323883675049535156256668194.3"));
    // Two decimals are asked for but one fits, so the digit limit wins over the scale.
    EXPECT_EQ(a.multiplying(a, {Mode::Plain, 2}).toString(), QStringLiteral("1524157875323883675049535156256668194.3"));
    // The limit counts significant digits, not decimals: this result has 39 decimals but 38 digits
    // that count.
    EXPECT_EQ(dec("0.1").multiplying(QKDecimal::fromString(QStringLiteral("0.") + nines), exact).toString(),
        QStringLiteral("0.0") + nines);

    // Fractions round to 38 significant digits; a carry into the 39th digit stays exact.
    EXPECT_EQ(QKDecimal::fromString(QStringLiteral("0.") + QString(40, u'9')).toString(), QStringLiteral("1"));
    EXPECT_EQ(QKDecimal::fromString(QStringLiteral("1.") + QString(40, u'1')).toString(),
        QStringLiteral("1.") + QString(37, u'1'));
    // The input has 39 digits. Rounding off the last gives 37 nines and a full ten tenths, which
    // carries through to 1 and 37 zeros, again 38 digits.
    EXPECT_EQ(QKDecimal::fromString(QString(37, u'9') + QStringLiteral(".96")).toString(),
        QStringLiteral("1") + QString(37, u'0'));
}

TEST(QKDecimal, InvalidOperationsGiveNaN)
{
    const QKDecimal nan = QKDecimal::notANumber();
    EXPECT_TRUE(dec("1").dividing(0).isNaN());
    // Zero divided by zero is NaN as well; a zero dividend gets no exception.
    EXPECT_TRUE(QKDecimal().dividing(0).isNaN());
    EXPECT_TRUE(nan.adding(1).isNaN());
    // NaN passes through later steps, even a multiplication by zero, so one bad input cannot turn
    // into a plausible amount.
    EXPECT_TRUE(nan.multiplying(0).isNaN());
    EXPECT_TRUE(nan.rounded(2, Mode::Plain).isNaN());
    EXPECT_EQ(nan.toString(), QStringLiteral("NaN"));
    EXPECT_EQ(nan.toString(2), QStringLiteral("NaN"));
    EXPECT_EQ(nan.toLongLong(), 0);
    // Unlike a floating-point NaN, this one equals itself and sorts below the number it is
    // compared with here, so comparisons involving it stay consistent.
    EXPECT_EQ(nan, QKDecimal::notANumber());
    EXPECT_NE(nan, QKDecimal());
    EXPECT_LT(nan, dec("-1000"));
}

TEST(QKDecimal, OperatorsUseTheProcessDefault)
{
    // Must come before the first change of the default, which would otherwise leak into other
    // tests.
    DefaultBehaviorGuard guard;
    QKDecimal::setDefaultBehavior({Mode::Bankers, 8});
    EXPECT_EQ((QKDecimal(1) / QKDecimal(3)).toString(), QStringLiteral("0.33333333"));
    // The exact sum is 0.000000015, a tie at eight decimals. The even neighbour is 0.00000002.
    EXPECT_EQ((dec("0.000000005") + dec("0.00000001")).toString(), QStringLiteral("0.00000002"));
    // The tie here lies between 2 and 3 in the eighth decimal. The even 2 wins, so the value goes
    // down where the sum above went up.
    EXPECT_EQ((dec("0.000000025") * QKDecimal(1)).toString(), QStringLiteral("0.00000002"));
    QKDecimal total = dec("1234.56");
    total *= QKDecimal(21);
    total /= QKDecimal(100);
    EXPECT_EQ(total.toString(), QStringLiteral("259.2576"));

    // Operators must pick up the new default at once: the same kind of quotient is now cut to two
    // decimals, with ties away from zero.
    QKDecimal::setDefaultBehavior({Mode::Plain, 2});
    EXPECT_EQ((QKDecimal(2) / QKDecimal(3)).toString(), QStringLiteral("0.67"));
    EXPECT_EQ(QKDecimal::defaultBehavior().scale, 2);

    // Readers on other threads see a whole behaviour, never a torn one.
    std::vector<std::thread> readers;
    // Readers report through this flag, and the main thread does the assertion once they have
    // finished.
    std::atomic<bool> torn {false};
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                const auto b = QKDecimal::defaultBehavior();
                // Two pairs are ever set while the readers run, and the first is in place before
                // they start. A mix such as Bankers with scale 2 would mean that the mode and
                // scale were read from different writes.
                if (!((b.mode == Mode::Plain && b.scale == 2) || (b.mode == Mode::Bankers && b.scale == 8)))
                    torn = true;
            }
        });
    for (int i = 0; i < 20000; ++i)
        QKDecimal::setDefaultBehavior(
            i % 2 ? QKDecimal::Behavior {Mode::Plain, 2} : QKDecimal::Behavior {Mode::Bankers, 8});
    // The threads hold a reference to the flag, so they must be joined before it is checked and
    // before it goes out of scope.
    for (auto &reader : readers)
        reader.join();
    EXPECT_FALSE(torn);
}

TEST(QKDecimal, ParsesFileTextAndRejectsEverythingElse)
{
    struct Case
    {
        const char *text;
        const char *expected; // nullptr: NaN
    };
    // This form does not depend on a locale: the point is the decimal separator, while a comma or
    // an inner space makes the text invalid. Spaces and tabs around the number are ignored, and
    // leading zeros are dropped. Exponents work both ways, 2.5E-2 being 0.025, but need at least
    // one digit. An exponent too large to hold gives NaN, not an error of another kind.
    const Case cases[] = {
        {"1234.50", "1234.5"},
        {"-12.50", "-12.5"},
        {"+7", "7"},
        {"  42\t", "42"},
        {"00012", "12"},
        {"1e3", "1000"},
        {"2.5E-2", "0.025"},
        {".5", "0.5"},
        {"0.000", "0"},
        {"-0", "0"},
        {"12a", nullptr},
        {"", nullptr},
        {"1.2.3", nullptr},
        {"--1", nullptr},
        {".", nullptr},
        {"1e", nullptr},
        {"1 234", nullptr},
        {"1,5", nullptr},
        {"NaN", nullptr},
        {"-", nullptr},
        {"1e99999999999", nullptr},
    };
    for (const Case &c : cases) {
        const QKDecimal value = QKDecimal::fromString(QString::fromLatin1(c.text));
        if (c.expected)
            EXPECT_EQ(value.toString(), QString::fromLatin1(c.expected)) << c.text;
        else
            EXPECT_TRUE(value.isNaN()) << c.text << " gave " << value.toString().toStdString();
    }
    // A hugely negative exponent means a value too small to keep, which becomes zero, while a
    // hugely positive one above gives NaN.
    EXPECT_EQ(QKDecimal::fromString(u"1e-99999999"), QKDecimal());
}

TEST(QKDecimal, ParsesWhatTheUserTypesInTheirLocaleStrictly)
{
    // A misplaced group separator is refused, never read as a decimal separator or dropped:
    // "1,5" typed in English must not become 15, nor "12,34" 1234.
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale indian(QLocale::Hindi, QLocale::India);
    struct Case
    {
        // Holds a reference, so the locales have to be declared before the table and live as long
        // as it does.
        const QLocale &locale;
        QString text;
        const char *expected; // null: refused
    };
    // In English a comma is accepted where it closes a group of three, so 12,345 is read and 12,34
    // is not. Czech groups with spaces, ordinary or no-break ones, which leaves the point free as
    // a second decimal separator beside the comma. In German 1.5 cannot be a group and is read as
    // one and a half, while 1.234 could be either and is refused. The Indian rows accept groups of
    // two before the last three, as well as plain threes. The minus sign U+2212 counts like a
    // hyphen.
    const Case cases[] = {
        {english, QStringLiteral("1.5"), "1.5"},
        {english, QStringLiteral("1,234.5"), "1234.5"},
        {english, QStringLiteral("12,345"), "12345"},
        {english, QStringLiteral("1,234,567.25"), "1234567.25"},
        {english, QStringLiteral(" -1,234.50 "), "-1234.5"},
        {english, QStringLiteral("\u22125"), "-5"},
        {english, QStringLiteral("+7"), "7"},
        {english, QStringLiteral(".5"), "0.5"},
        {english, QStringLiteral("1,5"), nullptr},
        {english, QStringLiteral("12,34"), nullptr},
        {english, QStringLiteral("1234,50"), nullptr},
        {english, QStringLiteral("1234,567"), nullptr},
        {english, QStringLiteral("1,2345"), nullptr},
        {english, QStringLiteral("01,234"), nullptr},
        {english, QStringLiteral(",5"), nullptr},
        {english, QStringLiteral("1,"), nullptr},
        {english, QStringLiteral("1,,234"), nullptr},
        {english, QStringLiteral("1.234,50"), nullptr},
        {english, QStringLiteral("1.2.3"), nullptr},
        {english, QStringLiteral("1 234"), nullptr},
        {english, QStringLiteral("1e3"), nullptr},
        {english, QStringLiteral("12 USD"), nullptr},
        {english, QStringLiteral("-"), nullptr},
        {english, QStringLiteral("."), nullptr},

        {czech, QStringLiteral("1,5"), "1.5"},
        {czech, QStringLiteral("12,345"), "12.345"},
        {czech, QStringLiteral("1.5"), "1.5"},
        {czech, QStringLiteral("1 234,5"), "1234.5"},
        {czech, QStringLiteral("1\u00A0234,50"), "1234.5"},
        {czech, QStringLiteral("1\u202F234\u202F567,5"), "1234567.5"},
        {czech, QStringLiteral("1 234.5"), "1234.5"},
        {czech, QStringLiteral("-0,01"), "-0.01"},
        {czech, QStringLiteral("12 "), "12"},
        {czech, QStringLiteral("1,2,3"), nullptr},
        {czech, QStringLiteral("1 23,5"), nullptr},
        {czech, QStringLiteral("1  234"), nullptr},
        {czech, QStringLiteral("12 34"), nullptr},
        {czech, QStringLiteral("1,234.5"), nullptr},
        {czech, QStringLiteral("1.234,5"), nullptr},
        {czech, QStringLiteral("1,5e3"), nullptr},
        {czech, QStringLiteral("1,5 Kč"), nullptr},

        // Where "." groups, several dots or a comma beside it settle what it is; a single
        // "1.234" reads both ways and is refused.
        {german, QStringLiteral("1.234,5"), "1234.5"},
        {german, QStringLiteral("1.234.567"), "1234567"},
        {german, QStringLiteral("1,5"), "1.5"},
        {german, QStringLiteral("1.5"), "1.5"},
        {german, QStringLiteral("1234.5678"), "1234.5678"},
        {german, QStringLiteral("1.234"), nullptr},
        {german, QStringLiteral("12.345"), nullptr},
        {german, QStringLiteral("1.23,5"), nullptr},
        {german, QStringLiteral("1,234,5"), nullptr},

        // Groups stand where the locale puts them, also when they are not all of three, or
        // where amounts are shown, in threes.
        {indian, QStringLiteral("12,34,567.5"), "1234567.5"},
        {indian, QStringLiteral("1,234,567"), "1234567"},
        {indian, QStringLiteral("1,23,4567"), nullptr},
        {indian, QStringLiteral("123,4567"), nullptr},
    };
    for (const Case &c : cases) {
        const QKDecimal value = QKDecimal::fromLocaleString(c.text, c.locale);
        // Names the locale and the text in a failure, since the same text stands in several rows
        // with different results.
        SCOPED_TRACE(c.locale.name().toStdString() + " \"" + c.text.toStdString() + "\"");
        if (c.expected)
            EXPECT_EQ(value.toString(), QString::fromLatin1(c.expected));
        else
            EXPECT_TRUE(value.isNaN()) << value.toString().toStdString();
    }

    // What is shown as money reads back as the same value, whatever the locale groups with.
    for (const char *name : {"en_US", "cs_CZ", "de_DE", "es_ES", "fr_FR", "de_CH", "hi_IN", "pl_PL"}) {
        const QLocale locale(QString::fromLatin1(name));
        for (const char *amount : {"1234567.89", "-1234.5", "1000", "0.05"}) {
            const QKDecimal value = dec(amount);
            // The amounts have at most two decimals, so showing two loses nothing and the value
            // read back must be equal.
            const QString shown = value.toLocaleString(2, locale);
            EXPECT_EQ(QKDecimal::fromLocaleString(shown, locale), value)
                << name << " \"" << shown.toStdString() << "\"";
        }
    }
}

TEST(QKDecimal, FormatsWithFixedDecimals)
{
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    EXPECT_EQ(dec("12.5").toString(2), QStringLiteral("12.50"));
    // The fifth in the third decimal goes away from zero; rounding to the even digit would show
    // 12.34.
    EXPECT_EQ(dec("12.345").toString(2), QStringLiteral("12.35"));
    EXPECT_EQ(dec("-12.345").toString(2), QStringLiteral("-12.35"));
    // The sign disappears together with the digits, so no "-0.00" is shown.
    EXPECT_EQ(dec("-0.001").toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(dec("0.5").toString(0), QStringLiteral("1"));
    EXPECT_EQ(dec("7").toString(3), QStringLiteral("7.000"));
    EXPECT_EQ(dec("0.05").toString(), QStringLiteral("0.05"));

    // Which kind of space groups Czech digits depends on the locale data in use, so the expected
    // texts are built from the separator that is actually there.
    const QString group = czech.groupSeparator();
    ASSERT_TRUE(group == u" " || group == u"\u00A0" || group == u"\u202F");
    EXPECT_EQ(dec("1234.5").toLocaleString(2, czech), QStringLiteral("1") + group + QStringLiteral("234,50"));
    // The minus sign is taken from the locale too, because it need not be the ASCII hyphen. The
    // third decimal, 1, is rounded off.
    EXPECT_EQ(dec("-1234567.891").toLocaleString(2, czech),
        czech.negativeSign() + QStringLiteral("1") + group + QStringLiteral("234") + group + QStringLiteral("567,89"));
    EXPECT_EQ(dec("123").toLocaleString(0, czech), QStringLiteral("123"));
    // The C locale brings no group separator into the text, and its decimal separator is the
    // point.
    EXPECT_EQ(dec("1234.5").toLocaleString(1, QLocale::c()), QStringLiteral("1234.5"));
    // What is shown reads back as the same value.
    EXPECT_EQ(QKDecimal::fromLocaleString(dec("-1234567.89").toLocaleString(2, czech), czech), dec("-1234567.89"));
}

TEST(QKDecimal, ComparesHashesAndConvertsByValue)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_EQ(qHash(dec("1.50")), qHash(dec("1.5")));
    EXPECT_EQ(qHash(QKDecimal(150, 2)), qHash(dec("1.5")));
    // 150 with scale 2 is stored as 15 with scale 1. Dropping the trailing zero at construction is
    // what lets equal values share a hash.
    EXPECT_EQ(QKDecimal(150, 2).scale(), 1);
    EXPECT_LT(dec("-2"), dec("-1.99"));
    EXPECT_LT(dec("1.99"), dec("2"));
    EXPECT_GT(dec("0.0000001"), QKDecimal());
    EXPECT_EQ(QKDecimal(12345, 2), dec("123.45"));
    // A negative scale shifts the other way: 5 with scale -3 means 5 * 1000.
    EXPECT_EQ(QKDecimal(5, -3), dec("5000"));
    EXPECT_EQ(dec("1.5").multiplyingByPowerOf10(3), dec("1500"));
    EXPECT_EQ(dec("1.5").multiplyingByPowerOf10(-3), dec("0.0015"));

    QSet<QKDecimal> set {dec("1.10"), dec("1.1"), dec("2")};
    // 1.10 and 1.1 are one key, so three entries make a set of two.
    EXPECT_EQ(set.size(), 2);

    EXPECT_EQ(dec("12.99").toLongLong(), 12);
    // Conversion to an integer cuts towards zero for both signs, giving -12 and not -13.
    EXPECT_EQ(dec("-12.99").toInt(), -12);
    // A value outside the integer's range stops at the nearest limit instead of wrapping, while
    // NaN converts to 0.
    EXPECT_EQ(QKDecimal::fromString(QString(30, u'9')).toLongLong(), INT64_MAX);
    EXPECT_EQ(QKDecimal::fromString(QStringLiteral("-") + QString(30, u'9')).toInt(), INT_MIN);
    EXPECT_DOUBLE_EQ(dec("0.1").toDouble(), 0.1);

    const QVariant a = QVariant::fromValue(dec("1.50"));
    EXPECT_EQ(a.value<QKDecimal>(), dec("1.5"));
    // Variants compare by the decimal inside, so the different spellings 1.50 and 1.5 are equal
    // here as well.
    EXPECT_EQ(a, QVariant::fromValue(dec("1.5")));
    EXPECT_NE(a, QVariant::fromValue(dec("1.51")));
    EXPECT_EQ(a.toString(), QStringLiteral("1.5"));
    // Text in a variant converts to a decimal on request, and a decimal converts to text in the
    // line above.
    EXPECT_EQ(QVariant(QStringLiteral("2.25")).value<QKDecimal>(), dec("2.25"));
}

TEST(QKDecimal, ExtremeScalesNeitherOverflowNorCrash)
{
    EXPECT_EQ(QKDecimal(5, INT_MAX), QKDecimal());
    // The smallest int as a scale stands for a gigantic power of ten, which overflows to NaN. Zero
    // with the same scale stays zero, and the largest int makes the value vanish.
    EXPECT_TRUE(QKDecimal(5, INT_MIN).isNaN());
    EXPECT_EQ(QKDecimal(0, INT_MIN), QKDecimal());
    // The lowest 64-bit integer has no positive counterpart of that width, so code that simply
    // negated it would fail here.
    EXPECT_EQ(QKDecimal(LLONG_MIN, 0).toLongLong(), LLONG_MIN);
    // Rounding to a step far larger than the value gives zero; rounding to a step far finer than
    // its digits leaves it unchanged.
    EXPECT_EQ(dec("1.5").rounded(INT_MIN, Mode::Plain), QKDecimal());
    EXPECT_EQ(dec("1.5").rounded(INT_MAX, Mode::Plain), dec("1.5"));
    EXPECT_EQ(dec("1").multiplyingByPowerOf10(INT_MIN), QKDecimal());
    EXPECT_TRUE(dec("1").multiplyingByPowerOf10(INT_MAX).isNaN());
    // The quotient is a 5 in the 31st decimal, held exactly, so Up has nothing to lift.
    EXPECT_EQ(dec("0.5").dividing(dec("1e30"), {Mode::Up, QKDecimal::NoScale}).toString(),
        QStringLiteral("0.0000000000000000000000000000005"));
    // The finest scale held is far below money's needs; beyond it a value rounds away.
    EXPECT_EQ(QKDecimal::fromString(u"1e-200"), QKDecimal());
}

namespace {

// Any name other than add, sub and mul ends up as a division. Shifts and plain rounding have other
// arguments and are handled by the caller.
QKDecimal apply(const QString &op, const QKDecimal &a, const QKDecimal &b, QKDecimal::Behavior behavior)
{
    if (op == u"add")
        return a.adding(b, behavior);
    if (op == u"sub")
        return a.subtracting(b, behavior);
    if (op == u"mul")
        return a.multiplying(b, behavior);
    return a.dividing(b, behavior);
}

// The stored form must be the normalised one whichever way a value was reached, or equal
// values would hash apart.
void expectStoredAsParsed(const QKDecimal &result, const QString &expected, const QString &what)
{
    EXPECT_EQ(result.toString(), expected) << qPrintable(what);
    // Parsing the expected text gives the reference form. Equal text alone could hide a mantissa
    // with trailing zeros, which the comparison of scale and hash brings out.
    const QKDecimal parsed = QKDecimal::fromString(expected);
    EXPECT_EQ(result.scale(), parsed.scale()) << qPrintable(what);
    EXPECT_EQ(qHash(result), qHash(parsed)) << qPrintable(what);
}

} // namespace

// The 64-bit shortcuts of sums, products, shifts and quotients against results worked out with
// exact fractions: both sides of the int64 edge, signs, ties in every mode, results that
// normalise, scale differences beyond what one 64-bit alignment covers.
TEST(QKDecimal, SixtyFourBitShortcutsAgreeWithExactResults)
{
    struct Case
    {
        const char *op;
        const char *a;
        const char *b;
        Mode mode;
        int scale;
        const char *expected;
    };
    constexpr int All = QKDecimal::NoScale;
    // Many rows sit on the edge of int64, 9223372036854775807. 92233720368547758.07 holds exactly
    // those digits, so adding 0.01 takes it past the edge. 3037000499 squared still fits, and
    // 3037000500 squared does not. Minus 2 to the 63rd fits while plus 2 to the 63rd does not, so
    // the signs need separate rows. Aligning 1 with a value of nineteen decimals takes a factor of
    // 10 to the 19th, itself too large for int64.
    const Case cases[] = {
        {"add", "92233720368547758.07", "0.01", Mode::Plain, All, "92233720368547758.08"},
        {"add", "-92233720368547758.08", "-0.01", Mode::Plain, All, "-92233720368547758.09"},
        {"add", "9223372036854775807", "1", Mode::Plain, All, "9223372036854775808"},
        {"add", "-9223372036854775808", "-1", Mode::Plain, All, "-9223372036854775809"},
        {"add", "-9223372036854775807", "-1", Mode::Plain, All, "-9223372036854775808"},
        {"add", "12.35", "0.65", Mode::Plain, All, "13"},
        {"add", "0.5", "-0.5", Mode::Plain, All, "0"},
        {"add", "1.5", "0.25", Mode::Plain, All, "1.75"},
        {"add", "1", "0.0000000000000000001", Mode::Plain, All, "1.0000000000000000001"},
        {"add", "922337203685477580.7", "0.01", Mode::Plain, All, "922337203685477580.71"},
        {"add", "0.05", "0.2", Mode::Bankers, 1, "0.2"},
        {"add", "0.05", "0.2", Mode::Plain, 1, "0.3"},
        {"add", "-0.05", "-0.2", Mode::Plain, 1, "-0.3"},
        {"add", "-0.05", "-0.2", Mode::Bankers, 1, "-0.2"},
        {"add", "-0.05", "-0.2", Mode::Up, 1, "-0.2"},
        {"add", "-0.05", "-0.2", Mode::Down, 1, "-0.3"},
        {"add", "1.25", "0.01", Mode::Down, 1, "1.2"},
        {"sub", "0.3", "0.1", Mode::Plain, All, "0.2"},
        {"sub", "-9223372036854775808", "1", Mode::Plain, All, "-9223372036854775809"},
        {"mul", "3037000499", "3037000499", Mode::Plain, All, "9223372030926249001"},
        {"mul", "3037000500", "3037000500", Mode::Plain, All, "9223372037000250000"},
        {"mul", "-3037000500", "3037000500", Mode::Plain, All, "-9223372037000250000"},
        {"mul", "-4294967296", "2147483648", Mode::Plain, All, "-9223372036854775808"},
        {"mul", "4294967296", "2147483648", Mode::Plain, All, "9223372036854775808"},
        {"mul", "2.5", "0.4", Mode::Plain, All, "1"},
        {"mul", "1.25", "8", Mode::Plain, All, "10"},
        {"mul", "1.5", "1.5", Mode::Bankers, 1, "2.2"},
        {"mul", "1.5", "1.5", Mode::Plain, 1, "2.3"},
        {"mul", "-1.5", "1.5", Mode::Up, 1, "-2.2"},
        {"mul", "0.1", "0.1", Mode::Plain, 2, "0.01"},
        {"mul", "0.1", "0.1", Mode::Plain, 1, "0"},
        // Scales adding up beyond the finest one held.
        {"mul", "0.0000000000000000000000000000000000000001", "0.0000000000000000000000000000000000000005", Mode::Plain,
            All, "0"},
        {"mul", "0.000000000000000000000000000000000000001", "0.0000000000000000000000000000000000005", Mode::Bankers,
            All, "0.0000000000000000000000000000000000000000000000000000000000000000000000000005"},
        {"div", "254.1", "121", Mode::Plain, 2, "2.1"},
        {"div", "-254.1", "121", Mode::Plain, 2, "-2.1"},
        {"div", "1", "3", Mode::Bankers, 18, "0.333333333333333333"},
        {"div", "2", "3", Mode::Plain, 18, "0.666666666666666667"},
        {"div", "18446744073709551615", "7", Mode::Plain, 2, "2635249153387078802.14"},
        {"div", "5", "8", Mode::Bankers, 2, "0.62"},
        {"div", "5", "8", Mode::Plain, 2, "0.63"},
        {"div", "-5", "8", Mode::Down, 2, "-0.63"},
        {"div", "-5", "8", Mode::Up, 2, "-0.62"},
        {"div", "1", "3", Mode::Up, 2, "0.34"},
        {"div", "-1", "3", Mode::Down, 2, "-0.34"},
        {"div", "-1", "3", Mode::Up, 2, "-0.33"},
    };
    for (const Case &c : cases) {
        // The description carries operands, scale and mode, so a failing row can be found without
        // counting through the table.
        const QString what = QStringLiteral("%1 %2 %3 at %4 mode %5")
                                 .arg(QLatin1String(c.op), QLatin1String(c.a), QLatin1String(c.b))
                                 .arg(c.scale)
                                 .arg(int(c.mode));
        expectStoredAsParsed(
            apply(QLatin1String(c.op), dec(c.a), dec(c.b), {c.mode, c.scale}), QLatin1String(c.expected), what);
    }

    struct Shift
    {
        const char *value;
        int power;
        const char *expected;
    };
    // Shifting by a power of ten must also normalise, as 0.21 by 2 gives 21. The last two rows
    // mark the finest step: 1.5 shifted by -75 needs 76 decimals and is exact, while by -76 it
    // would need 77 and is rounded to a 2 in the 76th.
    const Shift shifts[] = {
        {"2100", -2, "21"},
        {"21", -2, "0.21"},
        {"0.21", 2, "21"},
        {"5", 3, "5000"},
        {"9223372036854775807", 1, "92233720368547758070"},
        {"-922337203685477580.8", 1, "-9223372036854775808"},
        {"-1.5", -75, "-0.0000000000000000000000000000000000000000000000000000000000000000000000000015"},
        {"1.5", -76, "0.0000000000000000000000000000000000000000000000000000000000000000000000000002"},
    };
    for (const Shift &c : shifts) {
        expectStoredAsParsed(dec(c.value).multiplyingByPowerOf10(c.power), QLatin1String(c.expected),
            QStringLiteral("%1 shifted by %2").arg(QLatin1String(c.value)).arg(c.power));
    }
}

// Thousands of operations on money amounts, values at the 64-bit edge, round figures, wide
// mantissas and fine scales, each against its exact result rounded once (worked out with
// Python's fractions by tests/data/decimal/make-operations.py).
TEST(QKDecimal, RandomOperationsMatchExactRationalResults)
{
    QFile file(FimboTest::testDataDirectory() + QStringLiteral("/decimal/operations.txt"));
    // Without the data file there is nothing to compare, so the test fails here and names the
    // path.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(file.fileName());
    const std::map<QString, Mode> modes {
        {QStringLiteral("plain"), Mode::Plain},
        {QStringLiteral("bankers"), Mode::Bankers},
        {QStringLiteral("up"), Mode::Up},
        {QStringLiteral("down"), Mode::Down},
    };
    int checked = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u' ');
        // A line holds the operation, two operands, the mode, the scale and the expected result,
        // separated by single spaces. A different count means the fields below would be misread.
        ASSERT_EQ(f.size(), 6) << qPrintable(line);
        const QKDecimal a = QKDecimal::fromString(f[1]);
        // The operand must print exactly as the file spells it. Otherwise a parsing fault would
        // look like a fault of the operation.
        ASSERT_EQ(a.toString(), f[1]) << qPrintable(line);
        // at() throws on an unknown mode name, so a misspelt one cannot quietly run as some other
        // mode.
        const QKDecimal::Behavior behavior {modes.at(f[3]), f[4].toInt()};
        QKDecimal result;
        // For a shift, the second operand is a count of powers of ten and is read as an integer,
        // not as a decimal.
        if (f[0] == u"pow10") {
            result = a.multiplyingByPowerOf10(f[2].toInt());
        } else if (f[0] == u"round") {
            // Rounding takes one operand, so the third field is not used here.
            result = a.rounded(behavior);
        } else {
            const QKDecimal b = QKDecimal::fromString(f[2]);
            ASSERT_EQ(b.toString(), f[2]) << qPrintable(line);
            result = apply(f[0], a, b, behavior);
        }
        // NaN is checked by itself, because the helper compares with a parsed text and "NaN" does
        // not stand for a number there.
        if (f[5] == u"NaN")
            EXPECT_TRUE(result.isNaN()) << qPrintable(line);
        else
            expectStoredAsParsed(result, f[5], line);
        ++checked;
    }
    // An empty file would pass all the checks in the loop by not running them.
    EXPECT_GT(checked, 0);
}

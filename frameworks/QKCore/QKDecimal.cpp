/*
 * Does exact decimal arithmetic on values held as a signed mantissa divided by a power of ten,
 * with a separate not-a-number state. Each operation works out an exact result, or a truncated one
 * with a flag for the lost remainder, in the narrowest integers that hold it: 64 bits, 128 bits or
 * the 384-bit Wide. QKDecimalBuilder then rounds that once and strips trailing fraction zeros, so
 * equal values have one representation, which comparison and hashing rely on. Text parsing ends in
 * the same builder. The default rounding behavior is shared by the whole process and kept in one
 * atomic word.
 */
#include "QKCore/QKDecimal.h"

#include <QHashFunctions>
#include <QLocale>
#include <QMetaType>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;
using i128 = __int128;

// Values never carry more fraction digits than this; finer results are rounded here.
// 76 keeps every intermediate (38-digit mantissa aligned by up to 76 places) inside Wide.
constexpr int MaxScale = 76;

// 10^19 is the largest power of ten that fits 64 bits, hence 20 entries. The multiplication after
// the last entry wraps, but its result is not stored.
constexpr std::array<u64, 20> makePow10U64()
{
    std::array<u64, 20> table {};
    u64 value = 1;
    for (auto &entry : table) {
        entry = value;
        value *= 10;
    }
    return table;
}
constexpr std::array<u64, 20> Pow10U64 = makePow10U64();

// 10^38 is the largest power of ten below 2^128, so the table ends there.
constexpr std::array<u128, 39> makePow10U128()
{
    std::array<u128, 39> table {};
    u128 value = 1;
    for (auto &entry : table) {
        entry = value;
        value *= 10;
    }
    return table;
}
constexpr std::array<u128, 39> Pow10U128 = makePow10U128();
constexpr u128 MantissaLimit = Pow10U128[38]; // magnitudes stay below 10^38

int digitsOf(u64 value)
{
    // Zero counts as no digits, and __builtin_clzll is undefined for it.
    if (value == 0)
        return 0;
    // bits × log10(2) is the digit count or one less.
    const int bits = 64 - __builtin_clzll(value);
    // 1233 / 4096 approximates log10(2). For 1000, 10 bits give an estimate of 3, and since 1000
    // >= 10^3 the answer is 4; 999 also has 10 bits but stays at 3.
    const int estimate = (bits * 1233) >> 12;
    return estimate + (estimate < 20 && value >= Pow10U64[estimate] ? 1 : 0);
}

int digitsOf(u128 value)
{
    if (value <= UINT64_MAX)
        return digitsOf(u64(value));
    // Anything above UINT64_MAX has at least 20 digits, so counting can start there.
    int digits = 20;
    while (digits < 39 && value >= Pow10U128[digits])
        ++digits;
    return digits;
}

// An unsigned 384-bit integer for intermediates that do not fit 128 bits: products of
// two mantissas, aligned sums, long-division numerators.
struct Wide
{
    // The least significant limb comes first. 384 bits hold about 115 digits, enough for a
    // 38-digit mantissa times 10^76, and for the sum of two such numbers.
    static constexpr int Limbs = 6;
    u64 w[Limbs] = {};

    static Wide from(u128 value)
    {
        Wide r;
        r.w[0] = u64(value);
        r.w[1] = u64(value >> 64);
        return r;
    }
    bool isZero() const
    {
        for (u64 limb : w)
            if (limb)
                return false;
        return true;
    }
    bool fitsU128() const
    {
        for (int i = 2; i < Limbs; ++i)
            if (w[i])
                return false;
        return true;
    }
    u128 toU128() const { return (u128(w[1]) << 64) | w[0]; }
    bool fitsU64() const { return w[1] == 0 && fitsU128(); }

    // false when the product does not fit
    bool mulSmall(u64 factor)
    {
        u64 carry = 0;
        for (u64 &limb : w) {
            // The largest limb times the largest factor plus a full carry still fits 128 bits, so
            // no carry is lost between limbs.
            const u128 p = u128(limb) * factor + carry;
            limb = u64(p);
            carry = u64(p >> 64);
        }
        return carry == 0;
    }
    bool addSmall(u64 value)
    {
        for (u64 &limb : w) {
            // An unsigned sum smaller than what it started from has wrapped; 1 is then carried
            // into the next limb. False means that the carry ran off the top.
            const u64 before = limb;
            limb += value;
            if (limb >= before)
                return true;
            value = 1;
        }
        return false;
    }
    u64 divSmall(u64 divisor)
    {
        // Long division from the top limb down, leaving the quotient in place and returning the
        // remainder. The rest carried down is below the divisor, so each partial quotient fits one
        // limb.
        u64 rest = 0;
        for (int i = Limbs - 1; i >= 0; --i) {
            const u128 n = (u128(rest) << 64) | w[i];
            w[i] = u64(n / divisor);
            rest = u64(n % divisor);
        }
        return rest;
    }
    bool mulPow10(int power)
    {
        // Multiplies by at most 10^19 at a time, the largest table entry. A power of zero or less
        // changes nothing; after a false return the value is partly multiplied and must be
        // discarded.
        while (power > 0) {
            const int step = std::min(power, 19);
            if (!mulSmall(Pow10U64[step]))
                return false;
            power -= step;
        }
        return true;
    }
    int digits() const
    {
        Wide copy = *this;
        int count = 0;
        // A value that does not fit 128 bits is far above 10^19, so each cut removes exactly 19
        // digits and leaves something non-zero to count.
        while (!copy.fitsU128()) {
            copy.divSmall(Pow10U64[19]);
            count += 19;
        }
        return count + digitsOf(copy.toU128());
    }
    bool isOdd() const { return w[0] & 1; }
    int bitLength() const
    {
        for (int i = Limbs - 1; i >= 0; --i)
            if (w[i])
                return i * 64 + 64 - __builtin_clzll(w[i]);
        return 0;
    }
    bool bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
    void setBit(int i) { w[i / 64] |= u64(1) << (i % 64); }
    void shiftLeft1()
    {
        // Runs from the top down so that each limb takes the neighbour's top bit before that
        // neighbour is shifted.
        for (int i = Limbs - 1; i > 0; --i)
            w[i] = (w[i] << 1) | (w[i - 1] >> 63);
        w[0] <<= 1;
    }

    static int compare(const Wide &a, const Wide &b)
    {
        for (int i = Limbs - 1; i >= 0; --i)
            if (a.w[i] != b.w[i])
                return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    static Wide add(const Wide &a, const Wide &b)
    {
        Wide r;
        // A carry out of the last limb is dropped. Aligned operands stay below 10^114, so their
        // sum never produces one.
        u64 carry = 0;
        for (int i = 0; i < Limbs; ++i) {
            const u128 s = u128(a.w[i]) + b.w[i] + carry;
            r.w[i] = u64(s);
            carry = u64(s >> 64);
        }
        return r;
    }
    // a - b for a >= b
    static Wide sub(const Wide &a, const Wide &b)
    {
        Wide r;
        u64 borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            const u64 d = a.w[i] - b.w[i] - borrow;
            // Borrows when b's limb is larger, or when the limbs are equal and a borrow is already
            // due: 5 - 5 - 1 wraps and must take 1 from the next limb.
            borrow = (a.w[i] < b.w[i]) || (a.w[i] - b.w[i] < borrow) ? 1 : 0;
            r.w[i] = d;
        }
        return r;
    }
    // Schoolbook multiplication on 64-bit halves. The two cross products are split, their low
    // halves going into limb 1 and their high halves into limb 2, so that no column sum overflows
    // 128 bits.
    static Wide mul(u128 a, u128 b)
    {
        const u64 a0 = u64(a), a1 = u64(a >> 64), b0 = u64(b), b1 = u64(b >> 64);
        Wide r;
        const u128 p00 = u128(a0) * b0;
        const u128 p01 = u128(a0) * b1;
        const u128 p10 = u128(a1) * b0;
        const u128 p11 = u128(a1) * b1;
        r.w[0] = u64(p00);
        const u128 mid = (p00 >> 64) + u64(p01) + u64(p10);
        r.w[1] = u64(mid);
        const u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + u64(p11);
        r.w[2] = u64(high);
        r.w[3] = u64((high >> 64) + (p11 >> 64));
        return r;
    }
    // The divisor must not be zero. The outputs must be objects other than the inputs, because
    // they are cleared before the inputs are read.
    static void divMod(const Wide &n, const Wide &d, Wide &quotient, Wide &rest)
    {
        if (d.fitsU64()) {
            quotient = n;
            rest = Wide::from(quotient.divSmall(d.w[0]));
            return;
        }
        quotient = Wide();
        rest = Wide();
        // Binary long division, one bit of n at a time. The rest is below d before each step, so
        // after doubling it is below 2d and one subtraction is enough.
        for (int i = n.bitLength() - 1; i >= 0; --i) {
            rest.shiftLeft1();
            if (n.bit(i))
                rest.w[0] |= 1;
            if (compare(rest, d) >= 0) {
                rest = sub(rest, d);
                quotient.setBit(i);
            }
        }
    }
};

u128 magnitude(i128 value)
{
    // The negation cannot overflow for mantissas, which stay below 10^38, nor for a product of two
    // 64-bit values, at most 2^126.
    return value < 0 ? u128(-value) : u128(value);
}

bool fitsI64(i128 value)
{
    return value >= INT64_MIN && value <= INT64_MAX;
}

int effectiveScale(int scale)
{
    // A requested scale of 100 acts as 76. Negative scales are allowed and round to tens, hundreds
    // and so on.
    return std::clamp(scale, -MaxScale, MaxScale);
}

// Whether dropping digits whose leading dropped digit is `top` (with `rest` telling whether
// anything below it is non-zero) moves the kept magnitude one up.
bool roundsUp(QKDecimal::RoundingMode mode, bool negative, int top, bool rest, bool keptIsOdd)
{
    // Works on the magnitude, so the sign decides only for Up and Down. To whole numbers, Plain
    // takes 2.5 to 3 and -2.5 to -3; Bankers takes 2.5 to 2, but 3.5 to 4 and 2.51 to 3; Up goes
    // towards positive infinity, -2.5 to -2; Down goes towards negative infinity, -2.5 to -3.
    switch (mode) {
    case QKDecimal::RoundingMode::Plain:
        return top >= 5;
    case QKDecimal::RoundingMode::Bankers:
        return top > 5 || (top == 5 && (rest || keptIsOdd));
    case QKDecimal::RoundingMode::Up:
        return !negative && (top || rest);
    case QKDecimal::RoundingMode::Down:
        return negative && (top || rest);
    }
    return false;
}

// Mode in the high half, scale in the low half: with both in one atomic word a reader cannot see
// the mode of one setting with the scale of another.
std::atomic<u64> g_defaultBehavior {(u64(QKDecimal::RoundingMode::Plain) << 32) | u64(u32(QKDecimal::NoScale))};

} // namespace

// Builds values from an exact intermediate: rounds to the target scale, then to 38
// significant digits, and normalises. `sticky` says the true value lies slightly above
// `mag` (a non-zero remainder that was cut off earlier).
class QKDecimalBuilder
{
public:
    // These stop the build when the header's constants no longer agree with the limits and tables
    // here.
    static_assert(QKDecimal::FinestScale == MaxScale);
    static_assert(sizeof(QKDecimal) == 20);
    static_assert(QKDecimal::SmallPowersOf10[18] == Pow10U64[18]);
    static QKDecimal make(bool negative, Wide mag, int scale, bool sticky, int target, QKDecimal::RoundingMode mode)
    {
        target = effectiveScale(target);
        // A non-zero magnitude with more than 152 zeros appended is far beyond 38 digits; zero
        // stays zero at any scale.
        if (scale < -MaxScale * 2)
            return mag.isZero() ? QKDecimal() : QKDecimal::notANumber();
        if (scale > MaxScale * 4) {
            // Far below the finest scale: only its sign and whether it is zero still count.
            sticky = sticky || !mag.isZero();
            mag = Wide();
            scale = MaxScale * 4;
        }
        // Folds a negative scale into the magnitude: 5 at scale -3 becomes 5000 at scale 0.
        if (scale < 0) {
            if (!mag.mulPow10(-scale))
                return QKDecimal::notANumber();
            scale = 0;
        }
        // Without a dropped digit the remainder would never reach roundsUp. A quotient of 3 with a
        // remainder, at scale 0 and target 0, becomes 30 at scale 1; dropping that digit again
        // gives 3, or 4 in mode Up.
        if (sticky && scale <= target) {
            // Give the remainder a digit to round on.
            if (!mag.mulPow10(1))
                return QKDecimal::notANumber();
            ++scale;
        }
        // One cut meets both limits, the target scale and the 38 digits, because rounding twice
        // can go wrong: 0.449 would become 0.45 and then 0.5. A 40-digit value at scale 10 with
        // target 9 drops 2 digits at once and ends at scale 8.
        int drop = scale > target ? scale - target : 0;
        const int digits = mag.digits();
        if (digits - drop > QKDecimal::MaxDigits)
            drop = digits - QKDecimal::MaxDigits;
        if (drop > 0) {
            int top = 0;
            bool rest = sticky;
            // More places go than there are digits, so the leading dropped digit is 0 and only a
            // non-zero rest can matter.
            if (drop > digits + 1) {
                rest = rest || !mag.isZero();
                mag = Wide();
            } else {
                // Cuts all but the last of the dropped digits, then that one. For 12345 with 3 to
                // drop, dividing by 100 leaves 123 and a rest of 45, and dividing by 10 leaves 12
                // and a leading dropped digit of 3.
                int below = drop - 1;
                while (below > 0) {
                    const int step = std::min(below, 19);
                    // The division stands before the || because it must run on each pass, even
                    // when rest is already true.
                    rest = mag.divSmall(Pow10U64[step]) != 0 || rest;
                    below -= step;
                }
                top = int(mag.divSmall(10));
            }
            if (roundsUp(mode, negative, top, rest, mag.isOdd()))
                mag.addSmall(1);
            scale -= drop;
        }
        // A negative target, or a whole number cut to 38 digits, leaves a negative scale. The
        // zeros are put back: 12345 rounded to -2 is 123 here and becomes 12300. If that needs
        // more than 38 digits, the result is not a number.
        if (scale < 0) {
            if (!mag.mulPow10(-scale))
                return QKDecimal::notANumber();
            scale = 0;
        }
        if (!mag.fitsU128() || mag.toU128() >= MantissaLimit) {
            // Rounding carried into a 39th digit: 10^38, which loses its last zero exactly.
            if (scale == 0 || !mag.fitsU128() || mag.toU128() != MantissaLimit)
                return QKDecimal::notANumber();
            mag.divSmall(10);
            --scale;
        }
        u128 value = mag.toU128();
        return finish(negative, value, scale);
    }

    // The common case: a magnitude within 64 bits and at most 19 digits to drop.
    static QKDecimal makeSmall(
        bool negative, u64 mag, int scale, int target, QKDecimal::RoundingMode mode, bool sticky = false)
    {
        target = effectiveScale(target);
        // The rest of this method needs a drop within the 20-entry table and a scale that is not
        // negative. A remainder with no digit to drop needs the extra digit that make adds. The
        // subtraction is done in 64 bits so that extreme scales cannot overflow it.
        if (scale < 0 || target < 0 || (long long)scale - target > 19 || (sticky && scale <= target))
            return make(negative, Wide::from(mag), scale, sticky, target, mode);
        if (scale > target) {
            const int drop = scale - target;
            const u64 kept = mag / Pow10U64[drop];
            const u64 rest = mag % Pow10U64[drop];
            // Comparing with half replaces finding the leading dropped digit. For 12378 with 2 to
            // drop, the rest 78 is above 50, so top is 5 and more is true, which both Plain and
            // Bankers round up to 124. A rest of exactly 50 is a tie unless sticky says there is
            // more.
            const u64 half = Pow10U64[drop] / 2;
            // The dropped part as its leading digit class and whether more follows.
            const int top = rest >= half ? 5 : (rest || sticky) ? 1 : 0;
            const bool more = rest > half || (rest == half && sticky);
            mag = kept + (roundsUp(mode, negative, top, more, kept & 1) ? 1 : 0);
            scale = target;
        }
        // Normalises: 1500 at scale 2 becomes 15 at scale 0. Zeros of a whole number stay, since
        // the scale does not go below 0.
        while (scale > 0 && mag % 10 == 0 && mag) {
            mag /= 10;
            --scale;
        }
        QKDecimal result;
        result.m_mantissa = mag == 0 ? 0 : (negative ? -i128(mag) : i128(mag));
        // Zero has just one form, without sign or scale, so that it compares and hashes alike
        // however it came about.
        result.m_scale = mag == 0 ? 0 : scale;
        return result;
    }

    static QKDecimal finish(bool negative, u128 value, int scale)
    {
        if (value == 0)
            return QKDecimal();
        while (scale > 0) {
            // Strips zeros with 128-bit divisions only until the value fits 64 bits, where
            // division is cheaper. The value is not zero here, so the digit tests do come to an
            // end.
            if (value <= UINT64_MAX) {
                u64 small = u64(value);
                while (scale > 0 && small % 10 == 0) {
                    small /= 10;
                    --scale;
                }
                value = small;
                break;
            }
            if (value % 10 != 0)
                break;
            value /= 10;
            --scale;
        }
        QKDecimal result;
        result.m_mantissa = negative ? -i128(value) : i128(value);
        result.m_scale = scale;
        return result;
    }

    static i128 mantissa(const QKDecimal &d) { return d.m_mantissa; }

    static QKDecimal parse(
        QStringView text, QChar decimalPoint, QStringView groupSeparators, bool allowExponent, QStringView extraMinus);
};

namespace {

bool isDigit(QChar c)
{
    // Accepts ASCII digits only; QChar::isDigit would also take digits of other scripts, for which
    // subtracting '0' gives no digit value.
    return c >= u'0' && c <= u'9';
}

QString decimalDigits(u128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Filled from the end, as the lowest digit comes out first. The largest 128-bit number has 39
    // digits.
    char buffer[40];
    int at = 40;
    while (value) {
        buffer[--at] = char('0' + int(value % 10));
        value /= 10;
    }
    return QString::fromLatin1(buffer + at, 40 - at);
}

} // namespace

// Reads an optional sign, digits with at most one decimal point, and an exponent if allowed;
// anything left over makes the result not a number. "1.2e3" is collected as 12 at scale 1, the
// exponent moves the scale to -2, and make turns that into 1200.
QKDecimal QKDecimalBuilder::parse(
    QStringView text, QChar decimalPoint, QStringView groupSeparators, bool allowExponent, QStringView extraMinus)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+' || extraMinus.contains(text[i]))) {
        negative = text[i] != u'+';
        ++i;
    }
    Wide mag;
    int kept = 0; // significant digits held in mag
    long long scale = 0; // of mag
    bool sticky = false; // a non-zero digit beyond those held
    bool sawDigit = false;
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            const int digit = c.unicode() - u'0';
            sawDigit = true;
            // Leading zeros use up none of the digits kept, but those after the point still move
            // the scale: "0.05" ends as 5 at scale 2.
            if (kept == 0 && digit == 0) {
                if (inFraction)
                    ++scale;
            } else if (kept < QKDecimal::MaxDigits + 1) {
                mag.mulSmall(10);
                mag.addSmall(u64(digit));
                ++kept;
                if (inFraction)
                    ++scale;
            } else {
                // One digit more than a mantissa can hold has been kept to round on. Later ones
                // only record whether they are non-zero, and in the integer part they lower the
                // scale so that the magnitude is not lost.
                sticky = sticky || digit != 0;
                if (!inFraction)
                    --scale;
            }
            if (scale > 100000 || scale < -100000)
                return QKDecimal::notANumber();
        } else if (c == decimalPoint && !inFraction) {
            // A second point does not match here, ends the loop and is then refused as trailing
            // text. "1." and ".5" are both accepted.
            inFraction = true;
        } else if (!inFraction && groupSeparators.contains(c)) {
            // A group separator only between two digits of the integer part.
            if (i == 0 || !isDigit(text[i - 1]) || i + 1 >= n || !isDigit(text[i + 1]))
                return QKDecimal::notANumber();
        } else {
            break;
        }
    }
    // Refuses empty text, a lone sign and a lone point.
    if (!sawDigit)
        return QKDecimal::notANumber();
    if (i < n) {
        if (!allowExponent || (text[i] != u'e' && text[i] != u'E'))
            return QKDecimal::notANumber();
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        if (i >= n)
            return QKDecimal::notANumber();
        long long exponent = 0;
        for (; i < n; ++i) {
            if (!isDigit(text[i]))
                return QKDecimal::notANumber();
            // The cap keeps a long exponent from overflowing, and is still large enough to exceed
            // the range checks below whatever scale the digits gave.
            exponent = std::min<long long>(exponent * 10 + (text[i].unicode() - u'0'), 1000000);
        }
        scale += negativeExponent ? exponent : -exponent;
    }
    // Tested before the range checks, so that zero with a huge exponent is still zero.
    if (mag.isZero())
        return QKDecimal();
    // Too small for any fraction digit kept, so it becomes zero. In the other direction, a value
    // with more than 100 zeros to append cannot fit and is not a number.
    if (scale > 100000)
        return QKDecimal();
    if (scale < -100)
        return QKDecimal::notANumber();
    return make(negative, mag, int(scale), sticky, QKDecimal::NoScale, QKDecimal::RoundingMode::Plain);
}

QKDecimal::QKDecimal(int value)
    : m_mantissa(value)
{ }
QKDecimal::QKDecimal(long value)
    : m_mantissa(value)
{ }
QKDecimal::QKDecimal(long long value)
    : m_mantissa(value)
{ }
QKDecimal::QKDecimal(unsigned int value)
    : m_mantissa(value)
{ }

// The value is mantissa / 10^scale, normalised: (1250, 2) is 12.5 and is stored as 125 at scale 1.
QKDecimal::QKDecimal(long long mantissa, int scale)
{
    const bool negative = mantissa < 0;
    // Negating in unsigned arithmetic gives the right magnitude, 2^63, even for the smallest long
    // long, whose signed negation would overflow.
    const u64 mag = negative ? u64(0) - u64(mantissa) : u64(mantissa);
    *this = QKDecimalBuilder::makeSmall(negative, mag, scale, NoScale, RoundingMode::Plain);
}

QKDecimal QKDecimal::notANumber()
{
    QKDecimal value;
    value.m_nan = true;
    return value;
}

// Independent of any locale: "." is the decimal point, group separators are refused and an
// exponent is accepted.
QKDecimal QKDecimal::fromString(QStringView text)
{
    return QKDecimalBuilder::parse(text, u'.', {}, true, {});
}

namespace {

// What stands for the locale's group separator in typed text: a space-like one is typed as
// any of the spaces, a typographic apostrophe also as the plain one. Empty when the locale
// writes no group separators.
QString typedGroupSeparators(const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    if ((locale.numberOptions() & QLocale::OmitGroupSeparator) || group.size() != 1)
        return {};
    // U+00A0 and U+202F are the no-break space and its narrow form.
    if (group[0].isSpace())
        return QStringLiteral(" \u00A0\u202F");
    if (group[0] == u'\u2019' || group[0] == u'\'')
        return QStringLiteral("\u2019'");
    return group;
}

// Whether the digits and separators of `integerPart` stand exactly where the locale writes
// them for that number: as Qt formats it (groups of two above the thousands in India, none in
// a four-digit number in Spain) or as amounts are shown here, in groups of three.
bool isGroupedAsLocale(QStringView integerPart, QStringView groups, const QLocale &locale)
{
    // Reduces the text to a pattern, "1.234.567" to "0,000,000", and compares patterns instead of
    // characters, so it does not matter which of the accepted separators was typed.
    QString digits;
    QString shape;
    for (const QChar c : integerPart) {
        const bool separator = groups.contains(c);
        if (!separator)
            digits += c;
        shape += QLatin1Char(separator ? ',' : '0');
    }
    // Up to 18 digits fit a qlonglong for certain; longer grouped numbers are refused.
    if (digits.isEmpty() || digits.size() > 18)
        return false;
    const QString group = locale.groupSeparator();
    const auto shapeOf = [&group](const QString &formatted) {
        QString result;
        for (const QChar c : formatted)
            result += QLatin1Char(group.contains(c) ? ',' : '0');
        return result;
    };
    // Leading zeros vanish in the conversion, so a text such as "01,234" has a longer pattern than
    // the formatted number and does not match.
    const qlonglong value = digits.toLongLong();
    return shape == shapeOf(locale.toString(value)) || shape == shapeOf(QKDecimal(value).toLocaleString(0, locale));
}

} // namespace

QKDecimal QKDecimal::fromLocaleString(QStringView text, const QLocale &locale)
{
    // Strict on purpose: a misplaced group separator is refused, never read as a decimal
    // separator or dropped, so "1,5" typed in English cannot become 15.
    const QString decimalPoint = locale.decimalPoint();
    if (decimalPoint.size() != 1)
        return notANumber();
    const QChar decimal = decimalPoint[0];
    const QString groups = typedGroupSeparators(locale);

    QStringView body = text.trimmed();
    bool negative = false;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    // One sign is taken off here, ASCII or U+2212 whatever the locale. A second one fails the
    // character check below, as does an exponent.
    if (body.startsWith(u'-') || body.startsWith(u'\u2212') || body.startsWith(u'+')) {
        negative = !body.startsWith(u'+');
        body = body.mid(1);
    } else if (!minus.isEmpty() && body.startsWith(minus)) {
        negative = true;
        body = body.mid(minus.size());
    } else if (!plus.isEmpty() && body.startsWith(plus)) {
        body = body.mid(plus.size());
    }
    for (const QChar c : body) {
        if (!isDigit(c) && c != decimal && c != u'.' && !groups.contains(c))
            return notANumber();
    }

    // The decimal separator: the locale's, or "." always. Where "." also groups (German),
    // several dots or a locale separator beside it make it a group separator; a single dot that
    // reads both ways ("1.234") is refused.
    const bool dotGroups = groups.contains(u'.');
    const qsizetype decimals = body.count(decimal);
    const qsizetype dots = decimal == u'.' ? decimals : body.count(u'.');
    qsizetype point = -1;
    if (decimals > 1)
        return notANumber();
    if (decimals == 1) {
        point = body.indexOf(decimal);
        if (decimal != u'.' && dots > 0 && !dotGroups)
            return notANumber();
    } else if (dots == 1 && !dotGroups) {
        point = body.indexOf(u'.');
    } else if (dots == 1) {
        point = body.indexOf(u'.');
        const QStringView before = body.left(point);
        const QStringView after = body.mid(point + 1);
        // For German, "1.234" could be a grouped 1234 or a decimal 1.234 and is refused. "1.5" and
        // "1234.567" match no grouping, and "0.123" cannot be a group because of its leading zero,
        // so their dot is the decimal point.
        const bool shortGroup = after.size() == 3 && !before.isEmpty() && before.size() <= 3 && before[0] != u'0'
            && !std::any_of(before.begin(), before.end(), [&](QChar c) { return groups.contains(c); });
        const QString asGroups = before.toString() + QLatin1Char('.') + after.toString();
        if (shortGroup || isGroupedAsLocale(asGroups, groups, locale))
            return notANumber();
    } else if (dots > 1 && !dotGroups) {
        return notANumber();
    }

    const QStringView integerPart = point < 0 ? body : body.left(point);
    const QStringView fraction = point < 0 ? QStringView() : body.mid(point + 1);
    // Rebuilds the number in the plain form that parse reads: German "1.234,5" becomes "1234.5".
    // Separators are dropped from the integer part, but grouped makes sure that their positions
    // are checked before the result is used.
    QString canonical = negative ? QStringLiteral("-") : QString();
    bool grouped = false;
    for (const QChar c : integerPart) {
        if (isDigit(c))
            canonical += c;
        else
            grouped = true;
    }
    // Group separators have no place after the decimal point, so here they refuse the text.
    for (const QChar c : fraction) {
        if (!isDigit(c))
            return notANumber();
    }
    if (grouped && !isGroupedAsLocale(integerPart, groups, locale))
        return notANumber();
    if (!fraction.isEmpty())
        canonical += QLatin1Char('.') + fraction.toString();
    return QKDecimalBuilder::parse(canonical, u'.', {}, false, {});
}

QKDecimal::Behavior QKDecimal::defaultBehavior()
{
    const u64 packed = g_defaultBehavior.load(std::memory_order_acquire);
    // Going through a signed 32-bit integer brings back the sign of a negative scale.
    return Behavior {RoundingMode(int(packed >> 32)), int(std::int32_t(u32(packed)))};
}

void QKDecimal::setDefaultBehavior(Behavior behavior)
{
    // The cast to u32 keeps a negative scale from extending its sign bits over the mode in the
    // upper half.
    g_defaultBehavior.store((u64(behavior.mode) << 32) | u64(u32(behavior.scale)), std::memory_order_release);
}

QKDecimal QKDecimal::addingSlow(const QKDecimal &other, Behavior behavior) const
{
    if (m_nan || other.m_nan)
        return notANumber();
    // Aligns the operand of smaller scale in 64 bits: 1.5 + 0.25 is 15 at scale 1 and 25 at scale
    // 2, so 150 + 25 gives 175 at scale 2. An overflow anywhere falls through to the wide path,
    // which starts again from the members because a and b may have changed.
    if (fitsI64(m_mantissa) && fitsI64(other.m_mantissa)) {
        long long a = (long long)m_mantissa;
        long long b = (long long)other.m_mantissa;
        const int scale = std::max(m_scale, other.m_scale);
        const int diff = m_scale - other.m_scale;
        bool ok = true;
        if (diff > 0)
            ok = diff <= 18 && !__builtin_mul_overflow(b, (long long)Pow10U64[diff], &b);
        else if (diff < 0)
            ok = -diff <= 18 && !__builtin_mul_overflow(a, (long long)Pow10U64[-diff], &a);
        long long sum = 0;
        if (ok && !__builtin_add_overflow(a, b, &sum)) {
            const bool negative = sum < 0;
            const u64 mag = negative ? u64(0) - u64(sum) : u64(sum);
            return QKDecimalBuilder::makeSmall(negative, mag, scale, behavior.scale, behavior.mode);
        }
    }
    const int scale = std::max(m_scale, other.m_scale);
    Wide a = Wide::from(magnitude(m_mantissa));
    Wide b = Wide::from(magnitude(other.m_mantissa));
    // The results need no check: at most 38 digits moved by at most 76 places fit Wide.
    a.mulPow10(scale - m_scale);
    b.mulPow10(scale - other.m_scale);
    const bool aNegative = m_mantissa < 0;
    const bool bNegative = other.m_mantissa < 0;
    // Signs are kept apart from magnitudes: like signs add, unlike signs subtract the smaller from
    // the larger and take the larger one's sign, which keeps Wide::sub's condition.
    if (aNegative == bNegative)
        return QKDecimalBuilder::make(aNegative, Wide::add(a, b), scale, false, behavior.scale, behavior.mode);
    if (Wide::compare(a, b) >= 0)
        return QKDecimalBuilder::make(aNegative, Wide::sub(a, b), scale, false, behavior.scale, behavior.mode);
    return QKDecimalBuilder::make(bNegative, Wide::sub(b, a), scale, false, behavior.scale, behavior.mode);
}

QKDecimal QKDecimal::multiplyingSlow(const QKDecimal &other, Behavior behavior) const
{
    if (m_nan || other.m_nan)
        return notANumber();
    const bool negative = (m_mantissa < 0) != (other.m_mantissa < 0);
    // Scales add up when mantissas multiply: 1.2 x 0.05 is 12 x 5 = 60 at scale 3, normalised to 6
    // at scale 2.
    const int scale = m_scale + other.m_scale;
    if (fitsI64(m_mantissa) && fitsI64(other.m_mantissa)) {
        const i128 product = i128((long long)m_mantissa) * i128((long long)other.m_mantissa);
        const u128 mag = magnitude(product);
        if (mag <= UINT64_MAX)
            return QKDecimalBuilder::makeSmall(negative, u64(mag), scale, behavior.scale, behavior.mode);
    }
    const Wide product = Wide::mul(magnitude(m_mantissa), magnitude(other.m_mantissa));
    return QKDecimalBuilder::make(negative, product, scale, false, behavior.scale, behavior.mode);
}

QKDecimal QKDecimal::dividing(const QKDecimal &other, Behavior behavior) const
{
    if (m_nan || other.m_nan || other.m_mantissa == 0)
        return notANumber();
    if (m_mantissa == 0)
        return QKDecimal();
    const bool negative = (m_mantissa < 0) != (other.m_mantissa < 0);
    const u128 a = magnitude(m_mantissa);
    const u128 b = magnitude(other.m_mantissa);
    const int aDigits = digitsOf(a);
    const int bDigits = digitsOf(b);
    const int target = effectiveScale(behavior.scale);
    // Enough quotient digits for the target scale plus one to round on, but never more
    // than 38 significant digits plus that one.
    const int exponentForScale = target + 1 - m_scale + other.m_scale;
    // Here the digit counts cap the work: the quotient gets about 39 digits even when the target
    // scale asks for more.
    const int exponentForDigits = MaxDigits + 1 + bDigits - aDigits;
    // The division done is a x 10^exponent / b. For 1 / 3 with target 2 the exponent is 3, so 1000
    // / 3 gives 333 at scale 3 with a remainder, and rounding drops one digit to 0.33.
    const int exponent = std::min(exponentForScale, exponentForDigits);
    const int quotientScale = exponent + m_scale - other.m_scale;

    // A numerator within 128 bits over a divisor within 64: machine divisions, no wide integers.
    auto narrowQuotient = [&](u128 n, u64 d) {
        if (n <= UINT64_MAX) {
            const u64 small = u64(n);
            return QKDecimalBuilder::makeSmall(
                negative, small / d, quotientScale, target, behavior.mode, small % d != 0);
        }
        const u128 q = n / d;
        const bool inexact = n % d != 0;
        if (q <= UINT64_MAX)
            return QKDecimalBuilder::makeSmall(negative, u64(q), quotientScale, target, behavior.mode, inexact);
        return QKDecimalBuilder::make(negative, Wide::from(q), quotientScale, inexact, target, behavior.mode);
    };
    // Money: the scaled numerator fits 128 bits at once.
    if (exponent >= 0 && exponent <= 19 && a <= UINT64_MAX && b <= UINT64_MAX)
        return narrowQuotient(a * Pow10U64[exponent], u64(b));

    Wide numerator = Wide::from(a);
    Wide denominator = Wide::from(b);
    if (exponent >= 0) {
        // Cannot overflow: the exponent is limited so that the numerator has at most 39 digits
        // more than b, 77 in all.
        numerator.mulPow10(exponent);
    } else {
        // A negative exponent means that the dividend has more places than needed, so the divisor
        // is scaled up instead. When it then has at least two digits more than a, the quotient is
        // below 0.1: it is passed on as zero with a remainder, which only Up and Down can still
        // round away from zero.
        if (bDigits - exponent > aDigits + 1)
            return QKDecimalBuilder::make(negative, Wide(), quotientScale, true, target, behavior.mode);
        denominator.mulPow10(-exponent);
    }
    // After scaling, the operands may still be small enough for machine division, which is much
    // cheaper than going bit by bit.
    if (numerator.fitsU128() && denominator.fitsU64())
        return narrowQuotient(numerator.toU128(), denominator.w[0]);
    Wide quotient, rest;
    Wide::divMod(numerator, denominator, quotient, rest);
    return QKDecimalBuilder::make(negative, quotient, quotientScale, !rest.isZero(), target, behavior.mode);
}

QKDecimal QKDecimal::multiplyingByPowerOf10Slow(int power) const
{
    if (m_nan || m_mantissa == 0)
        return *this;
    // Only the scale moves: 12.5 times 10^3 is 125 at scale 1 - 3 = -2, which the builder turns
    // into 12500. It is computed in 64 bits because power may be any int.
    const long long scale = (long long)m_scale - power;
    if (scale < -2 * MaxScale)
        return notANumber();
    // With a mantissa below 10^38 such a value is under 10^-114, far below the finest scale, so it
    // is zero.
    if (scale > 2 * MaxScale)
        return QKDecimal();
    const u128 mag = magnitude(m_mantissa);
    if (mag <= UINT64_MAX)
        return QKDecimalBuilder::makeSmall(m_mantissa < 0, u64(mag), int(scale), NoScale, RoundingMode::Plain);
    return QKDecimalBuilder::make(
        m_mantissa < 0, Wide::from(magnitude(m_mantissa)), int(scale), false, NoScale, RoundingMode::Plain);
}

QKDecimal QKDecimal::roundedSlow(int scale, RoundingMode mode) const
{
    // Nothing to drop when the value already has no more places than asked for. A negative scale
    // goes on to round whole digits: 1250 at -2 in Plain becomes 1300.
    if (m_nan || scale >= m_scale)
        return *this;
    const bool negative = m_mantissa < 0;
    const u128 mag = magnitude(m_mantissa);
    if (mag <= UINT64_MAX)
        return QKDecimalBuilder::makeSmall(negative, u64(mag), m_scale, scale, mode);
    return QKDecimalBuilder::make(negative, Wide::from(mag), m_scale, false, scale, mode);
}

int QKDecimal::compareSlow(const QKDecimal &other) const
{
    // Not-a-number equals itself and sorts before each number, which gives sorting a total order,
    // unlike floating-point NaN.
    if (m_nan || other.m_nan)
        return m_nan == other.m_nan ? 0 : (m_nan ? -1 : 1);
    if (m_scale == other.m_scale)
        return m_mantissa == other.m_mantissa ? 0 : (m_mantissa < other.m_mantissa ? -1 : 1);
    const int s = sign(), o = other.sign();
    if (s != o)
        return s < o ? -1 : 1;
    if (s == 0)
        return 0;
    // Brings both to the finer scale before comparing: 1.5 and 1.25 become 150 and 125. The signs
    // are equal here, and for two negatives the larger magnitude is the smaller value, hence the
    // negation below.
    const int scale = std::max(m_scale, other.m_scale);
    Wide a = Wide::from(magnitude(m_mantissa));
    Wide b = Wide::from(magnitude(other.m_mantissa));
    a.mulPow10(scale - m_scale);
    b.mulPow10(scale - other.m_scale);
    const int byMagnitude = Wide::compare(a, b);
    return s < 0 ? -byMagnitude : byMagnitude;
}

long long QKDecimal::toLongLong() const
{
    if (m_nan)
        return 0;
    const u128 mag = magnitude(m_mantissa);
    // Cuts the fraction off towards zero. Above scale 38 the mantissa is smaller than the divisor
    // would be, and the table has no such entry.
    const u128 whole = m_scale > 38 ? 0 : mag / Pow10U128[m_scale];
    // Saturates instead of wrapping. A magnitude of exactly 2^63 also comes here, and for a
    // negative value the result is then exact.
    if (whole > u128(INT64_MAX))
        return m_mantissa < 0 ? INT64_MIN : INT64_MAX;
    return m_mantissa < 0 ? -(long long)whole : (long long)whole;
}

int QKDecimal::toInt() const
{
    return int(std::clamp<long long>(toLongLong(), INT_MIN, INT_MAX));
}

double QKDecimal::toDouble() const
{
    if (m_nan)
        return qQNaN();
    // Through text so the nearest double is found, not an accumulation of errors.
    return toString().toDouble();
}

QString QKDecimal::toString() const
{
    if (m_nan)
        return QStringLiteral("NaN");
    QString digits = decimalDigits(magnitude(m_mantissa));
    if (m_scale > 0) {
        // Pads so that one digit stands before the point: 5 at scale 3 becomes "0005" and then
        // "0.005".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    if (m_mantissa < 0)
        digits.prepend(u'-');
    return digits;
}

namespace {

// Integer and fraction digits of `value` rounded (plain) to exactly max(decimals, 0) places.
bool splitRounded(const QKDecimal &value, int decimals, QString &whole, QString &fraction, bool &negative)
{
    const QKDecimal r = value.rounded(decimals, QKDecimal::RoundingMode::Plain);
    if (r.isNaN())
        return false;
    const QString text = r.abs().toString();
    const qsizetype point = text.indexOf(u'.');
    whole = point < 0 ? text : text.left(point);
    fraction = point < 0 ? QString() : text.mid(point + 1);
    const int places = std::max(decimals, 0);
    // Normalised values carry no trailing zeros, so they are put back here: 2.5 with 2 decimals
    // gives "2" and "50".
    if (fraction.size() < places)
        fraction.append(QString(places - fraction.size(), u'0'));
    // Read after rounding, so -0.001 with 2 decimals is shown as "0.00" without a minus.
    negative = r.isNegative();
    return true;
}

} // namespace

QString QKDecimal::toString(int decimals) const
{
    QString whole, fraction;
    bool negative = false;
    if (!splitRounded(*this, decimals, whole, fraction, negative))
        return QStringLiteral("NaN");
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text;
}

QString QKDecimal::toLocaleString(int decimals, const QLocale &locale) const
{
    QString whole, fraction;
    bool negative = false;
    if (!splitRounded(*this, decimals, whole, fraction, negative))
        return locale.toString(qQNaN());
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator)) {
        const QString group = locale.groupSeparator();
        // Groups of three in each locale, which isGroupedAsLocale counts on when reading. Working
        // from the right keeps the remaining positions valid: "1234567" gets a separator at 4 and
        // then at 1.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, group);
    }
    QString text = negative ? locale.negativeSign() + whole : whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

size_t qHash(const QKDecimal &value, size_t seed)
{
    if (value.isNaN())
        return qHash(-1, seed);
    // Hashing mantissa and scale is enough because values are normalised: 1.50 and 1.5 are both 15
    // at scale 1. All not-a-number values share one hash, since they compare equal.
    const i128 mantissa = QKDecimalBuilder::mantissa(value);
    return qHashMulti(seed, quint64(u128(mantissa) >> 64), quint64(mantissa), value.scale());
}

namespace {

// Lets QVariant carry decimals as text (display, the store) and back.
[[maybe_unused]] const bool g_convertersRegistered = [] {
    // Registered while static objects are initialised; the bool exists only to run this lambda.
    // toString() writes each digit, so the text converts back to the same value, and text that is
    // no number becomes not-a-number.
    QMetaType::registerConverter<QKDecimal, QString>([](const QKDecimal &d) { return d.toString(); });
    QMetaType::registerConverter<QString, QKDecimal>([](const QString &s) { return QKDecimal::fromString(s); });
    return true;
}();

} // namespace

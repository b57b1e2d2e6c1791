#pragma once

#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <cstdint>

// An exact decimal number (at least 38 significant digits) in place of NSDecimalNumber.
// The value is mantissa × 10^-scale; no arithmetic passes through floating point.
// NaN (`notANumber`) is the answer to every invalid operation: division by zero, overflow,
// text that is not a number. NaN compares unequal to everything but itself, like
// NSDecimalNumber's.
class QKDecimal
{
public:
    enum class RoundingMode {
        Plain, // half away from zero (NSRoundPlain)
        Down, // toward negative infinity (NSRoundDown)
        Up, // toward positive infinity (NSRoundUp)
        Bankers, // half to even (NSRoundBankers)
    };

    // How an operation rounds its result: to `scale` decimal places with `mode`.
    // A scale of NoScale keeps every digit the result has (up to the 38-digit precision).
    struct Behavior
    {
        RoundingMode mode = RoundingMode::Plain;
        int scale = NoScale;
    };
    static constexpr int NoScale = 32767;
    static constexpr int MaxDigits = 38;

    QKDecimal() = default; // zero
    QKDecimal(int value);
    QKDecimal(long value);
    QKDecimal(long long value);
    QKDecimal(unsigned int value);
    // mantissa × 10^-scale, e.g. QKDecimal(12345, 2) == 123.45
    QKDecimal(long long mantissa, int scale);

    static QKDecimal zero() { return {}; }
    static QKDecimal one() { return QKDecimal(1); }
    static QKDecimal notANumber();

    // Text with "." as decimal separator, an optional sign and exponent ("-12.50", "1e3"),
    // as files carry it. Surrounding white space is allowed; anything else gives NaN.
    static QKDecimal fromString(QStringView text);
    // What a user types in `locale`, read strictly: an optional sign, the locale's decimal
    // separator or ".", group separators only where the locale writes them ("1 234,50" in
    // cs_CZ, "1,234.5" in en_US). Anything else gives NaN, never a guess: "1,5" in en_US, and
    // where "." groups (de_DE) a lone "1.234" that reads both ways. Every place that takes a
    // typed number goes through here.
    static QKDecimal fromLocaleString(QStringView text, const QLocale &locale = QLocale());

    // The process default behaviour, applied to every operation that names none. The
    // application sets bankers' rounding at scale 8 at start-up.
    static Behavior defaultBehavior();
    static void setDefaultBehavior(Behavior behavior);

    bool isNaN() const { return m_nan; }
    bool isZero() const { return !m_nan && m_mantissa == 0; }
    bool isNegative() const { return !m_nan && m_mantissa < 0; }
    int sign() const { return m_nan || m_mantissa == 0 ? 0 : (m_mantissa < 0 ? -1 : 1); }

    QKDecimal adding(const QKDecimal &other) const { return adding(other, defaultBehavior()); }
    inline QKDecimal adding(const QKDecimal &other, Behavior behavior) const;
    QKDecimal subtracting(const QKDecimal &other) const { return subtracting(other, defaultBehavior()); }
    QKDecimal subtracting(const QKDecimal &other, Behavior behavior) const { return adding(other.negated(), behavior); }
    QKDecimal multiplying(const QKDecimal &other) const { return multiplying(other, defaultBehavior()); }
    inline QKDecimal multiplying(const QKDecimal &other, Behavior behavior) const;
    QKDecimal dividing(const QKDecimal &other) const { return dividing(other, defaultBehavior()); }
    QKDecimal dividing(const QKDecimal &other, Behavior behavior) const;
    // × 10^power, exact.
    QKDecimal multiplyingByPowerOf10(int power) const
    {
        // Within 64 bits only the scale moves (a percentage taken as a fraction).
        const long long scale = (long long)m_scale - power;
        if (isSmall() && scale >= 0 && scale <= FinestScale && keepsAsIs((long long)m_mantissa, int(scale)))
            return fromNormalised((long long)m_mantissa, int(scale));
        return multiplyingByPowerOf10Slow(power);
    }

    QKDecimal negated() const
    {
        QKDecimal result = *this;
        result.m_mantissa = -m_mantissa;
        return result;
    }
    QKDecimal abs() const { return m_mantissa < 0 ? negated() : *this; }

    // Rounded to `scale` decimal places (negative scales round to tens, hundreds, ...).
    QKDecimal rounded(int scale, RoundingMode mode) const
    {
        if (m_nan || scale >= m_scale)
            return *this;
        return roundedSlow(scale, mode);
    }
    QKDecimal rounded(Behavior behavior) const { return rounded(behavior.scale, behavior.mode); }

    // -1, 0 or 1. NaN sorts before every number; two NaNs are equal.
    int compare(const QKDecimal &other) const
    {
        if (!m_nan && !other.m_nan && m_scale == other.m_scale)
            return m_mantissa == other.m_mantissa ? 0 : (m_mantissa < other.m_mantissa ? -1 : 1);
        return compareSlow(other);
    }

    // The integer part (toward zero); 0 for NaN, clamped at the int64 range.
    long long toLongLong() const;
    int toInt() const;
    // For display and charts only; money never goes through double.
    double toDouble() const;

    // "." text with every significant decimal and no exponent ("-12.5", "0", "NaN").
    QString toString() const;
    // "." text rounded (plain) to exactly `decimals` places ("12.50").
    QString toString(int decimals) const;
    // Locale text with group separators, rounded (plain) to exactly `decimals` places.
    QString toLocaleString(int decimals, const QLocale &locale = QLocale()) const;

    // The stored form: mantissa and scale, normalised (no trailing zeros in the fraction).
    int scale() const { return m_scale; }

    QKDecimal operator-() const { return negated(); }
    friend QKDecimal operator+(const QKDecimal &a, const QKDecimal &b) { return a.adding(b); }
    friend QKDecimal operator-(const QKDecimal &a, const QKDecimal &b) { return a.subtracting(b); }
    friend QKDecimal operator*(const QKDecimal &a, const QKDecimal &b) { return a.multiplying(b); }
    friend QKDecimal operator/(const QKDecimal &a, const QKDecimal &b) { return a.dividing(b); }
    QKDecimal &operator+=(const QKDecimal &o) { return *this = adding(o); }
    QKDecimal &operator-=(const QKDecimal &o) { return *this = subtracting(o); }
    QKDecimal &operator*=(const QKDecimal &o) { return *this = multiplying(o); }
    QKDecimal &operator/=(const QKDecimal &o) { return *this = dividing(o); }

    friend bool operator==(const QKDecimal &a, const QKDecimal &b) { return a.compare(b) == 0; }
    friend bool operator!=(const QKDecimal &a, const QKDecimal &b) { return a.compare(b) != 0; }
    friend bool operator<(const QKDecimal &a, const QKDecimal &b) { return a.compare(b) < 0; }
    friend bool operator<=(const QKDecimal &a, const QKDecimal &b) { return a.compare(b) <= 0; }
    friend bool operator>(const QKDecimal &a, const QKDecimal &b) { return a.compare(b) > 0; }
    friend bool operator>=(const QKDecimal &a, const QKDecimal &b) { return a.compare(b) >= 0; }

private:
    friend class QKDecimalBuilder;
    // Four-byte alignment and a 16-bit scale keep a value at 20 bytes instead of 32: lines,
    // totals and every document hold many, and walking them is bound by memory.
    typedef __int128 Mantissa __attribute__((aligned(4)));
    // The finest scale a value is stored at; finer results are rounded.
    static constexpr int FinestScale = 76;
    // clang-format off
    static constexpr long long SmallPowersOf10[19] = {
        1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL, 1000000000LL,
        10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL, 100000000000000LL,
        1000000000000000LL, 10000000000000000LL, 100000000000000000LL, 1000000000000000000LL};
    // clang-format on

    bool isSmall() const { return !m_nan && m_mantissa == Mantissa((long long)m_mantissa); }
    // A 64-bit result the fast paths may keep as it is: normalised and within the stored scales.
    static bool keepsAsIs(long long mantissa, int scale) { return scale == 0 || mantissa % 10 != 0; }
    static QKDecimal fromNormalised(long long mantissa, int scale)
    {
        QKDecimal result;
        result.m_mantissa = mantissa;
        result.m_scale = scale;
        return result;
    }

    QKDecimal addingSlow(const QKDecimal &other, Behavior behavior) const;
    QKDecimal multiplyingSlow(const QKDecimal &other, Behavior behavior) const;
    QKDecimal roundedSlow(int scale, RoundingMode mode) const;
    int compareSlow(const QKDecimal &other) const;
    QKDecimal multiplyingByPowerOf10Slow(int power) const;

    Mantissa m_mantissa = 0;
    std::int16_t m_scale = 0; // stored scales lie within 0..FinestScale
    bool m_nan = false;
};

// Money amounts fit 64 bits; sums and products of them that need no rounding and come out
// normalised are done here, everything else takes the general path.
inline QKDecimal QKDecimal::adding(const QKDecimal &other, Behavior behavior) const
{
    if (isSmall() && other.isSmall()) {
        long long a = (long long)m_mantissa;
        long long b = (long long)other.m_mantissa;
        int scale = m_scale;
        bool aligned = true;
        if (m_scale > other.m_scale) {
            const int diff = m_scale - other.m_scale;
            aligned = diff <= 18 && !__builtin_mul_overflow(b, SmallPowersOf10[diff], &b);
        } else if (m_scale < other.m_scale) {
            const int diff = other.m_scale - m_scale;
            aligned = diff <= 18 && !__builtin_mul_overflow(a, SmallPowersOf10[diff], &a);
            scale = other.m_scale;
        }
        long long sum = 0;
        if (aligned && scale <= behavior.scale && !__builtin_add_overflow(a, b, &sum) && keepsAsIs(sum, scale))
            return fromNormalised(sum, scale);
    }
    return addingSlow(other, behavior);
}

inline QKDecimal QKDecimal::multiplying(const QKDecimal &other, Behavior behavior) const
{
    if (isSmall() && other.isSmall()) {
        const int scale = m_scale + other.m_scale;
        long long product = 0;
        if (scale <= behavior.scale && scale <= FinestScale
            && !__builtin_mul_overflow((long long)m_mantissa, (long long)other.m_mantissa, &product)
            && keepsAsIs(product, scale))
            return fromNormalised(product, scale);
    }
    return multiplyingSlow(other, behavior);
}

Q_DECLARE_METATYPE(QKDecimal)

size_t qHash(const QKDecimal &value, size_t seed = 0);

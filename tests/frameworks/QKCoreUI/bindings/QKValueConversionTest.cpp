/*
 * Checks how a value meant for a property is converted to that property's type. The first test
 * walks a table of typed texts, sets the default locale for each row and compares both the value
 * and the error that come back; the second passes in two forms of nothing. The conversion is given
 * no locale as an argument, so a row has its meaning only while the right default locale is in
 * force.
 */
#include "QKCoreUI/bindings/QKValueConversion.h"

#include "QKCore/QKDecimal.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace {

// The default locale for one scope, as the user's desktop sets it.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    // Initialized before the constructor's body runs, so the default-constructed QLocale still
    // copies the previous default. Filling it after setDefault would save the new locale and
    // restore nothing.
    QLocale m_saved;
};

} // namespace

TEST(QKValueConversion, TypedNumbersAreReadStrictlyForEveryNumericType)
{
    const QMetaType decimal = QMetaType::fromType<QKDecimal>();
    const QMetaType int32 = QMetaType::fromType<int>();
    const QMetaType int64 = QMetaType::fromType<qlonglong>();
    const QMetaType real = QMetaType::fromType<double>();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    struct Case
    {
        const QLocale &locale;
        QString typed;
        QMetaType target;
        QVariant expected; // invalid: refused with an error
    };
    // In English the comma groups thousands: 12,345 is 12345, while 1,5 is refused instead of
    // becoming 15 or 1.5. QKDecimal(12345, 1) is 1234.5, the digits followed by the number of
    // decimals.
    const Case cases[] = {
        {english, QStringLiteral("1,5"), decimal, {}},
        {english, QStringLiteral("12,345"), decimal, QVariant::fromValue(QKDecimal(12345))},
        {english, QStringLiteral("1,234.5"), decimal, QVariant::fromValue(QKDecimal(12345, 1))},
        {czech, QStringLiteral("1 234,5"), decimal, QVariant::fromValue(QKDecimal(12345, 1))},
        {czech, QStringLiteral("1.5"), decimal, QVariant::fromValue(QKDecimal(15, 1))},
        {english, QStringLiteral("1,5"), int32, {}},
        {english, QStringLiteral("12,345"), int32, QVariant(qlonglong(12345))},
        {english, QStringLiteral("1.5"), int32, {}},
        {english, QStringLiteral("7.0"), int32, QVariant(qlonglong(7))},
        // Beyond the property's range: refused, not cut to fit.
        {english, QStringLiteral("20240000001"), int32, {}},
        {english, QStringLiteral("20240000001"), int64, QVariant(qlonglong(20240000001))},
        {english, QStringLiteral("99999999999999999999"), int64, {}},
        {english, QStringLiteral("12,34"), real, {}},
        {czech, QStringLiteral("12,5"), real, QVariant(12.5)},
        {czech, QStringLiteral("1e3"), real, {}},
    };
    for (const Case &c : cases) {
        const DefaultLocale locale(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString() + " \"" + c.typed.toStdString() + "\" as " + c.target.name());
        QKError error;
        const QVariant value = QKValueConversion::valueForProperty(c.typed, c.target, &error);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(value.isValid());
            EXPECT_FALSE(error.isNull());
        } else {
            EXPECT_TRUE(error.isNull());
            // QVariant compares numbers across types, so equality alone would let an int pass for
            // a qlonglong. The rows for an int property expect a qlonglong as well; there the
            // target sets the range, not the type returned.
            EXPECT_EQ(value.metaType(), c.expected.metaType());
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST(QKValueConversion, NothingForADecimalIsItsUnsetValueNotZero)
{
    const QMetaType decimal = QMetaType::fromType<QKDecimal>();
    for (const QVariant &nothing : {QVariant(), QKValueTransformer::nullObject()}) {
        const QVariant value = QKValueConversion::valueForProperty(nothing, decimal, nullptr);
        ASSERT_EQ(value.metaType(), decimal);
        EXPECT_TRUE(value.value<QKDecimal>().isNaN());
    }
}

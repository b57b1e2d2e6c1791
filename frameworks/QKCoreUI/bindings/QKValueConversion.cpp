/*
 * Turns model values into the text a control shows, and control values into something a property
 * can store. valueForProperty() settles values meant for decimals first, passes other non-text
 * values on unchanged, and reads text for numeric types as one QKDecimal that is then narrowed to
 * the target; propertyType() finds such a target type from a key path. The functions keep no state
 * between calls.
 */
#include "QKCoreUI/bindings/QKValueConversion.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QLocale>
#include <QMetaObject>
#include <QMetaProperty>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The types integerIn() can bound. Bool and the char types are not among them, so
// valueForProperty() hands text for those back unread.
bool isIntegral(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// `number` as a whole number that a property of integral type `target` can hold; a fraction
// or a number beyond the type's range is refused rather than cut.
std::optional<qlonglong> integerIn(const QKDecimal &number, const QMetaType &target)
{
    // Rounding to zero places changes a number that has a fraction, so 2.5 is refused here.
    if (number.rounded(0, QKDecimal::RoundingMode::Plain) != number)
        return std::nullopt;
    // The starting range is that of qlonglong; Long and LongLong keep it through the default case.
    QKDecimal minimum(std::numeric_limits<qlonglong>::min());
    QKDecimal maximum(std::numeric_limits<qlonglong>::max());
    switch (target.id()) {
    case QMetaType::Int:
        minimum = QKDecimal(std::numeric_limits<int>::min());
        maximum = QKDecimal(std::numeric_limits<int>::max());
        break;
    case QMetaType::UInt:
        minimum = QKDecimal::zero();
        maximum = QKDecimal(std::numeric_limits<unsigned int>::max());
        break;
    case QMetaType::Short:
        minimum = QKDecimal(std::numeric_limits<short>::min());
        maximum = QKDecimal(std::numeric_limits<short>::max());
        break;
    case QMetaType::UShort:
        minimum = QKDecimal::zero();
        maximum = QKDecimal(std::numeric_limits<unsigned short>::max());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // The upper bound stays at qlonglong's maximum, because the result is returned as a
        // qlonglong.
        minimum = QKDecimal::zero();
        break;
    default:
        break;
    }
    if (number < minimum || number > maximum)
        return std::nullopt;
    return number.toLongLong();
}

} // namespace

QString QKValueConversion::displayText(const QVariant &value, int decimals, int minimumDecimals)
{
    if (QKKeyValueCoding::isNull(value))
        return {};
    if (value.metaType() == QMetaType::fromType<QKDecimal>()) {
        const QKDecimal decimal = value.value<QKDecimal>();
        if (decimal.isNaN())
            return {};
        // With `decimals` negative, a scale of 1 and a minimum of 2 show two places, while a scale
        // of 3 shows three; the 0 keeps the count from going negative.
        return decimal.toLocaleString(decimals >= 0 ? decimals : std::max({decimal.scale(), minimumDecimals, 0}));
    }
    // Without a fixed count, 15 significant digits hide binary noise: the sum of 0.1 and 0.2 shows
    // as 0.3, not 0.30000000000000004.
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return decimals >= 0 ? QLocale().toString(value.toDouble(), 'f', decimals)
                             : QLocale().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariant QKValueConversion::valueForProperty(
    const QVariant &value, const QMetaType &target, QKError *error, int doubleDecimals)
{
    const QMetaType decimalType = QMetaType::fromType<QKDecimal>();
    // Nothing (a transformer's nil, the null object) for a decimal is NaN, its unset value:
    // written as it is, a property would take a default QKDecimal, which is zero.
    if (target == decimalType && (!value.isValid() || QKValueTransformer::isNullObject(value)))
        return QVariant::fromValue(QKDecimal::notANumber());
    if (target == decimalType && value.metaType() != decimalType) {
        const int type = value.metaType().id();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt)
            return QVariant::fromValue(QKDecimal(value.toLongLong()));
        // Fixed notation cuts the noise before the decimal is made: with 8 places, 0.1 + 0.2 is
        // read from the text 0.30000000.
        if (type == QMetaType::Double)
            return QVariant::fromValue(QKDecimal::fromString(QString::number(value.toDouble(), 'f', doubleDecimals)));
    }
    // Past this point there is only text for a known type other than QString and QVariant; a spin
    // box's int for an int property, for example, has already gone through as it is.
    if (value.metaType().id() != QMetaType::QString || !target.isValid() || target.id() == QMetaType::QString
        || target.id() == QMetaType::QVariant)
        return value;

    // Trimmed first, so a field holding only spaces counts as empty too.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    const auto fail = [&] {
        if (error)
            *error
                = QKError(QKValueTransformer::errorDomain(), 1, Localized("“%@” is not a number.", value.toString()));
        return QVariant();
    };
    const bool integral = isIntegral(target);
    const bool real = target.id() == QMetaType::Double || target.id() == QMetaType::Float;
    if (target != decimalType && !integral && !real)
        return value;
    // One reading of typed numbers for every numeric type, strict in the locale.
    const QKDecimal number = QKDecimal::fromLocaleString(text, QLocale());
    if (number.isNaN())
        return fail();
    if (target == decimalType)
        return QVariant::fromValue(number);
    if (integral) {
        const std::optional<qlonglong> whole = integerIn(number, target);
        // A fraction or a number out of range takes the same error path as text that is no number.
        return whole ? QVariant(*whole) : fail();
    }
    return QVariant(number.toDouble());
}

QMetaType QKValueConversion::propertyType(const QObject *object, const QString &keyPath)
{
    // For "address.city" the holder is the object at "address" and the key is "city". Without a
    // dot the index is -1, so the holder is `object` itself and mid(0) takes the whole path.
    const qsizetype dot = keyPath.lastIndexOf(QLatin1Char('.'));
    const QObject *holder = dot < 0
        ? object
        : QKKeyValueCoding::objectFromValue(QKKeyValueCoding::valueForKeyPath(object, keyPath.left(dot)));
    if (!holder)
        return {};
    const QMetaObject *meta = holder->metaObject();
    const int index = meta->indexOfProperty(keyPath.mid(dot + 1).toUtf8().constData());
    return index < 0 ? QMetaType() : meta->property(index).metaType();
}

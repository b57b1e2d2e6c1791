#pragma once

#include "QKCore/QKError.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// How values cross between the model and what controls show and take: the text of a value,
// and a control's value (typed text, a spin box's number) made into a property's type.
// Decimals never pass through floating point on the way in, and text follows the locale.
class QKValueConversion
{
public:
    QKValueConversion() = delete;

    // The text a control shows: QKDecimal and floating-point numbers in the current locale,
    // with exactly `decimals` places when it is >= 0; else a decimal shows its own places, at
    // least `minimumDecimals` of them. Empty for null values and NaN.
    static QString displayText(const QVariant &value, int decimals = -1, int minimumDecimals = 0);

    // `value` made fit for a property of type `target`. Text for a numeric type is read as
    // QKDecimal::fromLocaleString reads it, strictly in the current locale; empty text becomes
    // null for any type but QString. A double for a QKDecimal is taken at `doubleDecimals`
    // places; nothing for a QKDecimal is NaN, a decimal's unset value. Text that is no number, a fraction for an
    // integer or a number beyond the integer type's range sets *error and gives an invalid value. Other values pass
    // unchanged.
    static QVariant valueForProperty(
        const QVariant &value, const QMetaType &target, QKError *error, int doubleDecimals = 8);

    // The type of the property that `keyPath` ends in, seen from `object`; invalid when an
    // object on the way is null or the key is not a property.
    static QMetaType propertyType(const QObject *object, const QString &keyPath);
};

#pragma once

#include <QString>
#include <QVariant>

// How the transformers read values: which are absent, which are numbers (booleans and
// decimals included) and which are lists or sets.
class QKValueTransformerValues
{
public:
    // Whether a value stands for nothing as an entity property gives it: invalid, a null
    // object pointer (an unset relationship), and the unset values of value-type properties,
    // which arrive valid: a null date, time or date-time, a NaN decimal, a null string. The
    // null object is a present value.
    static bool isAbsent(const QVariant &value);
    // The empty string, never the null one, so that it reads as present wherever it goes.
    static QString emptyString();
    static bool isNumber(const QVariant &value);
    // Non-zero; false for what is no number.
    static bool boolValue(const QVariant &value);
    // The integer part clamped to 32 bits; 0 for NaN.
    static int int32Value(const QVariant &value);
    static bool isCollection(const QVariant &value);
    static qsizetype collectionCount(const QVariant &value);
};

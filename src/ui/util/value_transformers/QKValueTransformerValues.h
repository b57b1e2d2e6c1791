#pragma once

#include <QVariant>

// How the transformers read values: which are numbers (booleans and decimals included) and
// which are lists or sets.
class QKValueTransformerValues
{
public:
    static bool isNumber(const QVariant &value);
    // Non-zero; false for what is no number.
    static bool boolValue(const QVariant &value);
    // The integer part clamped to 32 bits.
    static int int32Value(const QVariant &value);
    static bool isCollection(const QVariant &value);
    static qsizetype collectionCount(const QVariant &value);
};

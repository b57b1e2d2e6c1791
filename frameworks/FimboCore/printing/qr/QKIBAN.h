#pragma once

#include "QKCore/QKResult.h"

#include <QString>

// International bank account numbers (ISO 13616): validation by the mod-97 rule and the
// length each country fixes, check digits for a country's domestic number (BBAN).
class QKIBAN
{
public:
    static constexpr int MaximumLength = 34;

    // The IBAN without spaces and in upper case, or the reason it is none.
    static QKResult<QString> validated(const QString &text);
    static bool isValid(const QString &text) { return validated(text).ok(); }

    // The two check digits ("65") for `countryCode` ("CZ") and its BBAN of digits and letters.
    static QString checkDigits(const QString &countryCode, const QString &bban);

    // What the account fields of a document hold: an IBAN, or a Czech "prefix-number/bank code"
    // turned into its IBAN.
    static QKResult<QString> fromAccountText(const QString &text);

    // The BIC without spaces and in upper case (8 or 11 characters); empty stays empty.
    static QKResult<QString> validatedBIC(const QString &text);

private:
    // The remainder mod 97 of the number the text forms, letters counting as 10 to 35.
    static int mod97(const QString &text);
};

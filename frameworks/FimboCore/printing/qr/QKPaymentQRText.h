#pragma once

#include <QString>

// Text rules shared by the payment formats: bank apps differ in what they show beyond ASCII,
// and a tab or line break would end a field early in the formats that separate by them.
class QKPaymentQRText
{
public:
    // Without diacritics ("Příliš" → "Prilis") and with every control character (tab, line
    // break) as a space; letters that have no plain form stay as they are.
    static QString folded(const QString &text);
    // Control characters as spaces only, for the formats that carry UTF-8 faithfully.
    static QString withoutControlCharacters(const QString &text);
    // At most `maximumLength` UTF-16 units, never splitting a surrogate pair.
    static QString truncated(const QString &text, int maximumLength);
    // True when `text` holds 1 to `maximumLength` ASCII digits.
    static bool isDigits(const QString &text, int maximumLength);
    // Without white space and in upper case, as account numbers and BICs are compared.
    static QString compacted(const QString &text);
};

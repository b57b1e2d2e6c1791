/*
 * Turns account text as entered into a compact, checked IBAN, and checks BICs. Each public check
 * first removes white space and raises case, so the tests after it see only the compact form.
 * fromAccountText chooses between the IBAN check and the Czech parser by the first two characters.
 * Making check digits and testing them share one remainder routine, mod97, which relies on its
 * callers for clean characters.
 */
#include "FimboCore/printing/qr/QKIBAN.h"

#include "FimboCore/printing/qr/QKCzechBankAccount.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKPaymentQRText.h"

#include "QKCore/Localized.h"

#include <QHash>

namespace {

// Lengths of the SEPA countries and neighbours; other countries are checked by mod 97 alone.
int registeredLength(const QString &countryCode)
{
    static const QHash<QString, int> lengths = {
        {QStringLiteral("AD"), 24},
        {QStringLiteral("AT"), 20},
        {QStringLiteral("BE"), 16},
        {QStringLiteral("BG"), 22},
        {QStringLiteral("CH"), 21},
        {QStringLiteral("CY"), 28},
        {QStringLiteral("CZ"), 24},
        {QStringLiteral("DE"), 22},
        {QStringLiteral("DK"), 18},
        {QStringLiteral("EE"), 20},
        {QStringLiteral("ES"), 24},
        {QStringLiteral("FI"), 18},
        {QStringLiteral("FR"), 27},
        {QStringLiteral("GB"), 22},
        {QStringLiteral("GR"), 27},
        {QStringLiteral("HR"), 21},
        {QStringLiteral("HU"), 28},
        {QStringLiteral("IE"), 22},
        {QStringLiteral("IS"), 26},
        {QStringLiteral("IT"), 27},
        {QStringLiteral("LI"), 21},
        {QStringLiteral("LT"), 20},
        {QStringLiteral("LU"), 20},
        {QStringLiteral("LV"), 21},
        {QStringLiteral("MC"), 27},
        {QStringLiteral("MT"), 31},
        {QStringLiteral("NL"), 18},
        {QStringLiteral("NO"), 15},
        {QStringLiteral("PL"), 28},
        {QStringLiteral("PT"), 25},
        {QStringLiteral("RO"), 24},
        {QStringLiteral("SE"), 24},
        {QStringLiteral("SI"), 19},
        {QStringLiteral("SK"), 24},
        {QStringLiteral("SM"), 27},
        {QStringLiteral("UA"), 29},
        {QStringLiteral("VA"), 22},
    };
    // Zero marks a country that is not listed; validated() then skips the length test.
    return lengths.value(countryCode, 0);
}

// ASCII capitals only: an accented letter must fail here, because mod97 derives a letter's value
// from its distance to 'A'.
bool isUpperLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QKError invalidIBAN(const QString &text, const QString &reason)
{
    return QKPaymentQRError::make(
        QKPaymentQRError::InvalidIBAN, Localized("The IBAN \"%@\" is not valid.", text), reason);
}

} // namespace

// Expects only 0-9 and A-Z, since whatever is no digit is reckoned as a letter. Reducing after
// every character keeps the number small: the largest step is 96 * 100 + 35 = 9635, however long
// the text.
int QKIBAN::mod97(const QString &text)
{
    int remainder = 0;
    for (const QChar c : text) {
        if (isDigit(c)) {
            remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
        } else {
            // 'A' becomes 10 and 'Z' 35, two decimal digits each, hence the factor 100 below.
            const int value = c.unicode() - 'A' + 10;
            remainder = (remainder * 100 + value) % 97;
        }
    }
    return remainder;
}

QString QKIBAN::checkDigits(const QString &countryCode, const QString &bban)
{
    // The zeros hold the place of the check digits. A remainder of 33 gives 65, and 65 in that
    // place brings the whole to 98, which is 1 mod 97, as validated() demands. Results run from 2
    // to 98, so small ones need the padding: 2 is written "02".
    const int check = 98 - mod97(bban + countryCode + QStringLiteral("00"));
    return QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0'));
}

QKResult<QString> QKIBAN::validated(const QString &text)
{
    const QString iban = QKPaymentQRText::compacted(text);
    // The size is tested first, so that at(0) to at(3) exist; five characters leave at least one
    // for the BBAN.
    if (iban.size() < 5 || iban.size() > MaximumLength || !isUpperLetter(iban.at(0)) || !isUpperLetter(iban.at(1))
        || !isDigit(iban.at(2)) || !isDigit(iban.at(3)))
        return invalidIBAN(text, Localized("An IBAN starts with a country code and two check digits."));
    // Must precede mod97, which would give other characters a meaningless value.
    for (const QChar c : iban) {
        if (!isDigit(c) && !isUpperLetter(c))
            return invalidIBAN(text, Localized("An IBAN holds only letters and digits."));
    }
    const int length = registeredLength(iban.left(2));
    if (length > 0 && iban.size() != length)
        return invalidIBAN(text, Localized("An IBAN of this country has %i characters.", length));
    // The first four characters move to the end, the order in which checkDigits() did its sum.
    if (mod97(iban.mid(4) + iban.left(4)) != 1)
        return invalidIBAN(text, Localized("Its check digits do not match."));
    return iban;
}

QKResult<QString> QKIBAN::fromAccountText(const QString &text)
{
    const QString compact = QKPaymentQRText::compacted(text);
    // Two leading letters settle that an IBAN was meant, so a mistyped one is reported as a bad
    // IBAN and never tried as a Czech number. Empty text goes to the Czech parser.
    if (compact.size() >= 2 && isUpperLetter(compact.at(0)) && isUpperLetter(compact.at(1)))
        return validated(compact);
    const QKResult<QKCzechBankAccount> account = QKCzechBankAccount::parse(text);
    if (!account)
        return account.error();
    return account->iban();
}

QKResult<QString> QKIBAN::validatedBIC(const QString &text)
{
    const QString bic = QKPaymentQRText::compacted(text);
    // A BIC is optional, so empty text is a success and not an error.
    if (bic.isEmpty())
        return bic;
    bool valid = bic.size() == 8 || bic.size() == 11;
    // The loop ends at the first bad character, and does not start when the length is wrong.
    for (int i = 0; valid && i < bic.size(); ++i) {
        const QChar c = bic.at(i);
        valid = i < 6 ? isUpperLetter(c) : (isUpperLetter(c) || isDigit(c));
    }
    if (!valid)
        return QKPaymentQRError::make(QKPaymentQRError::InvalidBIC, Localized("The BIC \"%@\" is not valid.", text),
            Localized("A BIC has 8 or 11 letters and digits, the first six letters."));
    return bic;
}

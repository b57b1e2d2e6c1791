/*
 * Turns the fields of a printed document into text for one print setup, template type and print
 * time. Text with field tokens enters at filledText, which hands each token to the document,
 * general or preferences lookup by its kind. Document fields are read as raw values by
 * documentValue, which keeps them in m_values, and documentText then formats them by field and
 * value type. Amounts, quantities, rates and dates share the one language and locale set up in the
 * constructor. A null string and an empty one mean different things to filledText, so the helpers
 * must not mix them up.
 */
#include "FimboCore/printing/layout/QKPrintContext.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/model/QKPrintFieldToken.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/printing/model/QKPrintableObject.h"

namespace {

using Field = QKPrintableDocumentField;

// Decimals of these fields are printed with two places and the currency, and disappear from a
// delivery note without prices. The exchange rate is not among them, so documentText has to name
// it separately when it hides amounts.
bool isMoneyField(Field field)
{
    switch (field) {
    case Field::TotalVATExclusive:
    case Field::TotalVAT:
    case Field::TotalVATInclusive:
    case Field::RoundingDifference:
    case Field::AdvanceBillsDeducted:
    case Field::AmountToPay:
        return true;
    default:
        return false;
    }
}

// Keeps the digits of the value's own text and localizes only the grouping, decimal point and
// sign. With a comma locale -1234.5 is split into "1234" and "5" and joined again with the
// locale's group separator, comma and minus.
QString decimalText(const QKDecimal &value, const QLocale &locale)
{
    QString text = value.toString();
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Rounding down matters because the fraction is appended afterwards: 1.99 must give 1 and then
    // ,99, where rounding to nearest would give 2,99.
    QString result = value.abs().rounded(0, QKDecimal::RoundingMode::Down).toLocaleString(0, locale);
    if (integer.size() > 15)
        result = integer; // beyond what the locale groups exactly
    if (!fraction.isEmpty())
        result += locale.decimalPoint() + fraction;
    // The sign is put back at the end because the integer part cannot carry it for values such as
    // -0.5, whose integer part is a plain 0.
    return negative ? locale.negativeSign() + result : result;
}

// A field without a value prints as nothing; only a null answer keeps the token.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Members are initialized in the order the class declares them, so m_language has to be declared
// before m_locale, which is made from it.
QKPrintContext::QKPrintContext(const QKPrintSetup &setup, QKPrintTemplateType templateType, const QDateTime &printTime)
    : m_setup(setup)
    , m_templateType(templateType)
    , m_printTime(printTime)
    , m_language(QKPrintLabels::normalizedLanguage(setup.language()))
    , m_locale(QKPrintLabels::locale(m_language))
{ }

// A missing account or missing preferences count as not paying VAT, which also blanks the VAT
// fields in documentValue.
bool QKPrintContext::paysVAT() const
{
    const QKAccount *account = this->account();
    return account && account->preferences() && account->preferences()->paysVAT();
}

// Only a delivery note can go without prices; for other templates the setup's choice has no
// effect.
bool QKPrintContext::printsPrices() const
{
    return m_templateType != QKPrintTemplateType::DeliveryNote || m_setup.includesPrices();
}

QString QKPrintContext::fieldTitle(QKPrintableDocumentField field) const
{
    // A non-payer's total is the total: there is no VAT for it to include.
    if (field == Field::TotalVATInclusive && !paysVAT())
        return label(QKPrintLabels::ItemTotal);
    // A cash receipt confirms money taken: nothing is left to pay.
    if (field == Field::AmountToPay && m_templateType == QKPrintTemplateType::CashReceipt)
        return label(QKPrintLabels::AmountReceived);
    return QKPrintLabels::documentFieldTitle(field, m_language);
}

QVariant QKPrintContext::documentValue(QKPrintableDocumentField field) const
{
    const int key = int(field);
    auto it = m_values.constFind(key);
    if (it != m_values.constEnd())
        return *it;
    const QKPrintableObject *object = printedObject();
    QVariant value = object ? object->valueForPrintableField(field, &m_setup) : QVariant();
    // A supplier who does not pay VAT issues no tax document: no date of taxable supply, no VAT.
    if (!paysVAT()
        && (field == Field::DateOfTaxableSupply || field == Field::TotalVATExclusive || field == Field::TotalVAT
            || field == Field::VATSummary))
        value = QVariant();
    // Stored after the VAT rule is applied, so later calls get the same blanked answer. Invalid
    // values are stored too, and a field without a value is not asked for again.
    m_values.insert(key, value);
    return value;
}

QString QKPrintContext::documentText(QKPrintableDocumentField field) const
{
    // Null when there is no printed object or it is no QObject. The qobject_casts below then give
    // null as well, and the field falls through to its plain value.
    const QObject *object = dynamic_cast<const QObject *>(printedObject());
    switch (field) {
    case Field::Title: {
        // The heading in the print's language for the documents; overviews name themselves.
        const bool isExpense = qobject_cast<const QKCashierDocument *>(object)
            && qobject_cast<const QKCashierDocument *>(object)->isExpense();
        const QString heading = QKPrintLabels::documentTitle(m_templateType, paysVAT(), isExpense, m_language);
        const QString number = documentText(Field::Number);
        // Without a heading or a number the object's own title value is used instead. The call for
        // Number takes the default branch, so the recursion ends after one step.
        if (!heading.isEmpty() && !number.isEmpty())
            return heading + QLatin1Char(' ') + number;
        break;
    }
    case Field::PaymentType:
        if (const auto *invoice = qobject_cast<const QKInvoice *>(object))
            return label(invoice->paymentType() == 1 ? QKPrintLabels::Cash : QKPrintLabels::BankTransfer);
        break;
    default:
        break;
    }
    // A delivery note printed without prices shows no amount anywhere.
    if (!printsPrices() && (isMoneyField(field) || field == Field::ExchangeRate))
        return {};
    const QVariant value = documentValue(field);
    if (!value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<QKDecimal>()) {
        const QKDecimal amount = value.value<QKDecimal>();
        if (isMoneyField(field))
            return moneyText(amount);
        return decimalText(amount, m_locale);
    }
    if (value.metaType().id() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.metaType().id() == QMetaType::QVariantList)
        return {}; // the VAT summary is the items table's
    return value.toString();
}

// Stricter than documentText: a zero deduction or rounding has a non-empty text there, such as
// 0,00 with a currency, so the raw value is tested here.
QString QKPrintContext::printedFieldText(QKPrintableDocumentField field) const
{
    if (field == Field::VATSummary)
        return {}; // the items table's
    // A blank "Konstantní symbol" is noise on a document.
    const QString value = documentText(field);
    if (value.isEmpty())
        return {};
    // Nothing deducted and nothing rounded are not worth a line either.
    if ((field == Field::AdvanceBillsDeducted || field == Field::RoundingDifference)
        && documentValue(field).value<QKDecimal>().isZero())
        return {};
    return value;
}

QString QKPrintContext::generalText(QKPrintableGeneralField field, int pageNumber, int pageCount) const
{
    switch (field) {
    case QKPrintableGeneralField::CurrentDate:
        // Taken from the stored print time, not the clock, so all pages show the same date and
        // time.
        return dateText(m_printTime.date());
    case QKPrintableGeneralField::CurrentTime:
        return m_locale.toString(m_printTime.time(), QStringLiteral("HH:mm"));
    case QKPrintableGeneralField::PageNumber:
        return QString::number(pageNumber);
    case QKPrintableGeneralField::PageCount:
        return QString::number(pageCount);
    case QKPrintableGeneralField::AccountName: {
        const QKAccount *account = this->account();
        return account && account->preferences() ? account->preferences()->name() : QString();
    }
    }
    return {};
}

QString QKPrintContext::preferencesText(QKPrintablePreferencesField field) const
{
    return QKPrintableFieldValues::ofPreferences(account(), field).toString();
}

QString QKPrintContext::filledText(const QString &text, int pageNumber, int pageCount) const
{
    return QKPrintFieldToken::replacingTokens(text, [&](const QKPrintFieldToken &token) -> QString {
        // Checked before the cast to int, so a number that does not fit cannot turn into that of
        // another field. The null answer leaves the token in the text.
        if (token.number < 0 || token.number > 32767)
            return {};
        const int number = int(token.number);
        switch (token.kind) {
        case QKPrintableFieldKind::Document:
            if (const auto field = QKPrintableDocumentFieldFromRawValue(number))
                return nonNull(documentText(*field));
            return {};
        case QKPrintableFieldKind::General:
            if (const auto field = QKPrintableGeneralFieldFromRawValue(number))
                return nonNull(generalText(*field, pageNumber, pageCount));
            return {};
        case QKPrintableFieldKind::Preferences:
            if (const auto field = QKPrintablePreferencesFieldFromRawValue(number))
                return nonNull(preferencesText(*field));
            return {};
        }
        return {};
    });
}

QString QKPrintContext::amountText(const QKDecimal &amount) const
{
    if (amount.isNaN())
        return {};
    return amount.toLocaleString(2, m_locale);
}

QString QKPrintContext::moneyText(const QKDecimal &amount) const
{
    // Without this check a NaN would print as a lone currency, since amountText returns nothing
    // for it.
    if (amount.isNaN())
        return {};
    const QString currency = currencyText();
    return currency.isEmpty() ? amountText(amount) : amountText(amount) + QChar(0x00a0) + currency;
}

QString QKPrintContext::quantityText(const QKDecimal &quantity) const
{
    if (quantity.isNaN())
        return {};
    return decimalText(quantity, m_locale);
}

QString QKPrintContext::percentageText(const QKDecimal &percentage) const
{
    if (percentage.isNaN())
        return {};
    return decimalText(percentage, m_locale) + QChar(0x00a0) + QLatin1Char('%');
}

QString QKPrintContext::dateText(const QDate &date) const
{
    // For 5 March 2024 the formats below give "5. 3. 2024" for cs and sk, "05.03.2024" for de, and
    // day, short month name and year for the rest.
    if (!date.isValid())
        return {};
    if (m_language == QLatin1String("cs") || m_language == QLatin1String("sk"))
        return m_locale.toString(date, QStringLiteral("d. M. yyyy"));
    if (m_language == QLatin1String("de"))
        return m_locale.toString(date, QStringLiteral("dd.MM.yyyy"));
    return m_locale.toString(date, QStringLiteral("d MMM yyyy"));
}

QString QKPrintContext::exchangeRateText(const QKCurrencyConversion &conversion, const QString &currency) const
{
    QString rate = decimalText(conversion.exchangeRate, m_locale);
    const qsizetype point = rate.indexOf(m_locale.decimalPoint());
    const qsizetype decimals = point < 0 ? 0 : rate.size() - point - 1;
    // The decimal point must come before the padding, or 25 would become 2500.
    if (point < 0)
        rate += m_locale.decimalPoint();
    // Pads to at least two decimals and cuts none: 25 becomes 25,00, 24,5 becomes 24,50 and 24,305
    // stays.
    rate += QString(qMax<qsizetype>(0, 2 - decimals), QLatin1Char('0'));
    return QStringLiteral("%1\u00a0%2 = %3\u00a0%4")
        .arg(decimalText(conversion.amount, m_locale), currency, rate, homeCurrencyText());
}

QString QKPrintContext::homeCurrencyText() const
{
    // Asks the account, not the printed document, whose own currency comes from currencyText.
    return QKPrintableFieldValues::ofAccount(account(), Field::Currency).toString();
}

QString QKPrintContext::currencyText() const
{
    const QVariant value = documentValue(Field::Currency);
    return value.isValid() ? value.toString() : QString();
}

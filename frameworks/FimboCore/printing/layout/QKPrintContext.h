#pragma once

#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintableGeneralField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"
#include "QKCore/QKDecimal.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

class QKAccount;
class QKPrintableObject;

// What one print fills its template with: the printed object's field values (asked once each),
// the print's own fields (date, time, page numbers, account) and the preference fields, all
// written as text in the print's language.
class QKPrintContext
{
public:
    // `printTime` is what the date and time fields print.
    QKPrintContext(const QKPrintSetup &setup, QKPrintTemplateType templateType,
        const QDateTime &printTime = QDateTime::currentDateTime());

    const QKPrintSetup &setup() const { return m_setup; }
    QKPrintableObject *printedObject() const { return m_setup.printedObject(); }
    QKAccount *account() const { return m_setup.account(); }
    QKPrintTemplateType templateType() const { return m_templateType; }
    // "cs", "sk", "en" or "de".
    const QString &language() const { return m_language; }
    const QLocale &locale() const { return m_locale; }
    bool paysVAT() const;
    // Delivery notes print their prices only when the setup asks; everything else does.
    bool printsPrices() const;

    QString label(QKPrintLabels::Label label) const { return QKPrintLabels::text(label, m_language); }
    QString fieldTitle(QKPrintableDocumentField field) const;

    // The object's value (invalid when it has none).
    QVariant documentValue(QKPrintableDocumentField field) const;
    // The value as printed: dates and amounts in the print's locale, amounts with the currency;
    // empty when there is none.
    QString documentText(QKPrintableDocumentField field) const;
    // What a field element of `field` prints as its value; empty when it prints nothing, its
    // title neither: no value, or a zero rounding or advance deduction.
    QString printedFieldText(QKPrintableDocumentField field) const;
    QString generalText(QKPrintableGeneralField field, int pageNumber, int pageCount) const;
    QString preferencesText(QKPrintablePreferencesField field) const;
    // A template text with its field tokens filled in; a token naming no field stays as written.
    QString filledText(const QString &text, int pageNumber, int pageCount) const;

    // "1 234,50" in the print's locale.
    QString amountText(const QKDecimal &amount) const;
    // "1 234,50 CZK".
    QString moneyText(const QKDecimal &amount) const;
    // A count with the decimals it has ("2", "1,5").
    QString quantityText(const QKDecimal &quantity) const;
    // "21 %".
    QString percentageText(const QKDecimal &percentage) const;
    QString dateText(const QDate &date) const;
    // "1 EUR = 25,345 CZK": the rate exactly as stored, with at least two decimals.
    QString exchangeRateText(const QKCurrencyConversion &conversion, const QString &currency) const;
    // The account's currency ("CZK").
    QString homeCurrencyText() const;

private:
    QString currencyText() const;

    QKPrintSetup m_setup;
    QKPrintTemplateType m_templateType;
    QDateTime m_printTime;
    QString m_language;
    QLocale m_locale;
    mutable QHash<int, QVariant> m_values;
};

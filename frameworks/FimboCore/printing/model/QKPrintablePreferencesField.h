#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Fields of the account's own preferences ("__##n##__" tokens). The raw values are stored in
// templates: never renumber. The VAT number got its number before the registration number
// did, so the list (which shows them as Czech documents do, IČ before DIČ) is not in raw-value
// order: a field's number is its raw value, never its position in allValues.
enum class QKPrintablePreferencesField : qint16 {
    CompanyName = 0, // text: the company name, else the owner's name
    Address = 1, // text, several lines
    DIC = 2, // text: VAT number (DIČ)
    ICO = 3, // text: company registration number (IČ)
};

std::optional<QKPrintablePreferencesField> QKPrintablePreferencesFieldFromRawValue(int rawValue);
// In the order the field menus show them: 0, 1, 3, 2.
const QList<QKPrintablePreferencesField> &QKPrintablePreferencesFieldAllValues();
QString QKPrintablePreferencesFieldLocalizedName(QKPrintablePreferencesField field);

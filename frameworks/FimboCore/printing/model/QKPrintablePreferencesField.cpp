/*
 * Checks raw numbers, lists the fields and labels them for the account's own company details,
 * keeping number and menu position apart.
 */
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

#include "QKCore/Localized.h"

std::optional<QKPrintablePreferencesField> QKPrintablePreferencesFieldFromRawValue(int rawValue)
{
    // The check concerns the stored number, not a place in the list: 2 gives DIC, although index 2
    // of the list holds ICO.
    if (rawValue >= 0 && rawValue <= 3)
        return QKPrintablePreferencesField(rawValue);
    return std::nullopt;
}

const QList<QKPrintablePreferencesField> &QKPrintablePreferencesFieldAllValues()
{
    // Sorting this list by raw value would swap the last two menu entries.
    static const QList<QKPrintablePreferencesField> values = {QKPrintablePreferencesField::CompanyName,
        QKPrintablePreferencesField::Address, QKPrintablePreferencesField::ICO, QKPrintablePreferencesField::DIC};
    return values;
}

QString QKPrintablePreferencesFieldLocalizedName(QKPrintablePreferencesField field)
{
    switch (field) {
    case QKPrintablePreferencesField::CompanyName:
        return Localized("Company Name");
    case QKPrintablePreferencesField::Address:
        return Localized("Company Address");
    case QKPrintablePreferencesField::DIC:
        return Localized("Company VAT ID");
    case QKPrintablePreferencesField::ICO:
        return Localized("Company ID");
    }
    return QString();
}

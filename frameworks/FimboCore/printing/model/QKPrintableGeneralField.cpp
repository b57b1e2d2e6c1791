/*
 * Checks raw numbers, lists the fields and labels them for values that belong to the print itself,
 * with the fields numbered 0 to 4 without a gap.
 */
#include "FimboCore/printing/model/QKPrintableGeneralField.h"

#include "QKCore/Localized.h"

std::optional<QKPrintableGeneralField> QKPrintableGeneralFieldFromRawValue(int rawValue)
{
    // Tested before the cast, which would itself accept a number without an enumerator; 5 gives
    // nullopt.
    if (rawValue >= 0 && rawValue <= 4)
        return QKPrintableGeneralField(rawValue);
    return std::nullopt;
}

const QList<QKPrintableGeneralField> &QKPrintableGeneralFieldAllValues()
{
    // Here the order matches the raw values. The list is separate from the check above, so a new
    // field needs an entry in both and a label below.
    static const QList<QKPrintableGeneralField> values = {QKPrintableGeneralField::CurrentDate,
        QKPrintableGeneralField::CurrentTime, QKPrintableGeneralField::PageNumber, QKPrintableGeneralField::PageCount,
        QKPrintableGeneralField::AccountName};
    return values;
}

QString QKPrintableGeneralFieldLocalizedName(QKPrintableGeneralField field)
{
    switch (field) {
    case QKPrintableGeneralField::CurrentDate:
        return Localized("Current Date");
    case QKPrintableGeneralField::CurrentTime:
        return Localized("Current Time");
    case QKPrintableGeneralField::PageNumber:
        return Localized("Page Number");
    case QKPrintableGeneralField::PageCount:
        return Localized("Number of Pages");
    case QKPrintableGeneralField::AccountName:
        return Localized("Account Name");
    }
    return QString();
}

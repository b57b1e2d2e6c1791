#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Fields that belong to the print itself rather than to a document ("__@@n@@__" tokens). The
// raw values are stored in templates: never renumber.
enum class QKPrintableGeneralField : qint16 {
    CurrentDate = 0, // day: when the print is made
    CurrentTime = 1, // time of day: when the print is made
    PageNumber = 2, // number: the page being printed, from 1
    PageCount = 3, // number: the pages of the print
    AccountName = 4, // text: the account's name (its file name)
};

std::optional<QKPrintableGeneralField> QKPrintableGeneralFieldFromRawValue(int rawValue);
const QList<QKPrintableGeneralField> &QKPrintableGeneralFieldAllValues();
QString QKPrintableGeneralFieldLocalizedName(QKPrintableGeneralField field);

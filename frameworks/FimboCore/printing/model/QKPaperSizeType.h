#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <optional>

// The paper an account prints on (its print preferences).
enum class QKPaperSizeType : qint16 {
    A4 = 0,
    USLetter = 1,
};

std::optional<QKPaperSizeType> QKPaperSizeTypeFromRawValue(int rawValue);
const QList<QKPaperSizeType> &QKPaperSizeTypeAllValues();
// "A4", "US Letter": fixed names, not translated.
QString QKPaperSizeTypeTitle(QKPaperSizeType type);
// Width and height in points (1/72 inch), portrait: A4 595 × 842, US Letter 612 × 792. Whole
// points, as the templates' geometry is laid out in them.
QSizeF QKPaperSizeTypePaperSize(QKPaperSizeType type);

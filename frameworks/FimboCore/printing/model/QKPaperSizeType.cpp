/*
 * Checks raw paper numbers and maps each paper to its name and its size in points.
 */
#include "FimboCore/printing/model/QKPaperSizeType.h"

std::optional<QKPaperSizeType> QKPaperSizeTypeFromRawValue(int rawValue)
{
    // Checked before the cast, which would otherwise turn a number like 2 into a value with no
    // name.
    if (rawValue == 0 || rawValue == 1)
        return QKPaperSizeType(rawValue);
    return std::nullopt;
}

const QList<QKPaperSizeType> &QKPaperSizeTypeAllValues()
{
    static const QList<QKPaperSizeType> values = {QKPaperSizeType::A4, QKPaperSizeType::USLetter};
    return values;
}

QString QKPaperSizeTypeTitle(QKPaperSizeType type)
{
    switch (type) {
    case QKPaperSizeType::A4:
        return QStringLiteral("A4");
    case QKPaperSizeType::USLetter:
        return QStringLiteral("US Letter");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

QSizeF QKPaperSizeTypePaperSize(QKPaperSizeType type)
{
    switch (type) {
    case QKPaperSizeType::A4:
        return QSizeF(595, 842);
    case QKPaperSizeType::USLetter:
        return QSizeF(612, 792);
    }
    // A value outside the enumeration gets the A4 size, so a layout never receives an empty page.
    return QSizeF(595, 842);
}

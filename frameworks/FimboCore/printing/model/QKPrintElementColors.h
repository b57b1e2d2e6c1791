#pragma once

#include <QColor>
#include <QString>

// How element colours are stored: "#aarrggbb", "" for none.
namespace QKPrintElementColors {

inline QString stored(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QString(QStringLiteral(""));
}

inline QColor fromStored(const QString &text)
{
    if (text.isEmpty())
        return QColor();
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color : QColor();
}

} // namespace QKPrintElementColors

/*
 * Turns a font into its label and decides when two fonts count as equal. The label is coarser than
 * the comparison: sizes 11.2 and 11.8 both read "11pt" but are different fonts.
 */
#include "ui/modules/printeditor/fonts/QKFontTransformer.h"

#include "QKCore/Localized.h"

#include <cmath>

QVariant QKFontTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.metaType() != QMetaType::fromType<QFont>())
        return Localized("No Font Selected");
    const QFont font = value.value<QFont>();
    // A font set in pixels reports a point size of -1, so its pixel size is shown instead.
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    return displayName(font) + QLatin1Char(' ') + QString::number(qint64(std::trunc(size))) + QStringLiteral("pt");
}

QString QKFontTransformer::displayName(const QFont &font)
{
    QString name = font.family();
    // Weights from 600 up all read "Bold".
    if (font.weight() >= QFont::DemiBold)
        name += QStringLiteral(" Bold");
    if (font.italic())
        name += QStringLiteral(" Italic");
    return name;
}

bool QKFontTransformer::sameFont(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.weight() == b.weight() && a.italic() == b.italic()
        && qFuzzyCompare(a.pointSizeF(), b.pointSizeF());
}

void QKFontTransformer::registerTransformer()
{
    registerTransformerClass<QKFontTransformer>(QStringLiteral("QKFontTransformer"));
}

/*
 * Turns built-in template styles into what other code needs: a checked style from a raw number,
 * the ordered list, a translated name and an image name.
 */
#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"

#include "QKCore/Localized.h"

std::optional<QKBuiltInTemplateStyle> QKBuiltInTemplateStyleFromRawValue(int rawValue)
{
    // The bounds follow the enum, so 2 gives Simple and 3 gives no style; a new style needs this
    // limit, the list and both switches extended.
    if (rawValue >= 0 && rawValue <= 2)
        return QKBuiltInTemplateStyle(rawValue);
    return std::nullopt;
}

const QList<QKBuiltInTemplateStyle> &QKBuiltInTemplateStyleAllValues()
{
    static const QList<QKBuiltInTemplateStyle> values
        = {QKBuiltInTemplateStyle::Classic, QKBuiltInTemplateStyle::Modern, QKBuiltInTemplateStyle::Simple};
    return values;
}

QString QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle style)
{
    switch (style) {
    case QKBuiltInTemplateStyle::Classic:
        return Localized("Classic");
    case QKBuiltInTemplateStyle::Modern:
        return Localized("Modern");
    case QKBuiltInTemplateStyle::Simple:
        return Localized("Simple");
    }
    // Reached only by a value cast from outside the enum, as each named style returns above.
    return QString();
}

QString QKBuiltInTemplateStylePreviewImage(QKBuiltInTemplateStyle style)
{
    switch (style) {
    case QKBuiltInTemplateStyle::Classic:
        return QStringLiteral("TemplateStyleClassic");
    case QKBuiltInTemplateStyle::Modern:
        return QStringLiteral("TemplateStyleModern");
    case QKBuiltInTemplateStyle::Simple:
        return QStringLiteral("TemplateStyleSimple");
    }
    return QString();
}

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The looks of the built-in templates; every template type has one built-in template per style.
enum class QKBuiltInTemplateStyle : qint16 {
    Classic = 0,
    Modern = 1,
    Simple = 2,
};

std::optional<QKBuiltInTemplateStyle> QKBuiltInTemplateStyleFromRawValue(int rawValue);
// In raw-value order; the first is the style of a type's default template.
const QList<QKBuiltInTemplateStyle> &QKBuiltInTemplateStyleAllValues();
QString QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle style);
// The name of the style's preview image among the program's image resources.
QString QKBuiltInTemplateStylePreviewImage(QKBuiltInTemplateStyle style);

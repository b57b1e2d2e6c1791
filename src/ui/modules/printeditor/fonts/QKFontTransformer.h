#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QFont>

// A font as a short label: its display name, a space, its size in whole points and "pt".
class QKFontTransformer : public QKValueTransformer
{
public:
    QKFontTransformer() = default;

    QVariant transformedValue(const QVariant &value) const override;

    // The family and, where it is not the plain one, the style ("DejaVu Sans Bold").
    static QString displayName(const QFont &font);
    // Two fonts are the same when family, style and size are.
    static bool sameFont(const QFont &a, const QFont &b);

    // Under "QKFontTransformer".
    static void registerTransformer();
};

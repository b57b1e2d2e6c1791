/*
 * Checks the label a font gets from the transformer registered as QKFontTransformer: display name
 * plus size, or a fixed text when the value is no font.
 */
#include "ui/modules/printeditor/fonts/QKFontTransformer.h"

#include "QKCore/Localized.h"

#include <gtest/gtest.h>

TEST(QKFontTransformer, LabelsFontsWithTheirWholePointSize)
{
    const auto transformer = QKValueTransformer::transformer(QStringLiteral("QKFontTransformer"));
    ASSERT_TRUE(transformer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    EXPECT_TRUE(transformer->transformedValue(font).toString().endsWith(QStringLiteral(" 9pt")));
    // The fraction is cut off, not rounded: 10.9 gives "10pt", where rounding would give 11.
    font.setPointSizeF(10.9);
    EXPECT_EQ(
        transformer->transformedValue(font).toString(), QKFontTransformer::displayName(font) + QStringLiteral(" 10pt"));
    EXPECT_EQ(transformer->transformedValue(QVariant()).toString(), Localized("No Font Selected"));
    EXPECT_EQ(transformer->transformedValue(QStringLiteral("Helvetica")).toString(), Localized("No Font Selected"));
}

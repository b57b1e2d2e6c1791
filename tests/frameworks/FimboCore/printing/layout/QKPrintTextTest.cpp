/*
 * Checks how text for print gets its font and how it breaks into lines. A family name goes in and
 * a face the system has comes out, with size, weight and slant kept; such a font then gives the
 * line height against which a laid-out text is measured.
 */
#include "FimboCore/printing/layout/QKPrintText.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

TEST(QKPrintTextTest, AFamilyTheSystemLacksPrintsInAFaceOfItsKind)
{
    // Three of the cases below expect a Liberation face, so a machine without them skips the test
    // instead of failing it.
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    const struct
    {
        const char *family;
        const char *printed;
    } cases[] = {
        {"DejaVu Serif", "DejaVu Serif"}, // installed: as it is
        {"Helvetica", "Liberation Sans"}, // metric-compatible faces
        {"Times New Roman", "Liberation Serif"},
        {"Courier", "Liberation Mono"},
        {"No Such Family", "DejaVu Sans"},
        {"", "DejaVu Sans"},
    };
    for (const auto &each : cases) {
        const QFont font = QKPrintText::font(QString::fromUtf8(each.family), 9.5, 700, true);
        EXPECT_EQ(font.family(), QString::fromUtf8(each.printed)) << each.family;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.5);
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_TRUE(font.italic());
    }
}

TEST(QKPrintTextTest, LinesBreakAtLineBreaksAndToTheWidth)
{
    const QFont font = QKPrintText::font(QStringLiteral("DejaVu Sans"), 10);
    const qreal line = QKPrintText::lineHeight(font);
    const QKPrintText one(QStringLiteral("Dlouhá 5"), font, 300);
    EXPECT_EQ(one.lineCount(), 1);
    EXPECT_NEAR(one.height(), line, 0.5);
    // Two breaks make three lines: \r\n counts as one break, not as two with an empty line
    // between.
    const QKPrintText paragraphs(QStringLiteral("Dlouhá 5\r\n602 00 Brno\rCZ"), font, 300);
    EXPECT_EQ(paragraphs.lineCount(), 3) << "\\r\\n and \\r end lines like \\n";
    const QKPrintText wrapped(QStringLiteral("Projektová dokumentace stavby včetně výkazu výměr"), font, 80);
    EXPECT_GT(wrapped.lineCount(), 2);
    EXPECT_LE(wrapped.naturalWidth(), 80.5);
    // The control character turns into a space, while the tab is kept.
    EXPECT_EQ(QKPrintText::sanitized(QStringLiteral("a\u0007b\tc")), QStringLiteral("a b\tc"));
}

} // namespace

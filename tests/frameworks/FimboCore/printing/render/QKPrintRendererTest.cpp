/*
 * Renders a page with a single field at several font sizes and measures on the pixels whether
 * title and value stand on the same baseline. Each round builds a template, a layout and an image
 * of its own, paints the page enlarged, and looks for the lowest ink in the left and the right
 * half of the field.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "FimboCore/printing/render/QKPrintRenderer.h"

#include <QImage>
#include <QPainter>

namespace {

class QKPrintRendererTest : public PrintEngineTest
{
protected:
    QKPrintRendererTest()
        : PrintEngineTest(1)
    { }
};

// The lowest row with ink in the columns [left, right) of `image`; -1 for none.
int lowestInk(const QImage &image, int left, int right)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = left; x < right; ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return y;
        }
    }
    return -1;
}

// Title and value on one line stand on one baseline, whichever font is the larger. The texts
// have no descenders, so the lowest ink of each is its baseline.
TEST_F(QKPrintRendererTest, AFieldsTitleAndValueOnOneLineShareTheirBaseline)
{
    // Either font can be the larger one, and equal sizes serve as the plain case.
    const struct
    {
        qreal titleSize;
        qreal valueSize;
    } sizes[] = {{8, 14}, {14, 8}, {10, 10}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.titleSize) + " / " + std::to_string(size.valueSize));
        printTemplate = new QKPrintTemplate(account);
        printTemplate->setTemplateType(QKPrintTemplateType::Invoice);
        account->printPreferences()->addTemplate(printTemplate);
        QKContextFieldElement *element = field(QKPrintableDocumentField::VariableSymbol,
            QRectF(10, 10, 300, std::max(size.titleSize, size.valueSize) * 1.6));
        element->setFieldTitle(QStringLiteral("Celkem"));
        element->titleFont()->setValues(QStringLiteral("DejaVu Sans"), size.titleSize, 700, false);
        element->valueFont()->setValues(QStringLiteral("DejaVu Sans"), size.valueSize, 400, false);

        const QKPrintSetup setup = this->setup();
        const QKPrintContext context(setup, QKPrintTemplateType::Invoice);
        const QKPrintLayout layout = QKPrintLayout::make(*printTemplate, context, QSizeF(320, 60));
        // Eight pixels per point make small shifts measurable: the tolerance of scale / 2 below is
        // four pixels, half a point.
        const qreal scale = 8;
        QImage image(QSize(320, 60) * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.scale(scale, scale);
            QKPrintRenderer(layout, context).paintPage(painter, 0);
        }
        // The field spans 10 to 310, so 160 is its middle, with the title to the left and the
        // value to the right.
        const int title = lowestInk(image, 10 * scale, 160 * scale);
        const int value = lowestInk(image, 160 * scale, 310 * scale);
        // Without ink both searches would return -1 and the comparison would pass, so each text
        // must be found first.
        ASSERT_GE(title, 0);
        ASSERT_GE(value, 0);
        EXPECT_NEAR(title, value, scale / 2);
        account->printPreferences()->removeTemplate(printTemplate);
    }
}

} // namespace

#include "FimboCore/printing/builtin/QKBuiltInTemplateStyleSheet.h"

namespace {

QKBuiltInTemplateStyleSheet classic()
{
    // Serif type, black rules and ruled boxes: the look of a printed form.
    const QKBuiltInTemplateStyleSheet::Font base {QStringLiteral("Liberation Serif"), 10};
    QKBuiltInTemplateStyleSheet sheet;
    sheet.title = base.sized(18).bold();
    sheet.label = base.sized(9);
    sheet.value = base;
    sheet.emphasis = base.bold();
    sheet.tableHeader = base.sized(9).bold();
    sheet.tableItem = base.sized(9.5);
    sheet.amountToPay = base.sized(13).bold();
    sheet.footer = base.sized(8);
    sheet.rule = QColor(0, 0, 0);
    sheet.ruleWidth = 0.75;
    sheet.ruledBoxes = true;
    sheet.headingAtRight = true;
    return sheet;
}

QKBuiltInTemplateStyleSheet modern()
{
    // Sans type, the heading in white on a dark blue band, the customer and the sum on a pale
    // tint of the same blue.
    const QKBuiltInTemplateStyleSheet::Font base {QStringLiteral("DejaVu Sans"), 8.5};
    QKBuiltInTemplateStyleSheet sheet;
    sheet.title = base.sized(15).bold();
    sheet.label = base.sized(7.5);
    sheet.value = base;
    sheet.emphasis = base.bold();
    sheet.tableHeader = base.sized(7.5).bold();
    sheet.tableItem = base.sized(8);
    sheet.amountToPay = base.sized(11.5).bold();
    sheet.footer = base.sized(7);
    sheet.rule = QColor(0x1f, 0x4e, 0x79);
    sheet.accent = QColor(0x1f, 0x4e, 0x79);
    sheet.titleOnAccent = QColor(255, 255, 255);
    sheet.tint = QColor(0xe8, 0xef, 0xf6);
    sheet.ruleWidth = 1;
    return sheet;
}

QKBuiltInTemplateStyleSheet simple()
{
    // Sans type and white space only: no frames, no colour, one grey rule above the sum.
    const QKBuiltInTemplateStyleSheet::Font base {QStringLiteral("Liberation Sans"), 9};
    QKBuiltInTemplateStyleSheet sheet;
    sheet.title = base.sized(16).bold();
    sheet.label = base.sized(8);
    sheet.value = base;
    sheet.emphasis = base.bold();
    sheet.tableHeader = base.sized(8).bold();
    sheet.tableItem = base.sized(8.5);
    sheet.amountToPay = base.sized(12).bold();
    sheet.footer = base.sized(7.5);
    sheet.rule = QColor(0x99, 0x99, 0x99);
    sheet.ruleWidth = 0.5;
    return sheet;
}

} // namespace

QKBuiltInTemplateStyleSheet QKBuiltInTemplateStyleSheet::ofStyle(QKBuiltInTemplateStyle style)
{
    switch (style) {
    case QKBuiltInTemplateStyle::Classic:
        return classic();
    case QKBuiltInTemplateStyle::Modern:
        return modern();
    case QKBuiltInTemplateStyle::Simple:
        return simple();
    }
    return classic();
}

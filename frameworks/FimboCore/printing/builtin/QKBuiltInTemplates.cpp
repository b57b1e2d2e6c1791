/*
 * Connects QKPrintTemplate with the class that places the blocks: each dictionary request builds a
 * temporary QKBuiltInTemplateLayout, so no layout state carries over to the next request, while
 * the type list and sheet size come straight from its static methods.
 */
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"

#include "FimboCore/printing/builtin/QKBuiltInTemplateLayout.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"

void QKBuiltInTemplates::registerAsDefaultTemplateProvider()
{
    QKPrintTemplate::registerDefaultTemplateProvider(&QKBuiltInTemplates::dictionaryRepresentation);
}

QVariantMap QKBuiltInTemplates::dictionaryRepresentation(
    QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paper)
{
    return QKBuiltInTemplateLayout(type, style, paper).dictionary();
}

const QList<QKPrintTemplateType> &QKBuiltInTemplates::templateTypes()
{
    return QKBuiltInTemplateLayout::layoutTypes();
}

QSizeF QKBuiltInTemplates::sheetSize(QKPrintTemplateType type, QKPaperSizeType paper)
{
    return QKBuiltInTemplateLayout::sheetSize(type, paper);
}

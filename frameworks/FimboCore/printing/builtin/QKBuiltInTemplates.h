#pragma once

#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPaperSizeType.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"

#include <QList>
#include <QSizeF>
#include <QVariantMap>

// The program's own print templates: the document types and the invoices overview in the three
// styles, for both paper sizes. QKPrintTemplate asks for them through its default-template
// provider, which registerAsDefaultTemplateProvider installs; FimboCore is a static library,
// so the program calls it at start rather than relying on a registering static object.
class QKBuiltInTemplates
{
public:
    static void registerAsDefaultTemplateProvider();

    // The template's dictionary (QKPrintTemplate::loadFromDictionary reads it); empty for a
    // type without a built-in layout.
    static QVariantMap dictionaryRepresentation(
        QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paper);
    static const QList<QKPrintTemplateType> &templateTypes();
    // The sheet a type's layout is placed on: the paper, in landscape for the invoices
    // overview, which is printed so.
    static QSizeF sheetSize(QKPrintTemplateType type, QKPaperSizeType paper);
};

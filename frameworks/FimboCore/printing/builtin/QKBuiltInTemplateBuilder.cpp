/*
 * Assembles a print template element by element and turns it into a QVariantMap. The constructor
 * makes a context and one empty template in it; the add methods go through newElement, which
 * creates an element, frames it and attaches it, and then set what is particular to its type.
 * dictionary comes last, since it describes the template as it is at that moment. Nothing empties
 * the template again, so each layout needs a builder of its own.
 */
#include "FimboCore/printing/builtin/QKBuiltInTemplateBuilder.h"

#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/store/QKManagedObjectContext.h"

// The template is created by the context, so m_context must stay declared before m_template:
// members are initialised in the order of their declaration.
QKBuiltInTemplateBuilder::QKBuiltInTemplateBuilder()
    : m_context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
    , m_template(m_context->insertNewObject<QKPrintTemplate>())
{ }

// Defaulted here and not in the header, where QKManagedObjectContext is only declared: unique_ptr
// needs the complete type to delete it.
QKBuiltInTemplateBuilder::~QKBuiltInTemplateBuilder() = default;

// Can be defined in this file because it is private and its callers are all here. The element is
// already attached when it is returned, so callers only set properties.
template <typename T> T *QKBuiltInTemplateBuilder::newElement(const QRectF &frame)
{
    auto *element = m_context->insertNewObject<T>();
    element->setFrame(frame);
    m_template->addElement(element);
    return element;
}

// Copies the four values into the element's own font object; a null target is skipped.
void QKBuiltInTemplateBuilder::apply(QKFont *target, const Font &font)
{
    if (target)
        target->setValues(font.family, font.pointSize, font.weight, font.italic);
}

void QKBuiltInTemplateBuilder::addAddress(const QRectF &frame, int addressType, const Font &font)
{
    auto *address = newElement<QKAddressElement>(frame);
    address->setAddressType(addressType);
    apply(address->font(), font);
}

// The title font is set even when showsTitle is false, as it is for the layout's headings.
void QKBuiltInTemplateBuilder::addField(const QRectF &frame, QKPrintableDocumentField field, const Font &titleFont,
    const Font &valueFont, QKPrintTextAlignment alignment, bool showsTitle)
{
    auto *element = newElement<QKContextFieldElement>(frame);
    element->setDocumentField(int(field));
    element->setShowsTitle(showsTitle);
    element->setAlignment(int(alignment));
    apply(element->titleFont(), titleFont);
    apply(element->valueFont(), valueFont);
}

void QKBuiltInTemplateBuilder::addItems(
    const QRectF &frame, bool showsVATColumns, bool showsVATSummary, const Font &headerFont, const Font &itemFont)
{
    auto *items = newElement<QKContextItemsElement>(frame);
    items->setShowsVATColumns(showsVATColumns);
    items->setShowsVATSummary(showsVATSummary);
    apply(items->headerFont(), headerFont);
    apply(items->itemFont(), itemFont);
}

// The text is passed on unchanged, so it may hold field tokens, as the layout's headings do.
void QKBuiltInTemplateBuilder::addText(
    const QRectF &frame, const QString &text, const Font &font, QKPrintTextAlignment alignment, const QColor &color)
{
    auto *element = newElement<QKTextElement>(frame);
    element->setText(text);
    element->setAlignment(int(alignment));
    element->setTextColor(color);
    apply(element->font(), font);
}

// A plain filled band is an invalid stroke with line width 0.
void QKBuiltInTemplateBuilder::addBox(
    const QRectF &frame, const QColor &stroke, const QColor &fill, qreal lineWidth, qreal cornerRadius)
{
    auto *box = newElement<QKBoxElement>(frame);
    box->setStrokeColor(stroke);
    box->setFillColor(fill);
    box->setLineWidth(lineWidth);
    box->setCornerRadius(cornerRadius);
}

// The thickness comes in twice, as the frame's height and as lineWidth; nothing here compares
// them, so callers pass the same value for both.
void QKBuiltInTemplateBuilder::addLine(const QRectF &frame, const QColor &color, qreal lineWidth)
{
    auto *line = newElement<QKLineElement>(frame);
    line->setColor(color);
    line->setLineWidth(lineWidth);
}

// With the aspect ratio kept, a square logo in the layout's 140 by 48 frame is at most 48 wide.
void QKBuiltInTemplateBuilder::addImage(const QRectF &frame, int imageSource)
{
    auto *image = newElement<QKImageElement>(frame);
    image->setImageSource(imageSource);
    image->setKeepsAspectRatio(true);
}

// The frame is all that is set here; the code's content is not chosen by the builder.
void QKBuiltInTemplateBuilder::addQRCode(const QRectF &frame)
{
    newElement<QKQRCodeElement>(frame);
}

void QKBuiltInTemplateBuilder::addFooter(const QRectF &frame, const QString &text, const Font &font)
{
    auto *footer = newElement<QKFooterElement>(frame);
    footer->setText(text);
    footer->setShowsPageNumbers(true);
    apply(footer->font(), font);
}

// The method is const, yet it changes the template: const covers the pointer, not what it points
// to. A second call renames the same template.
QVariantMap QKBuiltInTemplateBuilder::dictionary(const QString &name, QKPrintTemplateType type) const
{
    m_template->setName(name);
    m_template->setTemplateType(type);
    return m_template->dictionaryRepresentation();
}

/*
 * Paints the elements that a finished layout placed on a page. `paintPage` and the overload taking
 * a frame both end in the `paintElement` for a placed element, which picks the painting by the
 * element's type: tables go to QKItemsTableRenderer, boxes and lines are drawn on the spot, the
 * rest go to methods of their own. Table and address measurements come from the layout, field
 * values from the print context. Decoded images, QR matrices and the formats already tried are
 * kept between pages, so an expensive or failing piece is handled and logged once.
 */
#include "FimboCore/printing/render/QKPrintRenderer.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/layout/QKAddressBlock.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintText.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKCustomFieldElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/printing/render/QKItemsTableRenderer.h"
#include "FimboCore/printing/render/QKPaymentQRCode.h"
#include "QKCore/QKLog.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using Field = QKPrintableDocumentField;

// The stored number may lie outside the enum: -1 or one above `Justified` gives `Left` instead of
// an invalid value.
QKPrintTextAlignment alignmentOf(int raw)
{
    return raw >= 0 && raw <= int(QKPrintTextAlignment::Justified) ? QKPrintTextAlignment(raw)
                                                                   : QKPrintTextAlignment::Left;
}

// The element's text area never shows less than one line, however small it was drawn.
qreal visibleHeight(const QRectF &frame, const QFont &font)
{
    return qMax(frame.height(), QKPrintText::lineHeight(font));
}

} // namespace

QKPrintRenderer::QKPrintRenderer(const QKPrintLayout &layout, const QKPrintContext &context)
    : m_layout(layout)
    , m_context(context)
{ }

// `pageIndex` counts from 0, while the number printed on the page counts from 1; an index outside
// the layout paints nothing.
void QKPrintRenderer::paintPage(QPainter &painter, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= m_layout.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Painted in the order of the page's list, so a later element covers an earlier one.
    for (const QKPrintLayout::PlacedElement &placed : m_layout.pages().at(pageIndex).elements)
        paintElement(painter, placed, pageIndex + 1);
    painter.restore();
}

// Paints one element in a frame of the caller's choosing, which need not be where the layout put
// it. The page is searched only for the element's other placement data, above all the table slice.
void QKPrintRenderer::paintElement(
    QPainter &painter, const QKPrintElement *element, const QRectF &frame, int pageIndex) const
{
    QKPrintLayout::PlacedElement placed;
    if (pageIndex >= 0 && pageIndex < m_layout.pageCount()) {
        for (const QKPrintLayout::PlacedElement &onPage : m_layout.pages().at(pageIndex).elements) {
            if (onPage.element == element) {
                placed = onPage;
                break;
            }
        }
    }
    // Set after the search, which may have copied the layout's own frame or found nothing; in that
    // case the other placement values keep their defaults.
    placed.element = element;
    placed.frame = frame;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintElement(painter, placed, pageIndex + 1);
    painter.restore();
}

void QKPrintRenderer::paintElement(QPainter &painter, const QKPrintLayout::PlacedElement &placed, int pageNumber) const
{
    const QKPrintElement *element = placed.element;
    const QRectF &frame = placed.frame;
    painter.save();
    // A table is recognised by having a table layout, not by its type, so this test comes before
    // the type casts.
    if (const QKItemsTableLayout *table = m_layout.table(element)) {
        QKItemsTableRenderer::paint(painter, *table, frame, placed.slice);
    } else if (qobject_cast<const QKTextElement *>(element) || qobject_cast<const QKHeaderElement *>(element)
        || qobject_cast<const QKFooterElement *>(element)) {
        paintTextElement(painter, element, frame, pageNumber);
    } else if (qobject_cast<const QKAddressElement *>(element)) {
        paintAddress(painter, element, frame);
    } else if (qobject_cast<const QKContextFieldElement *>(element)) {
        paintContextField(painter, element, frame);
    } else if (qobject_cast<const QKCustomFieldElement *>(element)) {
        paintCustomField(painter, element, frame);
    } else if (qobject_cast<const QKImageElement *>(element)) {
        paintImage(painter, element, frame);
    } else if (qobject_cast<const QKQRCodeElement *>(element)) {
        paintQRCode(painter, element, frame);
    } else if (const auto *box = qobject_cast<const QKBoxElement *>(element)) {
        // An invalid stroke colour means no border, so the width drops to 0 and the fill takes the
        // whole frame.
        const qreal lineWidth = box->strokeColor().isValid() ? box->lineWidth() : 0;
        // A stroke is centred on its path, so the path moves in by half the width: a 2-wide border
        // in a 100-wide frame runs on a 98-wide path and its outer edge meets the frame.
        const QRectF rect = frame.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
        QPainterPath path;
        // Two corners must fit on the shorter side: a radius of 15 on a 40 by 20 rectangle becomes
        // 10.
        const qreal radius = qMin(box->cornerRadius(), qMin(rect.width(), rect.height()) / 2);
        if (radius > 0)
            path.addRoundedRect(rect, radius, radius);
        else
            path.addRect(rect);
        // Filled first, as the inner half of the border lies over the fill.
        if (box->fillColor().isValid())
            painter.fillPath(path, box->fillColor());
        if (lineWidth > 0)
            painter.strokePath(path, QPen(box->strokeColor(), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    } else if (const auto *line = qobject_cast<const QKLineElement *>(element)) {
        if (line->lineWidth() > 0 && line->color().isValid()) {
            painter.setPen(QPen(line->color(), line->lineWidth(), Qt::SolidLine, Qt::FlatCap));
            if (line->isVertical())
                painter.drawLine(QPointF(frame.center().x(), frame.top()), QPointF(frame.center().x(), frame.bottom()));
            else
                painter.drawLine(QPointF(frame.left(), frame.center().y()), QPointF(frame.right(), frame.center().y()));
        }
    }
    painter.restore();
}

void QKPrintRenderer::paintTextElement(
    QPainter &painter, const QKPrintElement *element, const QRectF &frame, int pageNumber) const
{
    QString text;
    const QKFont *font = nullptr;
    // Headers and footers keep this black and the left alignment; only a text element can change
    // them.
    QColor color = Qt::black;
    QKPrintTextAlignment alignment = QKPrintTextAlignment::Left;
    bool showsPageNumbers = false;
    if (const auto *textElement = qobject_cast<const QKTextElement *>(element)) {
        text = textElement->text();
        font = textElement->font();
        alignment = alignmentOf(textElement->alignment());
        if (textElement->textColor().isValid())
            color = textElement->textColor();
    } else if (const auto *header = qobject_cast<const QKHeaderElement *>(element)) {
        text = header->text();
        font = header->font();
    } else if (const auto *footer = qobject_cast<const QKFooterElement *>(element)) {
        text = footer->text();
        font = footer->font();
        showsPageNumbers = footer->showsPageNumbers();
    }
    const QFont printFont = QKPrintText::font(font);
    const int pageCount = m_layout.pageCount();
    const QString filled = m_context.filledText(text, pageNumber, pageCount);
    qreal textWidth = frame.width();
    // The numbers take their room first and the footer's text gets the rest: in a 500-wide frame
    // with numbers 60 wide, 500 - 60 - 12 leaves 428.
    if (showsPageNumbers) {
        const QKPrintText numbers(QKPrintLabels::pageOfPages(pageNumber, pageCount, m_context.language()), printFont,
            frame.width(), QKPrintTextAlignment::Right);
        numbers.draw(painter, frame.topLeft(), color, visibleHeight(frame, printFont));
        textWidth = qMax<qreal>(0, frame.width() - numbers.naturalWidth() - 12);
    }
    // Tested after the page numbers, so a footer without text still shows them.
    if (filled.isEmpty() || textWidth <= 0)
        return;
    const QKPrintText layout(filled, printFont, textWidth, alignment);
    layout.draw(painter, frame.topLeft(), color, visibleHeight(frame, printFont));
}

void QKPrintRenderer::paintAddress(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const
{
    const QKAddressBlock *block = m_layout.addressBlock(element);
    if (!block)
        return;
    // The cast is unchecked here and in the methods below; `paintElement` has tested the type
    // before calling them.
    const auto *address = static_cast<const QKAddressElement *>(element);
    // An empty size means there is no logo to place, and decoding is spared.
    if (!block->imageSize().isEmpty()) {
        const QImage &image = decodedImage(element, address->imageData());
        if (!image.isNull()) {
            // The logo at the block's right.
            const QSizeF size = block->imageSize();
            painter.drawImage(QRectF(frame.right() - size.width(), frame.top(), size.width(), size.height()), image);
        }
    }
    // The layout gave the block the room of all its lines.
    for (const QKAddressBlock::Line &line : block->lines())
        line.text.draw(painter, QPointF(frame.left(), frame.top() + line.top), Qt::black);
}

void QKPrintRenderer::paintContextField(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const
{
    const auto *fieldElement = static_cast<const QKContextFieldElement *>(element);
    const std::optional<Field> field = fieldElement->field();
    if (!field)
        return;
    // A field without a value prints nothing, its title neither; the layout closed up its room.
    const QString value = m_context.printedFieldText(*field);
    if (value.isEmpty())
        return;
    const QFont valueFont = QKPrintText::font(fieldElement->valueFont());
    const QKPrintTextAlignment alignment = alignmentOf(fieldElement->alignment());
    const qreal height = visibleHeight(frame, valueFont);
    if (!fieldElement->showsTitle()) {
        QKPrintText(value, valueFont, frame.width(), alignment).draw(painter, frame.topLeft(), Qt::black, height);
        return;
    }
    // The element's own title wins; the context's title stands in only when it is empty.
    const QString title
        = fieldElement->fieldTitle().isEmpty() ? m_context.fieldTitle(*field) : fieldElement->fieldTitle();
    const QFont titleFont = QKPrintText::font(fieldElement->titleFont());
    const qreal titleLine = QKPrintText::lineHeight(titleFont);
    const qreal valueLine = QKPrintText::lineHeight(valueFont);
    // The half unit forgives rounding: with lines of 12 and 14, a frame of 25.6 still stacks them,
    // one of 25.4 does not.
    if (frame.height() + 0.5 >= titleLine + valueLine) {
        // Tall enough: the title above the value.
        const QKPrintText titleText(title, titleFont, frame.width(), alignment);
        titleText.draw(painter, frame.topLeft(), Qt::black, titleLine);
        // Starts one title line down and gets the height that remains below it.
        QKPrintText(value, valueFont, frame.width(), alignment)
            .draw(painter, frame.topLeft() + QPointF(0, titleText.heightOfLines(1)), Qt::black,
                frame.height() - titleText.heightOfLines(1));
        return;
    }
    // One line: the title at the left, the value in the rest as the element aligns it, both
    // on the baseline of the larger font.
    const qreal titleAscent = QKPrintText::ascent(titleFont);
    const qreal valueAscent = QKPrintText::ascent(valueFont);
    // With ascents of 8 and 11 the baseline is at 11: the title moves down by 3 and the value
    // stays at the top.
    const qreal baseline = qMax(titleAscent, valueAscent);
    const QKPrintText titleText(title + QLatin1Char(':'), titleFont, frame.width() / 2);
    titleText.draw(painter, frame.topLeft() + QPointF(0, baseline - titleAscent), Qt::black, qMax(height, titleLine));
    // The title gets at most half the width: in a 200-wide frame a title measuring 50 puts the
    // value at 56, and one measuring 98 puts it at 100, not 104.
    const qreal indent = qMin(frame.width() / 2, titleText.naturalWidth() + 6);
    QKPrintText(value, valueFont, frame.width() - indent, alignment)
        .draw(painter, frame.topLeft() + QPointF(indent, baseline - valueAscent), Qt::black, height);
}

void QKPrintRenderer::paintCustomField(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const
{
    const auto *fieldElement = static_cast<const QKCustomFieldElement *>(element);
    // Objects without custom fields, and no object at all, paint nothing.
    const auto *object = dynamic_cast<const QKEntityWithCustomFieldValues *>(m_context.printedObject());
    if (!object)
        return;
    QString value;
    for (const QKCustomFieldValue *fieldValue : object->customFieldValues()) {
        // Matched by name. The first match ends the search even if its value is empty, and the
        // element then paints nothing.
        if (fieldValue && fieldValue->field() && fieldValue->field()->fieldName() == fieldElement->customFieldName()) {
            value = fieldValue->value();
            break;
        }
    }
    if (value.isEmpty())
        return;
    const QFont font = QKPrintText::font(fieldElement->font());
    const QString text
        = fieldElement->showsTitle() ? fieldElement->customFieldName() + QStringLiteral(": ") + value : value;
    QKPrintText(text, font, frame.width()).draw(painter, frame.topLeft(), Qt::black, visibleHeight(frame, font));
}

// Decodes an image once per element and keeps it in `m_images`. The key is the element alone, so
// `data` is ignored on later calls. An unreadable image is stored as a null image, which keeps the
// message from repeating on each page; callers test for null. The reference points into the hash,
// so it must not be held across another insert.
const QImage &QKPrintRenderer::decodedImage(const QKPrintElement *element, const QByteArray &data) const
{
    auto it = m_images.find(element);
    if (it == m_images.end()) {
        QImage image = QImage::fromData(data);
        if (image.isNull())
            QK_LOG(QStringLiteral("An image of the print template cannot be read (%1 bytes); it is left out.")
                       .arg(data.size()));
        it = m_images.insert(element, image);
    }
    return *it;
}

void QKPrintRenderer::paintImage(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const
{
    const auto *imageElement = static_cast<const QKImageElement *>(element);
    // The logo and the signature are those of the account printing: a built-in template
    // belongs to no account.
    const FimboCore::QKPreferences *preferences = m_context.account() ? m_context.account()->preferences() : nullptr;
    QByteArray data;
    // Without preferences a logo or signature element falls through to its own printed data.
    if (imageElement->imageSource() == QKImageElement::CompanyLogo && preferences)
        data = preferences->companyLogoImageData();
    else if (imageElement->imageSource() == QKImageElement::Signature && preferences)
        data = preferences->signatureImageData();
    else
        data = imageElement->printedImageData();
    if (data.isEmpty()) {
        if (imageElement->imageSource() != QKImageElement::OwnImage)
            return; // no logo or signature in the preferences: nothing to show, nothing wrong
        // The null image marks the element as reported, so the message is logged once and not for
        // each page.
        if (!m_images.contains(element)) {
            QK_LOG(QStringLiteral("An image element of the print template has no image; it is left out."));
            m_images.insert(element, QImage());
        }
        return;
    }
    const QImage &image = decodedImage(element, data);
    if (image.isNull())
        return;
    QRectF target = frame;
    if (imageElement->keepsAspectRatio()) {
        // Fitted and centred: a 200 by 100 image in a 100 by 100 frame becomes 100 by 50, placed
        // 25 below the top.
        const QSizeF size = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        target = QRectF(frame.left() + (frame.width() - size.width()) / 2,
            frame.top() + (frame.height() - size.height()) / 2, size.width(), size.height());
    }
    painter.drawImage(target, image);
}

void QKPrintRenderer::paintQRCode(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const
{
    const int chosen = static_cast<const QKQRCodeElement *>(element)->qrCodeFormat();
    if (!m_triedQRCodeFormats.contains(chosen)) {
        // Recorded before the attempt and apart from `m_qrCodes`, so a format that fails is not
        // tried or logged again. Elements with the same choice share one code.
        m_triedQRCodeFormats.insert(chosen);
        // Tested here although `payload` checks it too: a document not paid by transfer then skips
        // the code without a log message.
        if (QKPaymentQRCode::isPaidByTransfer(m_context)) {
            std::optional<QKPaymentQRCode::Format> format;
            switch (chosen) {
            case QKQRCodeElement::SPD:
                format = QKPaymentQRCode::Format::SPD;
                break;
            case QKQRCodeElement::PayBySquare:
                format = QKPaymentQRCode::Format::PayBySquare;
                break;
            case QKQRCodeElement::EPC:
                format = QKPaymentQRCode::Format::EPC;
                break;
            // The format stays unset, and `payload` picks it from the context.
            default:
                break;
            }
            const QKResult<QString> payload = QKPaymentQRCode::payload(m_context, format);
            if (!payload.ok()) {
                QK_LOG(QStringLiteral("No payment QR code is printed: %1").arg(payload.error().debugDescription()));
            } else {
                QKResult<QKQRMatrix> matrix = QKQRMatrix::encode(*payload, QKQRMatrix::ErrorCorrection::Medium);
                if (matrix.ok())
                    m_qrCodes.insert(chosen, std::move(*matrix));
                else
                    QK_LOG(QStringLiteral("No payment QR code is printed: %1").arg(matrix.error().debugDescription()));
            }
        }
    }
    // Reached on later pages too; a format that failed has no entry and paints nothing.
    if (const auto made = m_qrCodes.constFind(chosen); made != m_qrCodes.cend())
        made->paint(painter, frame);
}

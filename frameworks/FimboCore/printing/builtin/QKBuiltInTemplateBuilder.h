#pragma once

#include "FimboCore/printing/builtin/QKBuiltInTemplateStyleSheet.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKPrintTextAlignment.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <memory>

class QKFont;
class QKManagedObjectContext;
class QKPrintElement;
class QKPrintTemplate;

// Puts the elements of one built-in layout into a template of its own, store-less context and
// answers with the template's dictionary. Building through the element classes keeps the
// dictionary in the form loadFromDictionary reads, whatever that form becomes.
class QKBuiltInTemplateBuilder
{
public:
    using Font = QKBuiltInTemplateStyleSheet::Font;

    QKBuiltInTemplateBuilder();
    ~QKBuiltInTemplateBuilder();
    QKBuiltInTemplateBuilder(const QKBuiltInTemplateBuilder &) = delete;
    QKBuiltInTemplateBuilder &operator=(const QKBuiltInTemplateBuilder &) = delete;

    void addAddress(const QRectF &frame, int addressType, const Font &font);
    void addField(const QRectF &frame, QKPrintableDocumentField field, const Font &titleFont, const Font &valueFont,
        QKPrintTextAlignment alignment = QKPrintTextAlignment::Left, bool showsTitle = true);
    void addItems(
        const QRectF &frame, bool showsVATColumns, bool showsVATSummary, const Font &headerFont, const Font &itemFont);
    void addText(const QRectF &frame, const QString &text, const Font &font, QKPrintTextAlignment alignment,
        const QColor &color = QColor(0, 0, 0));
    // An invalid colour leaves the stroke or the fill out.
    void addBox(const QRectF &frame, const QColor &stroke, const QColor &fill, qreal lineWidth, qreal cornerRadius = 0);
    // Horizontal: `frame` is the line's extent, its height the line's width.
    void addLine(const QRectF &frame, const QColor &color, qreal lineWidth);
    void addImage(const QRectF &frame, int imageSource);
    void addQRCode(const QRectF &frame);
    void addFooter(const QRectF &frame, const QString &text, const Font &font);

    QVariantMap dictionary(const QString &name, QKPrintTemplateType type) const;

private:
    template <typename T> T *newElement(const QRectF &frame);
    static void apply(QKFont *target, const Font &font);

    std::unique_ptr<QKManagedObjectContext> m_context;
    QKPrintTemplate *m_template = nullptr;
};

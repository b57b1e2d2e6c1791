#pragma once

#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "FimboCore/printing/qr/QKQRMatrix.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <optional>

class QKPrintContext;
class QPainter;

// Paints laid-out pages through QPainter, each element as its kind draws: texts with their
// tokens filled in, address blocks, fields with their titles, the items table, images from
// their stored bytes, lines, boxes and the payment QR code as vector rectangles. The painter's
// coordinates are points from the paper's top left corner.
class QKPrintRenderer
{
public:
    QKPrintRenderer(const QKPrintLayout &layout, const QKPrintContext &context);

    void paintPage(QPainter &painter, int pageIndex) const;
    // One element of the template at `frame`, drawn as its page draws it (the template editor
    // draws each element where it stands, while it is moved or sized).
    void paintElement(QPainter &painter, const QKPrintElement *element, const QRectF &frame, int pageIndex = 0) const;

private:
    void paintElement(QPainter &painter, const QKPrintLayout::PlacedElement &placed, int pageNumber) const;
    void paintTextElement(QPainter &painter, const QKPrintElement *element, const QRectF &frame, int pageNumber) const;
    void paintAddress(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const;
    void paintContextField(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const;
    void paintCustomField(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const;
    void paintImage(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const;
    void paintQRCode(QPainter &painter, const QKPrintElement *element, const QRectF &frame) const;
    const QImage &decodedImage(const QKPrintElement *element, const QByteArray &data) const;

    const QKPrintLayout &m_layout;
    const QKPrintContext &m_context;
    mutable QHash<const QKPrintElement *, QImage> m_images;
    // The codes made so far, one per format asked for; a format tried once is not tried again.
    mutable QHash<int, QKQRMatrix> m_qrCodes;
    mutable QSet<int> m_triedQRCodeFormats;
};

/*
 * Makes the grid of a QR code with libqrencode and draws it as vector shapes. encode() fills the
 * size and the modules, and drawing only reads them. paint() lays a light square and fills the
 * result of path() over it; both take that square from the same helper, so they stay aligned.
 */
#include "FimboCore/printing/qr/QKQRMatrix.h"

#include "FimboCore/printing/qr/QKPaymentQRError.h"

#include "QKCore/Localized.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>
#include <vector>

namespace {

QRecLevel recLevel(QKQRMatrix::ErrorCorrection level)
{
    switch (level) {
    case QKQRMatrix::ErrorCorrection::Low:
        return QR_ECLEVEL_L;
    case QKQRMatrix::ErrorCorrection::Medium:
        return QR_ECLEVEL_M;
    case QKQRMatrix::ErrorCorrection::Quartile:
        return QR_ECLEVEL_Q;
    case QKQRMatrix::ErrorCorrection::High:
        break;
    }
    return QR_ECLEVEL_H;
}

// A block of dark modules: `width` modules from column `x`, rows `y` to `y + height - 1`.
struct Block
{
    int x;
    int y;
    int width;
    int height;
};

} // namespace

QKResult<QKQRMatrix> QKQRMatrix::encode(const QString &text, ErrorCorrection level)
{
    const QByteArray data = text.toUtf8();
    // The library reads a C string, so a zero byte inside would silently cut the text short.
    if (data.isEmpty() || data.contains('\0'))
        return QKPaymentQRError::make(
            QKPaymentQRError::EncodingFailed, Localized("The QR code could not be made."), Localized("It is empty."));
    // Case-sensitive with 8-bit as the fallback mode: digits and capitals still get their
    // compact modes, everything else stays as its UTF-8 bytes.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(data.constData(), 0, recLevel(level), QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return QKPaymentQRError::make(QKPaymentQRError::PayloadTooLarge, Localized("The QR code could not be made."),
            Localized("The payment holds too much text for a QR code."));
    QKQRMatrix matrix;
    matrix.m_size = code->width;
    matrix.m_modules.resize(qsizetype(code->width) * code->width);
    // Only the lowest bit of the library's byte says whether a module is dark; the others describe
    // its role.
    for (qsizetype i = 0; i < matrix.m_modules.size(); ++i)
        matrix.m_modules[i] = char(code->data[i] & 1);
    return matrix;
}

QRectF QKQRMatrix::square(const QRectF &rect)
{
    const qreal side = qMin(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

QPainterPath QKQRMatrix::path(const QRectF &rect, int quietZone) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (m_size == 0)
        return path;
    const QRectF area = square(rect);
    // The quiet zone counts on both sides: 21 modules with a zone of 4 in a side of 290 are 10
    // wide, and the first starts 40 in. A negative zone counts as none.
    const qreal module = area.width() / (m_size + 2 * qMax(0, quietZone));
    const QPointF origin = area.topLeft() + QPointF(module, module) * qMax(0, quietZone);
    const auto add = [&](const Block &block) {
        path.addRect(QRectF(
            origin.x() + block.x * module, origin.y() + block.y * module, block.width * module, block.height * module));
    };

    // Blocks still open at the row above; a run of the same columns in this row extends one.
    std::vector<Block> open;
    // Goes down row by row. A run with the same start and width as an open block takes that block
    // over, one row taller; blocks left in `open` have ended and are drawn. Columns 2 to 4 dark in
    // rows 0 to 2 thus give one 3 by 3 rectangle.
    for (int y = 0; y < m_size; ++y) {
        std::vector<Block> next;
        for (int x = 0; x < m_size;) {
            if (!isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            // The bound is tested first, or isDark() would read on into the next row.
            while (end < m_size && isDark(end, y))
                ++end;
            Block block {x, y, end - x, 1};
            for (auto it = open.begin(); it != open.end(); ++it) {
                if (it->x == block.x && it->width == block.width) {
                    block = *it;
                    ++block.height;
                    // Erasing makes the iterator invalid, so the loop must end here. It also keeps
                    // the block from being drawn twice.
                    open.erase(it);
                    break;
                }
            }
            next.push_back(block);
            x = end;
        }
        for (const Block &closed : open)
            add(closed);
        open = std::move(next);
    }
    // Blocks that reach the last row have no row below to close them.
    for (const Block &closed : open)
        add(closed);
    return path;
}

void QKQRMatrix::paint(QPainter &painter, const QRectF &rect, int quietZone) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // The light square covers the quiet zone too, so the margin stays light on a coloured
    // background.
    painter.fillRect(square(rect), Qt::white);
    painter.fillPath(path(rect, quietZone), Qt::black);
    painter.restore();
}

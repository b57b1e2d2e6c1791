#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// The modules of a QR code (from libqrencode) and their drawing as vector rectangles.
class QKQRMatrix
{
public:
    enum class ErrorCorrection { Low, Medium, Quartile, High };
    // The light margin the standard asks around the code, in modules.
    static constexpr int StandardQuietZone = 4;

    // The smallest code that holds the UTF-8 of `text` at `level`; an error when none does.
    static QKResult<QKQRMatrix> encode(const QString &text, ErrorCorrection level);

    int size() const { return m_size; } // modules per side
    bool isDark(int x, int y) const { return m_modules.at(y * m_size + x) != 0; }

    // The dark modules in the square centred in `rect` (its side the shorter of the two), the
    // quiet zone inside it. Runs of modules are merged into rectangles, across rows where they
    // repeat, so a PDF gets few shapes and no seams between neighbours.
    QPainterPath path(const QRectF &rect, int quietZone = StandardQuietZone) const;
    // Fills that square light and draws the dark modules over it.
    void paint(QPainter &painter, const QRectF &rect, int quietZone = StandardQuietZone) const;

private:
    QKQRMatrix() = default;
    static QRectF square(const QRectF &rect);

    int m_size = 0;
    QByteArray m_modules; // one byte per module, row by row; nonzero is dark
};

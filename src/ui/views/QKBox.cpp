/*
 * Paints either a rounded panel with a border or a thin fading line, choosing at each paint by the
 * widget's current height.
 */
#include "ui/views/QKBox.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void QKBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!drawsSeparator()) {
        const QColor panel = QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.7f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 7.0, 7.0);
        painter.fillPath(path, panel);
        painter.setPen(QPen(QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.5f), 1.0));
        // The inset keeps the whole stroke, which is centred on its outline, inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7.0, 7.0);
        return;
    }
    // Centres the one-point line: height 5 gives y = 2, exactly the middle row.
    const qreal y = height() * 0.5 - 0.5;
    const qreal w = width();
    QLinearGradient gradient(0, 0, w, 0);
    gradient.setColorAt(0.0, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.0f));
    gradient.setColorAt(0.5, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f));
    gradient.setColorAt(1.0, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.0f));
    painter.fillRect(QRectF(0, y, w, 1.0), gradient);
}

/*
 * Fills the button's rectangle with the tint, then lets QPushButton paint over it; each setter
 * asks for a repaint.
 */
#include "ui/cells/QKTintedButtonCell.h"

#include <QPainter>
#include <QPainterPath>

void QKTintedButtonCell::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

void QKTintedButtonCell::setRoundLeftCorners(bool round)
{
    m_roundLeftCorners = round;
    update();
}

void QKTintedButtonCell::setRoundRightCorners(bool round)
{
    m_roundRightCorners = round;
    update();
}

QPainterPath QKTintedButtonCell::tintPath(const QRectF &frame) const
{
    QPainterPath path;
    // The squaring rectangle overlaps the rounded one, and winding fill keeps the overlap filled
    // where odd-even would leave a hole.
    path.setFillRule(Qt::WindingFill);
    if (m_roundLeftCorners || m_roundRightCorners) {
        path.addRoundedRect(frame, 5.0, 5.0);
        // Squares off the other end, so only one end stays round.
        if (m_roundLeftCorners)
            path.addRect(QRectF(frame.x() + 5.0, frame.y(), frame.width() - 5.0, frame.height()));
        else
            path.addRect(QRectF(frame.x(), frame.y(), frame.width() - 5.0, frame.height()));
    } else {
        path.addRect(frame);
    }
    return path.simplified();
}

void QKTintedButtonCell::paintEvent(QPaintEvent *event)
{
    {
        // This painter must end with the block, before the base class opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(tintPath(QRectF(rect())), m_tintColor);
    }
    QPushButton::paintEvent(event);
}

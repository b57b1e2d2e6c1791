/*
 * Draws a ruler whose marks follow the paper's corner and zoom. A position in points maps to
 * origin + points * scale in pixels, and both setters repaint only on a real change.
 */
#include "ui/modules/printeditor/paper/QKRulerView.h"

#include <QPainter>

#include <cmath>

QKRulerView::QKRulerView(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(Thickness);
    else
        setFixedWidth(Thickness);
}

void QKRulerView::setOriginOffset(qreal origin)
{
    // A relative comparison breaks down around zero, a common origin, so both sides are shifted by
    // 1.
    if (qFuzzyCompare(origin + 1, m_origin + 1))
        return;
    m_origin = origin;
    update();
}

void QKRulerView::setScale(qreal scale)
{
    // paintEvent() divides by the scale, so zero and negative values are refused.
    if (scale <= 0 || qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    update();
}

qreal QKRulerView::labelStep() const
{
    return m_scale < 0.75 ? 100 : 50;
}

void QKRulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    if (horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
    QFont font = painter.font();
    font.setPointSizeF(7);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const qreal step = labelStep();
    const qreal minor = step / 5;
    // Starts at the last short mark at or before the widget's edge. With origin 40 and scale 0.5
    // the step is 100 and the short step 20, so it begins at -80 points, which is pixel 0.
    const qreal first = std::floor(-m_origin / m_scale / minor) * minor;
    for (qreal points = first; m_origin + points * m_scale <= length; points += minor) {
        const qreal at = m_origin + points * m_scale;
        // The small offset tolerates a value just under a multiple: 50 gives a remainder of 0.001
        // and counts as long, 30 gives 30.001 and does not.
        const bool major = std::fmod(std::abs(points) + 0.001, step) < 0.01;
        const int mark = major ? Thickness : Thickness / 4;
        if (horizontal) {
            painter.drawLine(QPointF(at, Thickness - mark), QPointF(at, Thickness));
            if (major)
                painter.drawText(QPointF(at + 2, 9), QString::number(qRound(points)));
        } else {
            painter.drawLine(QPointF(Thickness - mark, at), QPointF(Thickness, at));
            if (major) {
                // The translation and rotation apply to this label alone; without save and restore
                // they would shift the marks that follow.
                painter.save();
                painter.translate(9, at + 2);
                painter.rotate(90);
                painter.drawText(QPointF(0, 0), QString::number(qRound(points)));
                painter.restore();
            }
        }
    }
}

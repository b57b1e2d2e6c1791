/*
 * A placeholder's capsule is measured and painted here. Both steps use the same title font, so a
 * frame of the measured size has room for the title and the added width.
 */
#include "ui/modules/printeditor/fields/QKFieldTextAttachmentCell.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

void fillCapsule(QPainter &painter, const QRectF &rect, const QColor &color)
{
    // Half the height as radius turns the short ends into semicircles.
    const qreal radius = rect.height() / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

} // namespace

QKFieldTextAttachmentCell::QKFieldTextAttachmentCell(QKFieldType fieldType, QString title)
    : m_fieldType(fieldType)
    , m_title(std::move(title))
{ }

QFont QKFieldTextAttachmentCell::textFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(TitlePointSize);
    return font;
}

QSizeF QKFieldTextAttachmentCell::cellSize() const
{
    const QFontMetricsF metrics(textFont());
    return QSizeF(metrics.horizontalAdvance(m_title) + AddedWidth, metrics.height());
}

void QKFieldTextAttachmentCell::draw(QPainter &painter, const QRectF &frame, bool highlighted) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = QKFieldTypeColor(m_fieldType);
    // Three fills on top of each other make the border: the colour, a 70 % white inset by 0.5, and
    // the colour again inset by 2, which leaves a light ring 1.5 wide.
    fillCapsule(painter, frame, color);
    fillCapsule(painter, frame.adjusted(0.5, 0.5, -0.5, -0.5), QColor::fromRgbF(1, 1, 1, 0.7f));
    fillCapsule(painter, frame.adjusted(2, 2, -2, -2), color);
    // The shade goes on before the title, so the title keeps its full white when highlighted.
    if (highlighted)
        fillCapsule(painter, frame, QColor::fromRgbF(0, 0, 0, 0.2f));
    painter.setFont(textFont());
    painter.setPen(textColor());
    painter.drawText(frame, Qt::AlignCenter, m_title);
    painter.restore();
}

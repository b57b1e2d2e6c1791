/*
 * Paints an item as one run of text by hand, taking font and colour from the model's roles and
 * falling back to the option's font and to black.
 */
#include "ui/cells/QKHorizontallyCenteredTextFieldCell.h"

#include <QBrush>
#include <QPainter>

QColor QKHorizontallyCenteredTextFieldCell::textColor(bool highlighted, const QVariant &foreground)
{
    if (highlighted)
        return Qt::white;
    if (foreground.canConvert<QBrush>() && foreground.value<QBrush>().style() != Qt::NoBrush)
        return foreground.value<QBrush>().color();
    if (foreground.canConvert<QColor>() && foreground.value<QColor>().isValid())
        return foreground.value<QColor>();
    return Qt::black;
}

void QKHorizontallyCenteredTextFieldCell::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool highlighted = option.state & QStyle::State_Selected;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont font
        = index.data(Qt::FontRole).canConvert<QFont>() ? index.data(Qt::FontRole).value<QFont>() : option.font;
    const QFontMetricsF metrics(font);
    painter->save();
    painter->setFont(font);
    painter->setPen(textColor(highlighted, index.data(Qt::ForegroundRole)));
    // Drawing at a point takes the baseline, so the ascent is added to the centred top: in a
    // 20-high row at y 0, a height of 16 and an ascent of 12 give 2 + 12 = 14.
    const qreal y = option.rect.y() + (option.rect.height() - metrics.height()) * 0.5 + metrics.ascent();
    painter->drawText(QPointF(option.rect.x(), y), text);
    painter->restore();
}
